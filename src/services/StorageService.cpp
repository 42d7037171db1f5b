/*
 * Keeps account secrets sealed in the repository and hands them to callers in plain text. Reading
 * a secret has two halves: OpenSecret does the costly key derivation and can run on several
 * threads, then FinishReading does any database write on the calling thread. Import and rotation
 * follow the same split, with their sealing done before one transaction writes the rows. The
 * account operations start with EnsureUnlocked, because sealing and opening need the session
 * password. Changes are also written to the operation log.
 */
#include "services/StorageService.h"

#include "data/SettingKeys.h"
#include "services/BackupPayload.h"
#include "services/ServiceErrors.h"
#include "utils/AccountRules.h"
#include "utils/SafeFile.h"

#include <QFile>
#include <QSet>

#include <QtConcurrent>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

[[noreturn]] void RefuseImport(const QString& why) {
    throw std::invalid_argument(
        QStringLiteral("The file cannot be imported: %1").arg(why).toStdString());
}

// The account as the user knows it, and its id to find it in the file.
QString Describe(const Account& account) {
    const QString id = Guid::ToText(account.Id());
    const QString name = StorageService::GetAccountTarget(account);
    // GetAccountTarget falls back to the id when issuer and name are both blank; the id is then
    // printed once instead of twice.
    return name == id ? QStringLiteral("account %1").arg(id)
                      : QStringLiteral("account \"%1\" (%2)").arg(name, id);
}

// The values an account must have to give codes: the forms' rules, and a name.
void CheckAccountValues(const Account& account) {
    const QString which = Describe(account);
    if (account.Name().isNull())
        RefuseImport(QStringLiteral("%1 has no name.").arg(which));
    const AccountRules::Values values{account.Secret(), account.Type(), account.Digits(),
                                      account.Period(), account.Counter()};
    if (const AccountRules::Fault fault = AccountRules::FirstFault(values);
        fault != AccountRules::Fault::None)
        RefuseImport(AccountRules::Explain(fault, values, which));
}

// An import replaces every account, so a file that cannot be taken in full is refused
// before anything is deleted.
void CheckImportable(const BackupPayload& payload) {
    // The import dereferences both parts, so a file that lacks either one has to stop here.
    if (!payload.Accounts)
        RefuseImport(QStringLiteral("it holds no account list."));
    if (!payload.Settings)
        RefuseImport(QStringLiteral("it holds no settings."));
    QSet<QUuid> ids;
    for (const AccountPtr& account : *payload.Accounts) {
        CheckAccountValues(*account);
        if (ids.contains(account->Id()))
            RefuseImport(QStringLiteral("%1 appears twice.").arg(Describe(*account)));
        ids.insert(account->Id());
    }
    const std::pair<const char*, int> counts[] = {
        {"RefreshPeriod", payload.Settings->RefreshPeriod()},
        {"AutoLockMinutes", payload.Settings->AutoLockMinutes()},
    };
    for (const auto& [name, value] : counts) {
        if (value < 0)
            RefuseImport(QStringLiteral("the setting %1 is negative (%2).")
                             .arg(QLatin1String(name), QString::number(value)));
    }
}

QByteArray ReadImportFile(const QString& filePath) {
    QFile file(filePath);
    // Builds the exception when called, so that it carries the file's error text of that moment.
    const auto cannotRead = [&] {
        return std::runtime_error(
            QStringLiteral("Cannot read '%1': %2").arg(filePath, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead();
    // Refused before it is read; and the read stops past the limit, so that a special file
    // that never ends cannot fill the memory either.
    constexpr qint64 limit = StorageService::MaxImportFileBytes;
    // A special file can report size 0, so the size alone proves nothing. Asking for limit + 1
    // bytes makes a longer stream show itself, while a content of exactly `limit` bytes still
    // passes.
    const QByteArray content = file.size() > limit ? QByteArray() : file.read(limit + 1);
    if (file.size() > limit || content.size() > limit)
        RefuseImport(QStringLiteral("it is larger than %1 MiB.").arg(limit / (1024 * 1024)));
    if (file.error() != QFileDevice::NoError)
        throw cannotRead();
    return content;
}

QString FileNamePart(const QString& filePath) {
    // Keeps the folders out of the log: "/a/b/x.dat" has its last slash at 4, and mid(5) gives
    // "x.dat". Without a slash lastIndexOf gives -1, and mid(0) keeps the whole text.
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    return filePath.mid(slash + 1);
}

QString TypeName(OtpType type) {
    switch (type) {
    case OtpType::Totp:
        return QStringLiteral("Totp");
    case OtpType::Hotp:
        return QStringLiteral("Hotp");
    }
    return QString::number(int(type));
}

} // namespace

void StorageService::InitializeAsync() {
    _dbContext.InitializeAsync();
}

AccountList StorageService::GetAllAccountsAsync() {
    EnsureUnlocked();
    AccountList rows = _accountRepository.GetAllAsync();
    // One reading per row, at the same index, sized before the workers start so that no element
    // moves. Each worker touches only its own reading; the rows and the repository stay with the
    // calling thread.
    std::vector<SecretReading> readings(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        readings[i].Stored = rows[i]->Secret();
    QtConcurrent::blockingMap(readings, [this](SecretReading& reading) { OpenSecret(reading); });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->SetSecret(FinishReading(*rows[i], readings[i]));
    return rows;
}

AccountPtr StorageService::GetAccountByIdAsync(const QUuid& id) {
    EnsureUnlocked();
    const AccountPtr row = _accountRepository.GetByIdAsync(id);
    if (row)
        row->SetSecret(DecryptSecretWithFallbackAsync(*row));
    return row;
}

void StorageService::AddAccountAsync(Account& account) {
    EnsureUnlocked();
    AddEncryptedAccount(account, _securityService.EncryptWithSession(account.Secret()));
}

// Shared by AddAccountAsync and the import, which has its secrets sealed beforehand. The caller's
// account receives the timestamps but keeps its plain secret: only the clone carries the sealed
// text. A creation time of zero ticks counts as unset, so an imported account that has a creation
// time keeps it.
void StorageService::AddEncryptedAccount(Account& account, const QString& encryptedSecret) {
    if (account.CreatedAt().Ticks() == 0)
        account.SetCreatedAt(DateTime::UtcNow());
    account.SetUpdatedAt(DateTime::UtcNow());
    _accountRepository.AddAsync(*Clone(account, encryptedSecret));
    _operationLogWriter.Write(QStringLiteral("op.add_account"), GetAccountTarget(account),
                              GetAccountDetails(account));
}

// Seals under the given password, not the session's, so the file can be opened in a store with
// another master password. Reading the accounts can write rows back, as FinishReading does.
// Failures are thrown; the result is true whenever the method returns.
bool StorageService::ExportDataAsync(const QString& filePath, const QString& password) {
    EnsureUnlocked();
    if (password.isEmpty())
        throw std::invalid_argument("An export needs a password: without one anybody who gets "
                                    "the file could read every secret in it.");
    BackupPayload payload;
    payload.Accounts = GetAllAccountsAsync();
    // A secret this session cannot open reads as the empty text; written so, a later import
    // would put nothing in place of a secret that may still be recovered.
    QStringList unopened;
    for (const AccountPtr& account : *payload.Accounts) {
        if (account->Secret().isEmpty())
            unopened << QLatin1Char('"') + GetAccountTarget(*account) + QLatin1Char('"');
    }
    if (!unopened.isEmpty())
        throw std::runtime_error(
            QStringLiteral("The store cannot be exported: these accounts have no secret that "
                           "this session can open: %1.")
                .arg(unopened.join(QStringLiteral(", ")))
                .toStdString());
    payload.Settings = GetSettingsAsync();
    const QString encrypted = _securityService.Encrypt(payload.ToJson(), password);
    // Plain secrets sit inside the encryption: owner-only, written in one step.
    SafeFile::WriteReplacing(filePath, encrypted.toUtf8(), true);
    _operationLogWriter.Write(QStringLiteral("op.export_backup"), FileNamePart(filePath),
                              QStringLiteral("Accounts=") +
                                  QString::number(payload.Accounts->size()));
    return true;
}

// Returns false only when the decrypted text is no payload; a wrong password, an unreadable file
// and refused values throw. All of these come before the first delete, so the stored accounts are
// still in place.
bool StorageService::ImportDataAsync(const QString& filePath, const QString& password) {
    EnsureUnlocked();
    const QString text = QString::fromUtf8(ReadImportFile(filePath));
    const std::optional<BackupPayload> payload =
        BackupPayload::FromJson(_securityService.Decrypt(text, password));
    if (!payload)
        return false;
    CheckImportable(*payload);

    // Sealing costs a key derivation per secret: do them all at once before the writes. The
    // keys stay with the session, so reading the accounts back derives none again.
    const AccountList& accounts = *payload->Accounts;
    // blockingMapped returns its results in input order, so sealed[i] belongs to accounts[i] in
    // the loop below.
    const QList<QString> sealed =
        QtConcurrent::blockingMapped<QList<QString>>(accounts, [this](const AccountPtr& account) {
            return _securityService.EncryptWithSession(account->Secret());
        });

    // These steps belong in one transaction: a failure between them would otherwise leave the old
    // accounts deleted and only some of the new ones stored.
    _dbContext.RunInTransaction([&] {
        _accountRepository.DeleteAllAsync();
        for (size_t i = 0; i < accounts.size(); ++i)
            AddEncryptedAccount(*accounts[i], sealed[qsizetype(i)]);
        UpdateSettingsAsync(*payload->Settings);
        _operationLogWriter.Write(QStringLiteral("op.import_backup"), FileNamePart(filePath),
                                  QStringLiteral("Accounts=") + QString::number(accounts.size()));
    });
    return true;
}

std::shared_ptr<Settings> StorageService::GetSettingsAsync() {
    auto settings = std::make_shared<Settings>();
    const SettingsDictionary all = _settingsRepository.GetAllAsync();
    // A missing or unreadable value leaves the snapshot's own default.
    const auto find = [&all](const auto& setting) { return setting.Find(all.Value(setting.Key)); };
    if (const auto theme = find(SettingKeys::Theme))
        settings->SetTheme(*theme);
    if (const auto language = find(SettingKeys::Language))
        settings->SetLanguage(*language);
    if (const auto refreshPeriod = find(SettingKeys::RefreshPeriod))
        settings->SetRefreshPeriod(*refreshPeriod);
    if (const auto autoLockMinutes = find(SettingKeys::AutoLockMinutes))
        settings->SetAutoLockMinutes(*autoLockMinutes);
    return settings;
}

// Makes four separate writes and one log entry and opens no transaction of its own;
// ImportDataAsync calls it inside one.
void StorageService::UpdateSettingsAsync(const Settings& settings) {
    // The settings table holds no nulls: a missing text is stored as the empty text.
    const auto text = [](const QString& value) {
        return value.isNull() ? QStringLiteral("") : value;
    };
    _settingsRepository.Set(SettingKeys::Theme, text(settings.Theme()));
    _settingsRepository.Set(SettingKeys::Language, text(settings.Language()));
    _settingsRepository.Set(SettingKeys::RefreshPeriod, settings.RefreshPeriod());
    _settingsRepository.Set(SettingKeys::AutoLockMinutes, settings.AutoLockMinutes());
    _operationLogWriter.Write(
        QStringLiteral("op.update_settings"), QStringLiteral("Settings"),
        QStringLiteral("Theme=") + settings.Theme() + QStringLiteral("; Language=") +
            settings.Language() + QStringLiteral("; RefreshPeriod=") +
            QString::number(settings.RefreshPeriod()) + QStringLiteral("; AutoLockMinutes=") +
            QString::number(settings.AutoLockMinutes()));
}

void StorageService::UpdateAccountAsync(Account& account) {
    EnsureUnlocked();
    // Set before the clone is made, so that the stored copy carries the new time.
    account.SetUpdatedAt(DateTime::UtcNow());
    _accountRepository.UpdateAsync(*Clone(account, SecretToStore(account)));
    _operationLogWriter.Write(QStringLiteral("op.update_account"), GetAccountTarget(account),
                              GetAccountDetails(account));
}

void StorageService::DeleteAccountAsync(const QUuid& id) {
    EnsureUnlocked();
    // Read before the delete because the log entry needs the name and details; if no row is found,
    // the entry shows the id and no details.
    const AccountPtr existing = _accountRepository.GetByIdAsync(id);
    _accountRepository.DeleteAsync(id);
    _operationLogWriter.Write(QStringLiteral("op.delete_account"),
                              existing ? GetAccountTarget(*existing) : Guid::ToText(id),
                              existing ? GetAccountDetails(*existing) : QStringLiteral(""));
}

// Moves the secrets to a new password and returns how many encrypted ones could not be opened and
// were left alone. Of five rows, with one blank and one that no password opens, three are
// rewritten and the result is 1. A secret stored as plain text is encrypted here too.
int StorageService::RotateAccountSecretsAsync(const QString& oldPassword,
                                              const QString& newPassword) {
    EnsureUnlocked();
    const AccountList rows = _accountRepository.GetAllAsync();
    const QString password = newPassword.isEmpty() ? QStringLiteral("") : newPassword;

    struct Rotation {
        QString Stored;
        // Null when the row stays as it is.
        QString Rewritten;
        // Encrypted, but under none of the passwords tried.
        bool Unopened = false;
        std::exception_ptr Error;
    };
    std::vector<Rotation> rotations(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rotations[i].Stored = rows[i]->Secret();
    // Everything is opened and sealed again before the first write, so that a failure leaves
    // every row as it was instead of some under the old password and some under the new.
    QtConcurrent::blockingMap(rotations, [&](Rotation& rotation) {
        try {
            if (IsBlank(rotation.Stored))
                return;
            QString plain = rotation.Stored;
            if (IsEncryptedFormat(plain)) {
                const std::optional<QString> opened = DecryptForRotation(plain, oldPassword);
                // Sealing the encrypted text itself would lose the secret for good.
                if (!opened) {
                    rotation.Unopened = true;
                    return;
                }
                plain = *opened;
            }
            // Takes the new password explicitly, so the result does not depend on the password the
            // session holds at this moment.
            rotation.Rewritten = _securityService.Encrypt(plain, password);
        } catch (...) {
            // Kept per row; the loop below rethrows the first one in row order on the calling
            // thread, before any row is written.
            rotation.Error = std::current_exception();
        }
    });
    for (const Rotation& rotation : rotations) {
        if (rotation.Error)
            std::rethrow_exception(rotation.Error);
    }
    _dbContext.RunInTransaction([&] {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rotations[i].Rewritten.isNull())
                continue;
            rows[i]->SetSecret(rotations[i].Rewritten);
            rows[i]->SetUpdatedAt(DateTime::UtcNow());
            _accountRepository.UpdateAsync(*rows[i]);
        }
    });
    _operationLogWriter.Write(QStringLiteral("op.update_settings"), QStringLiteral("Security"),
                              QStringLiteral("RotateAccountSecrets"));
    return int(std::count_if(rotations.begin(), rotations.end(),
                             [](const Rotation& rotation) { return rotation.Unopened; }));
}

void StorageService::EnsureUnlocked() const {
    if (!_securityService.IsUnlocked())
        throw InvalidOperationError("Locked");
}

QString StorageService::DecryptSecretWithFallbackAsync(Account& account) {
    SecretReading reading{account.Secret(), {}, {}, {}};
    OpenSecret(reading);
    return FinishReading(account, reading);
}

// A blank secret gives the empty text, and one without the four-part form is taken as plain text.
// One that opens under the session password gives its content; one that opens only under the empty
// password also gets Resealed, for FinishReading to store. A text that opens under neither leaves
// Plain empty. No row is written here, which lets GetAllAccountsAsync run this on worker threads.
void StorageService::OpenSecret(SecretReading& reading) const {
    reading.Plain = QStringLiteral("");
    if (IsBlank(reading.Stored))
        return;
    if (!IsEncryptedFormat(reading.Stored)) {
        reading.Plain = reading.Stored;
        return;
    }
    try {
        reading.Plain = _securityService.DecryptWithSession(reading.Stored);
        return;
    } catch (const CryptographicError&) {
        // Perhaps still under the empty password: tried below.
    } catch (...) {
        // Not a matter of the password, such as a locked session, so the fallback is skipped and
        // FinishReading throws it again.
        reading.Error = std::current_exception();
        return;
    }
    // Whatever fails from here on, the secret reads as the empty text and the row stays.
    try {
        const QString plain = _securityService.Decrypt(reading.Stored, QStringLiteral(""));
        reading.Resealed = _securityService.EncryptWithSession(plain);
        reading.Plain = plain;
    } catch (...) {
        // Reads as the empty text; nothing is written.
    }
}

// Returns the plain secret, first storing the row under the session password when OpenSecret
// sealed it again. If that write fails, the result is the empty text and the caller's account
// keeps its old update time.
QString StorageService::FinishReading(Account& account, const SecretReading& reading) {
    if (reading.Error)
        std::rethrow_exception(reading.Error);
    if (reading.Resealed.isNull())
        return reading.Plain;
    try {
        const DateTime now = DateTime::UtcNow();
        const AccountPtr moved = Clone(account, reading.Resealed);
        moved->SetUpdatedAt(now);
        _accountRepository.UpdateAsync(*moved);
        account.SetUpdatedAt(now);
        return reading.Plain;
    } catch (...) {
        return QStringLiteral("");
    }
}

QString StorageService::SecretToStore(const Account& account) {
    // A secret that could not be opened reads as the empty text; saving that account must
    // keep the stored text rather than replace it with an encryption of nothing.
    if (account.Secret().isEmpty()) {
        const AccountPtr stored = _accountRepository.GetByIdAsync(account.Id());
        // If the stored text does open under the session, the empty secret is taken as a real edit
        // and gets encrypted below.
        if (stored && IsEncryptedFormat(stored->Secret()) && !OpensUnderSession(stored->Secret()))
            return stored->Secret();
    }
    return _securityService.EncryptWithSession(account.Secret());
}

// Only a CryptographicError counts as a no; other errors, such as a locked session, go on to the
// caller.
bool StorageService::OpensUnderSession(const QString& secret) const {
    try {
        _securityService.DecryptWithSession(secret);
        return true;
    } catch (const CryptographicError&) {
        return false;
    }
}

std::optional<QString> StorageService::DecryptForRotation(const QString& secret,
                                                          const QString& oldPassword) const {
    // Tried in this order. The session and empty passwords cover rows that a read has already
    // moved to the session password and rows that were never moved at all. An empty optional means
    // that none worked, which differs from a secret that opens to the empty text.
    const std::function<QString()> attempts[] = {
        [&] { return _securityService.Decrypt(secret, oldPassword); },
        [&] { return _securityService.DecryptWithSession(secret); },
        [&] { return _securityService.Decrypt(secret, QStringLiteral("")); },
    };
    for (const auto& attempt : attempts) {
        try {
            return attempt();
        } catch (...) {
            // The next password may open it.
        }
    }
    return std::nullopt;
}

// Counts the colons of salt:nonce:ciphertext:tag; Base64 has no colon of its own. This is a test
// of shape only: "a:b:c:d" passes here and fails later, in decryption.
bool StorageService::IsEncryptedFormat(const QString& secret) {
    return secret.count(QLatin1Char(':')) == 3;
}

// With issuer "Shop" and name "ann" the result is "Shop / ann"; with one of them blank it is the
// other, and with both blank it is the id, so the log always has something to show.
QString StorageService::GetAccountTarget(const Account& account) {
    const bool hasIssuer = !IsBlank(account.Issuer());
    const bool hasName = !IsBlank(account.Name());
    if (hasIssuer && hasName)
        return account.Issuer() + QStringLiteral(" / ") + account.Name();
    if (hasName)
        return account.Name();
    if (hasIssuer)
        return account.Issuer();
    return Guid::ToText(account.Id());
}

// Goes into the operation log, so the secret is left out.
QString StorageService::GetAccountDetails(const Account& account) {
    return QStringLiteral("Id=") + Guid::ToText(account.Id()) + QStringLiteral("; Type=") +
           TypeName(account.Type()) + QStringLiteral("; Digits=") +
           QString::number(account.Digits()) + QStringLiteral("; Period=") +
           QString::number(account.Period()) + QStringLiteral("; Group=") +
           (IsBlank(account.Group()) ? QStringLiteral("-") : account.Group()) +
           QStringLiteral("; Favorite=") +
           (account.IsFavorite() ? QStringLiteral("True") : QStringLiteral("False"));
}

// Gives the repository its own object, so the caller's account keeps its plain secret. Each new
// field of Account has to be copied here too: adding and updating pass this copy on, and a
// forgotten field would reach the repository with its default value.
AccountPtr StorageService::Clone(const Account& account, const QString& encryptedSecret) {
    auto copy = std::make_shared<Account>();
    copy->SetId(account.Id());
    copy->SetName(account.Name());
    copy->SetIssuer(account.Issuer());
    copy->SetSecret(encryptedSecret);
    copy->SetType(account.Type());
    copy->SetDigits(account.Digits());
    copy->SetPeriod(account.Period());
    copy->SetCounter(account.Counter());
    copy->SetSortOrder(account.SortOrder());
    copy->SetCreatedAt(account.CreatedAt());
    copy->SetUpdatedAt(account.UpdatedAt());
    copy->SetGroup(account.Group());
    copy->SetIcon(account.Icon());
    copy->SetIsFavorite(account.IsFavorite());
    return copy;
}
