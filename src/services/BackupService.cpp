/*
 * Exports the store as a sealed envelope and restores such an envelope. Export copies the
 * repositories into plain records, serialises them, encrypts the text under a key derived from the
 * backup password and signs the resulting cipher text. Import goes the other way, and finishes the
 * signature check, decryption, parsing, content checks and secret preparation before the
 * transaction that writes begins. Account secrets travel in the form the store keeps them, so they
 * must also open under the session's password or the empty one. Collecting and restoring need an
 * unlocked session; saving the file and recording a restore are separate calls.
 */
#include "services/BackupService.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingKeys.h"
#include "data/SettingsDictionary.h"
#include "data/SettingsRepository.h"
#include "services/BackupJsonContext.h"
#include "services/ISecurityService.h"
#include "services/SecretCipher.h"
#include "services/ServiceErrors.h"
#include "utils/AccountRules.h"
#include "utils/OpenSslLifetime.h"
#include "utils/SafeFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtConcurrent>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

using SecretCipher::WipeOnExit;

// Null, empty and whitespace-only text all count as blank. Checks that must tell null from empty
// use isNull instead.
bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The store's rule: a secret with three ':' is encrypted text, anything else an old plain one.
bool IsEncryptedFormat(const QString& secret) {
    // Only the separators are counted: "a:b:c:d" passes, while a Base32 secret has no colon and
    // cannot. Whether the text really opens is settled in PrepareSecrets.
    return secret.count(QLatin1Char(':')) == 3;
}

// Stands for a type text that names neither type: a value outside OtpType, which the account
// rules refuse.
constexpr auto UnknownType = OtpType(-1);

// "TOTP" or "HOTP" in any letter case.
OtpType TypeOf(const QString& text) {
    // "hotp" gives Hotp, while null, empty or "OTP" falls through both tests to UnknownType.
    if (text.compare(QLatin1String("HOTP"), Qt::CaseInsensitive) == 0)
        return OtpType::Hotp;
    if (text.compare(QLatin1String("TOTP"), Qt::CaseInsensitive) == 0)
        return OtpType::Totp;
    return UnknownType;
}

// What the account rules judge of a backup account, with `secret` in plain text.
AccountRules::Values ValuesOf(const BackupAccount& account, QStringView secret) {
    // `secret` is a view that owns no text, so the caller's string must live until the values have
    // been judged.
    return {secret, TypeOf(account.Type), account.Digits, account.Period, account.Counter};
}

// Compared in constant time, so that timing tells nothing about how much of it matched.
bool SignaturesEqual(const QString& computed, const QString& given) {
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. The length gives nothing away: an HMAC-SHA256 in Base64 is 44 characters for any
    // password.
    const QByteArray a = computed.toUtf8();
    const QByteArray b = given.toUtf8();
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// The exception is not a BackupImportError, so FailedImport puts ImportFailedPrefix in front of
// this text.
[[noreturn]] void RefuseRestore(const QString& why) {
    throw std::invalid_argument(
        QStringLiteral("The backup cannot be restored: %1").arg(why).toStdString());
}

// How an account or category is named in a message: its position and, when it has one, its name.
QString Which(const char* kind, size_t index, const QString& name) {
    // Positions are shown from 1: index 0 with the name "Mail" gives account 1 ("Mail"), and with
    // a blank name just account 1.
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(index + 1);
    if (!IsBlank(name))
        text += QStringLiteral(" (\"%1\")").arg(name);
    return text;
}

// Everything a restore writes is checked before the first write, so that a file that cannot be
// taken in full is refused as a whole.
void CheckRestorable(const BackupData& data) {
    // PrepareSecrets and RestoreBackup dereference these three parts without testing them again.
    // The operation log is not required, since a restore does not read it.
    if (!data.Accounts)
        RefuseRestore(QStringLiteral("it holds no account list."));
    if (!data.Categories)
        RefuseRestore(QStringLiteral("it holds no category list."));
    if (!data.Settings)
        RefuseRestore(QStringLiteral("it holds no settings."));
    // Ids must be unique within the backup because RestoreBackup looks for conflicts in a snapshot
    // of the stored rows, which does not show a row added earlier in the same restore.
    QSet<QUuid> accountIds;
    for (size_t i = 0; i < data.Accounts->size(); ++i) {
        const BackupAccount& account = (*data.Accounts)[i];
        const QString which = Which("account", i, account.Name);
        // Only a null name is refused; an empty one passes. The type is likewise tested for
        // presence alone, and a text that names no known type is caught later by the account
        // rules.
        if (account.Name.isNull())
            RefuseRestore(which + QStringLiteral(" has no name."));
        if (IsBlank(account.Secret))
            RefuseRestore(which + QStringLiteral(" has no secret."));
        if (account.Type.isNull())
            RefuseRestore(which + QStringLiteral(" has no type."));
        // Tested before the duplicate check, so that a second account without an id is told it has
        // none, not that it repeats an earlier one.
        if (account.Id.isNull())
            RefuseRestore(which + QStringLiteral(" has no id."));
        if (accountIds.contains(account.Id))
            RefuseRestore(which + QStringLiteral(" has the id of an earlier account."));
        accountIds.insert(account.Id);
    }
    // Kept apart from the account ids: an account and a category may share an id.
    QSet<QUuid> categoryIds;
    for (size_t i = 0; i < data.Categories->size(); ++i) {
        const BackupCategory& category = (*data.Categories)[i];
        const QString which = Which("category", i, category.Name);
        if (category.Name.isNull())
            RefuseRestore(which + QStringLiteral(" has no name."));
        if (category.Id.isNull())
            RefuseRestore(which + QStringLiteral(" has no id."));
        if (categoryIds.contains(category.Id))
            RefuseRestore(which + QStringLiteral(" has the id of an earlier category."));
        categoryIds.insert(category.Id);
    }
    // Applies to every entry, even one whose key SettingsToRestore would leave out.
    for (const auto& [key, value] : data.Settings->Entries()) {
        if (value.isNull())
            RefuseRestore(QStringLiteral("the setting \"%1\" has no value.").arg(key));
    }
}

// The stored rows a backup row may conflict with: by id, and by a text (an account's secret text,
// a category's name) with the first row in store order that has it. Found by id first.
template <typename Row> class StoredRows {
public:
    // Takes a snapshot: rows added to the store later are not found. `textOf` chooses the text to
    // match, SecretOf for accounts and NameOf for categories.
    StoredRows(const std::vector<std::shared_ptr<Row>>& rows, QString (*textOf)(const Row&)) {
        for (const std::shared_ptr<Row>& row : rows) {
            _byId.insert(row->Id(), row);
            const QString text = textOf(*row);
            // QHash::insert would replace an earlier entry, so the test is what keeps the first
            // row. With two stored categories named "Work", a match by name gives the one that
            // comes first.
            if (!_byText.contains(text))
                _byText.insert(text, row);
        }
    }
    // The row, or null when there is no conflict.
    std::shared_ptr<Row> Find(const QUuid& id, const QString& text) const {
        // An id match wins even when the text belongs to another row: a backup row with the id of
        // row 1 and the name of row 2 finds row 1.
        if (const auto found = _byId.constFind(id); found != _byId.cend())
            return *found;
        // An unknown text gives a default shared_ptr, which is null.
        return _byText.value(text);
    }

private:
    QHash<QUuid, std::shared_ptr<Row>> _byId;
    QHash<QString, std::shared_ptr<Row>> _byText;
};

struct RestorableSettings {
    // By the program's spelling of the key, each once with the last value the backup gives it.
    SettingsDictionary Entries;
    // Counts backup entries, so two different unknown keys give 2.
    int Skipped = 0;
};

// The settings a restore writes: only keys the program knows, as it spells them, so that a backup
// can neither fill the store with keys nothing reads nor write one key in many spellings. The
// master-password hash stays this store's own: restoring another would lock the user out of
// secrets sealed under the current password; it is not counted as skipped.
RestorableSettings SettingsToRestore(const BackupSettings& settings) {
    RestorableSettings restorable;
    for (const auto& [key, value] : settings.Entries()) {
        // The tests below use the program's spelling, not the backup's, so the master-password
        // hash is held back however its key is written in the file.
        const QString known = SettingKeys::KnownSpelling(key);
        if (known.isNull())
            ++restorable.Skipped;
        else if (known != SettingKeys::MasterPasswordHash.Key)
            restorable.Entries.Replace(known, value);
    }
    return restorable;
}

// Two accounts match when this text is identical, not when their secrets open to the same value.
QString SecretOf(const Account& account) {
    return account.Secret();
}

// Names are matched exactly: "Work" and "work" do not conflict.
QString NameOf(const Category& category) {
    return category.Name();
}

} // namespace

// Returns the finished file: both halves run one after the other on the calling thread.
BackupFile BackupService::ExportAsync(const QString& backupPassword, bool includeSettings,
                                      bool includeLogs) {
    return SealBackupData(CollectBackupData(includeSettings, includeLogs), backupPassword);
}

BackupData BackupService::CollectBackupData(bool includeSettings, bool includeLogs) {
    EnsureUnlocked();
    const AccountList accounts = _accountRepository.GetAllAsync();
    const CategoryList categories = _categoryRepository.GetAllAsync();
    BackupData data;
    // Relies on a default BackupData already holding its lists. SealBackupData, which takes data
    // from any caller, tests for them.
    data.Accounts->reserve(accounts.size());
    for (const AccountPtr& account : accounts) {
        BackupAccount b;
        b.Id = account->Id();
        b.Name = account->Name();
        b.Issuer = account->Issuer();
        b.Secret = account->Secret();
        // TypeOf reads this text back on import. Anything but Hotp is written as TOTP.
        b.Type = account->Type() == OtpType::Hotp ? QStringLiteral("HOTP") : QStringLiteral("TOTP");
        b.Digits = account->Digits();
        b.Period = account->Period();
        b.Counter = account->Counter();
        b.SortOrder = account->SortOrder();
        b.CreatedAt = account->CreatedAt();
        b.UpdatedAt = account->UpdatedAt();
        b.GroupName = account->Group();
        b.Icon = account->Icon();
        b.IsFavorite = account->IsFavorite();
        data.Accounts->push_back(std::move(b));
    }
    // The values are given by position, so their order has to follow the fields of the category
    // record.
    for (const CategoryPtr& category : categories)
        data.Categories->push_back(
            {category->Id(), category->Name(), category->Description(), category->SortOrder()});
    // When the settings are not asked for, the part stays present but empty. CheckRestorable
    // refuses only a missing one, so such a backup can still be restored.
    if (includeSettings) {
        for (const SettingsDictionary::Entry& entry : _settingsRepository.GetAllAsync().Entries())
            data.Settings->Set(entry.Key, entry.Value);
    }
    // The log is carried for the record only: RestoreBackup writes no log entries from it.
    if (includeLogs) {
        for (const OperationLog& log : _operationLogRepository.GetAllAsync())
            data.OperationLogs->push_back(
                {log.Id, log.Timestamp, log.Operation, log.Target, log.Details});
    }
    return data;
}

BackupFile BackupService::SealBackupData(const BackupData& data,
                                         const QString& backupPassword) const {
    BackupFile file;
    // The encrypted text has to exist first, because the signature is computed over it. That order
    // lets OpenBackup check the signature without decrypting.
    file.EncryptedData = EncryptBackupData(BackupJsonContext::Serialize(data), backupPassword);
    file.Signature = GenerateSignature(file.EncryptedData, backupPassword);
    // The counts stand outside the encrypted part, so they can be read without the password. A
    // missing list counts as 0.
    file.Metadata->AccountCount = data.Accounts ? int(data.Accounts->size()) : 0;
    file.Metadata->CategoryCount = data.Categories ? int(data.Categories->size()) : 0;
    // Needs at least one entry: a settings part that is present but empty is reported as no
    // settings.
    file.Metadata->HasSettings = data.Settings && data.Settings->Count() > 0;
    file.Metadata->HasLogs = data.OperationLogs && !data.OperationLogs->empty();
    return file;
}

ImportResult BackupService::ImportAsync(const BackupFile& backupFile, const QString& backupPassword,
                                        ImportMode mode, ConflictStrategy conflictStrategy) {
    // Whatever either step throws becomes a failed result. FailedImport starts from a new result,
    // so counts reached before the error do not show up in it.
    try {
        return RestoreBackup(OpenBackup(backupFile, backupPassword), mode, conflictStrategy);
    } catch (...) {
        return FailedImport(std::current_exception());
    }
}

OpenedBackup BackupService::OpenBackup(const BackupFile& backupFile,
                                       const QString& backupPassword) {
    // Tested before the slow key work, and because PrepareSecrets needs the session to open and
    // seal secrets.
    EnsureUnlocked();
    // Before any decryption: a wrong password shows here, as does any change to the data.
    if (!SignaturesEqual(GenerateSignature(backupFile.EncryptedData, backupPassword),
                         backupFile.Signature))
        throw BackupImportError(SignatureFailedMessage.toStdString());
    // Declared outside the try block so that only a failure of the decryption itself is reported
    // as a wrong password. Other errors, such as invalid Base64, pass on with their own text.
    QString plainText;
    try {
        plainText = DecryptBackupData(backupFile.EncryptedData, backupPassword);
    } catch (const CryptographicError&) {
        throw BackupImportError(DecryptionFailedMessage.toStdString());
    }
    std::optional<BackupData> data = BackupJsonContext::DeserializeBackupData(plainText);
    if (!data)
        throw BackupImportError(PayloadFormatMessage.toStdString());
    // Comes before PrepareSecrets, which dereferences the account list and expects each secret to
    // be present. It also refuses a bad file before any time goes into deriving keys for its
    // secrets.
    CheckRestorable(*data);
    OpenedBackup opened{std::move(*data), {}};
    // Worked out from the list that is kept in `opened`, so that entry i of Secrets belongs to
    // account i of Data.
    opened.Secrets = PrepareSecrets(*opened.Data.Accounts);
    return opened;
}

QStringList BackupService::PrepareSecrets(const std::vector<BackupAccount>& accounts) {
    // One slot per account. A worker writes only to the slot it was given, so the slots need no
    // lock.
    struct Check {
        const BackupAccount* Account = nullptr;
        // Stays null when the secret does not open or the account has a fault; in both cases the
        // whole restore is refused.
        QString ToStore;
        bool Opens = true;
        AccountRules::Fault Fault = AccountRules::Fault::None;
        // Carries an unexpected exception from the worker to the calling thread.
        std::exception_ptr Error;
    };
    // Created at full size before the workers start, so no slot moves while they run.
    std::vector<Check> checks(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i)
        checks[i].Account = &accounts[i];
    // The plain secret, or nothing when it opens under neither the session's password nor the
    // empty one.
    const auto open = [this](const QString& secret) -> std::optional<QString> {
        try {
            return _securityService.DecryptWithSession(secret);
        } catch (const CryptographicError&) {
            // Perhaps under the empty password.
        }
        try {
            return _securityService.Decrypt(secret, QStringLiteral(""));
        } catch (const CryptographicError&) {
            return std::nullopt;
        }
    };
    // One key derivation per secret: all cores at once. The session keeps the keys it derives,
    // so reading the restored accounts afterwards derives none of them again.
    QtConcurrent::blockingMap(checks, [&](Check& check) {
        // Caught inside the worker because Qt Concurrent carries only its own exception types
        // across threads unchanged. Kept as an exception_ptr, the error reaches FailedImport with
        // its type and text.
        try {
            const BackupAccount& account = *check.Account;
            const bool sealed = IsEncryptedFormat(account.Secret);
            const std::optional<QString> plain =
                sealed ? open(account.Secret) : std::optional(account.Secret);
            // Leaves Fault at None, so the account is later listed as closed and not as breaking a
            // rule.
            if (!plain) {
                check.Opens = false;
                return;
            }
            // A sealed secret is judged by what it opens to: text that is no Base32 gives no code.
            check.Fault = AccountRules::FirstFault(ValuesOf(account, *plain));
            // Sealing is skipped for a faulty account, since the restore will be refused anyway.
            if (check.Fault != AccountRules::Fault::None)
                return;
            // An old plain secret never reaches the store in the clear.
            check.ToStore =
                sealed ? account.Secret : _securityService.EncryptWithSession(account.Secret);
        } catch (...) {
            check.Error = std::current_exception();
        }
    });
    QStringList secrets;
    QStringList closed;
    // Goes through the slots in backup order, so the message does not depend on which worker
    // finished first. Errors and faults throw at once, while secrets that do not open are
    // gathered: if account 1 does not open and account 3 has a fault, the user is told about
    // account 3.
    for (size_t i = 0; i < checks.size(); ++i) {
        const Check& check = checks[i];
        if (check.Error)
            std::rethrow_exception(check.Error);
        const QString which = Which("account", i, accounts[i].Name);
        // Explain is given an empty secret, so the plain text stays out of the message.
        if (check.Fault != AccountRules::Fault::None)
            RefuseRestore(AccountRules::Explain(check.Fault, ValuesOf(accounts[i], {}), which));
        if (!check.Opens)
            closed.append(which);
        // Appended for each account, even a closed one, so that positions keep matching the
        // account list.
        secrets.append(check.ToStore);
    }
    if (!closed.isEmpty()) {
        // Limits the length of the message: with 7 closed accounts it names five and adds "and 2
        // more".
        constexpr qsizetype Named = 5;
        QString names = closed.mid(0, Named).join(QStringLiteral(", "));
        if (closed.size() > Named)
            names += QStringLiteral(" and %1 more").arg(closed.size() - Named);
        // Imported, they would show no code; refused, they stay in the file for a store whose
        // password opens them.
        RefuseRestore(QStringLiteral("the secret of %1 does not open with this store's password "
                                     "or without one. Nothing was restored.")
                          .arg(names));
    }
    return secrets;
}

ImportResult BackupService::RestoreBackup(const OpenedBackup& backup, ImportMode mode,
                                          ConflictStrategy conflictStrategy) {
    // OpenBackup tested this before its slow work; this tests the state as it is when the writing
    // is about to start.
    EnsureUnlocked();
    const bool merge = mode == ImportMode::Merge;
    // Overwrite mode puts the backup's copy in place of a stored category, as it does with the
    // accounts it deletes.
    const ConflictStrategy categoryStrategy =
        merge ? conflictStrategy : ConflictStrategy::Overwrite;
    ImportResult result;
    // All writes to the store belong inside this call, or a later error would leave part of the
    // backup behind.
    _accountRepository.Context().RunInTransaction([&] {
        if (!merge) {
            // Counted before the deletion, after which the number could no longer be read.
            result.AccountsDeleted = int(_accountRepository.GetAllAsync().size());
            _accountRepository.DeleteAllAsync();
        }

        // Read after the deletion, so in overwrite mode no account conflicts and each is added
        // under its own id. Accounts added in the loop are not in the snapshot: two backup
        // accounts with the same secret text and no stored match are both added.
        const StoredRows<Account> storedAccounts(_accountRepository.GetAllAsync(), SecretOf);
        const std::vector<BackupAccount>& accounts = *backup.Data.Accounts;
        for (size_t i = 0; i < accounts.size(); ++i) {
            const AccountPtr account = ConvertToAccount(accounts[i], backup.Secrets[qsizetype(i)]);
            // Looks up the backup's own secret text, not the prepared one: an old plain secret has
            // just been sealed anew, and that new text would not match a stored plain copy.
            const AccountPtr stored = storedAccounts.Find(accounts[i].Id, accounts[i].Secret);
            if (stored != nullptr && conflictStrategy == ConflictStrategy::Skip) {
                ++result.AccountsSkipped;
                continue;
            }
            if (stored != nullptr && conflictStrategy == ConflictStrategy::Overwrite) {
                // The match may have come from the secret text, with a different id in the backup.
                // Taking the stored id directs the update at the existing row.
                account->SetId(stored->Id());
                _accountRepository.UpdateAsync(*account);
                ++result.AccountsUpdated;
                continue;
            }
            // Rename is the one strategy left here. The stored account stays untouched, so the
            // copy needs an id of its own, and the suffix tells the two apart.
            if (stored != nullptr) {
                account->SetId(Guid::NewGuid());
                account->SetName(account->Name() + RenameSuffix);
            }
            // Reached without a conflict, with the backup's id, or as a renamed copy with a new
            // one.
            _accountRepository.AddAsync(*account);
            ++result.AccountsImported;
        }

        const StoredRows<Category> storedCategories(_categoryRepository.GetAllAsync(), NameOf);
        for (const BackupCategory& backupCategory : *backup.Data.Categories) {
            Category category;
            category.SetId(backupCategory.Id);
            category.SetName(backupCategory.Name);
            // A description may be missing, as CheckRestorable does not ask for one; null is
            // stored as empty text.
            category.SetDescription(backupCategory.Description.isNull()
                                        ? QStringLiteral("")
                                        : backupCategory.Description);
            category.SetSortOrder(backupCategory.SortOrder);
            const CategoryPtr stored =
                storedCategories.Find(backupCategory.Id, backupCategory.Name);
            // Tests categoryStrategy, not conflictStrategy, so overwrite mode does not skip a
            // category even when the caller passed Skip.
            if (stored != nullptr && categoryStrategy == ConflictStrategy::Skip) {
                ++result.CategoriesSkipped;
                continue;
            }
            if (stored != nullptr && categoryStrategy == ConflictStrategy::Overwrite) {
                category.SetId(stored->Id());
                _categoryRepository.UpdateAsync(category);
            } else {
                if (stored != nullptr) {
                    category.SetId(Guid::NewGuid());
                    category.SetName(category.Name() + RenameSuffix);
                }
                _categoryRepository.AddAsync(category);
            }
            // Counts updated and added categories together: 2 overwritten and 3 new ones give 5.
            // Accounts have separate counters for the two.
            ++result.CategoriesImported;
        }

        // Neither the mode nor the conflict strategy matters here: the backup's values are written
        // in both modes, and settings it does not mention are left alone.
        const RestorableSettings settings = SettingsToRestore(*backup.Data.Settings);
        for (const SettingsDictionary::Entry& entry : settings.Entries.Entries())
            _settingsRepository.SetValueAsync(entry.Key, entry.Value);
        result.SettingsSkipped = settings.Skipped;
    });
    // Reached only when the transaction returned without throwing.
    result.Success = true;
    return result;
}

ImportResult BackupService::FailedImport(const std::exception_ptr& error) {
    ImportResult result;
    // Rethrown so that the catch clauses can choose by type. BackupImportError has to come first:
    // it is also a std::exception, and the second clause would put the prefix in front of a text
    // already meant for the user.
    try {
        std::rethrow_exception(error);
    } catch (const BackupImportError& e) {
        result.ErrorMessage = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        result.ErrorMessage = ImportFailedPrefix + QString::fromUtf8(e.what());
    } catch (...) {
        result.ErrorMessage = ImportFailedPrefix + QStringLiteral("unknown error");
    }
    return result;
}

bool BackupService::ValidateBackupFile(const std::optional<BackupFile>& backupFile) {
    return backupFile && !IsBlank(backupFile->Version) && !IsBlank(backupFile->EncryptedData) &&
           !IsBlank(backupFile->Signature);
}

// The fields run from year to second at fixed width, so the names sort by time. Two calls within
// the same second give the same name.
QString BackupService::GenerateBackupFileName() {
    return QStringLiteral("Tolvane_Backup_") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           BackupFileExtension;
}

QString BackupService::EncryptBackupData(const QString& plainText, const QString& password) const {
    // Salt and nonce are made anew for each call, so the same data under the same password gives a
    // different text each time.
    const QByteArray salt = _securityService.GenerateSalt();
    QByteArray key = _securityService.DeriveKey(password, salt, BackupKeyIterations);
    // Placed directly after the key is made, so that it is wiped even when a later step throws.
    const WipeOnExit wipeKey(key);
    const QByteArray nonce = SecretCipher::RandomBytes(SecretCipher::NonceSize);
    QByteArray plain = plainText.toUtf8();
    const WipeOnExit wipePlain(plain);
    const SecretCipher::Sealed sealed =
        SecretCipher::Seal(plain, reinterpret_cast<const unsigned char*>(key.constData()), nonce);
    // The order is salt, nonce, cipher text, tag, and DecryptBackupData reads the parts by
    // position. Base64 contains no colon, so the separators cannot be mistaken for data.
    return QString::fromLatin1(salt.toBase64() + ':' + nonce.toBase64() + ':' +
                               sealed.Ciphertext.toBase64() + ':' + sealed.Tag.toBase64());
}

QString BackupService::DecryptBackupData(const QString& cipherText, const QString& password) const {
    const QStringList parts = cipherText.split(QLatin1Char(':'));
    // Thrown as CryptographicError, so OpenBackup reports it with the text for a failed
    // decryption.
    if (parts.size() != 4)
        throw CryptographicError("Invalid backup format");
    QByteArray fields[4];
    for (int i = 0; i < 4; ++i) {
        std::optional<QByteArray> decoded = SecretCipher::DecodeBase64(parts[i]);
        if (!decoded)
            throw std::runtime_error("The encrypted backup data is not valid Base64.");
        fields[i] = std::move(*decoded);
    }
    const QByteArray& salt = fields[0];
    const QByteArray& nonce = fields[1];
    const QByteArray& ciphertext = fields[2];
    const QByteArray& tag = fields[3];
    // OpenSSL would take other lengths and read past what we hold.
    if (nonce.size() != SecretCipher::NonceSize)
        throw std::runtime_error("The nonce of the encrypted backup data is not 12 bytes.");
    if (tag.size() != SecretCipher::TagSize)
        throw std::runtime_error("The tag of the encrypted backup data is not 16 bytes.");
    // The iteration count is not part of the text, so it has to equal the one used for sealing.
    // Changing BackupKeyIterations would leave existing backups impossible to open.
    QByteArray key = _securityService.DeriveKey(password, salt, BackupKeyIterations);
    const WipeOnExit wipeKey(key);
    QByteArray plain = SecretCipher::Open(
        ciphertext, tag, reinterpret_cast<const unsigned char*>(key.constData()), nonce);
    // The decoded text is built before this object is destroyed, so the bytes are wiped only after
    // they have been read.
    const WipeOnExit wipePlain(plain);
    return BackupJsonContext::DecodeUtf8(plain);
}

QString BackupService::GenerateSignature(const QString& data, const QString& key) {
    QByteArray keyBytes = key.toUtf8();
    const WipeOnExit wipeKey(keyBytes);
    const QByteArray message = data.toUtf8();
    // Large enough for any digest OpenSSL offers; `length` receives the bytes really written, 32
    // for SHA-256.
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Has to come before the HMAC call below.
    InitialiseOpenSsl();
    if (HMAC(EVP_sha256(), keyBytes.constData(), int(keyBytes.size()),
             reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()),
             mac, &length) == nullptr)
        throw CryptographicError("The signature could not be computed");
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(mac), int(length)).toBase64());
}

// The secret is passed separately because b.Secret may be an old plain one, while `secret` is the
// text prepared for the store.
AccountPtr BackupService::ConvertToAccount(const BackupAccount& b, const QString& secret) {
    auto account = std::make_shared<Account>();
    account->SetId(b.Id);
    account->SetName(b.Name);
    account->SetIssuer(b.Issuer);
    account->SetSecret(secret);
    // PrepareSecrets has already put the same type through the account rules, so a restore does
    // not get here with UnknownType.
    account->SetType(TypeOf(b.Type));
    account->SetDigits(b.Digits);
    account->SetPeriod(b.Period);
    account->SetCounter(b.Counter);
    account->SetSortOrder(b.SortOrder);
    account->SetCreatedAt(b.CreatedAt);
    account->SetUpdatedAt(b.UpdatedAt);
    account->SetGroup(b.GroupName);
    account->SetIcon(b.Icon);
    account->SetIsFavorite(b.IsFavorite);
    return account;
}

// Inside ImportAsync this becomes a failed result with ImportFailedPrefix and "Locked"; from an
// export it reaches the caller as an exception.
void BackupService::EnsureUnlocked() const {
    if (!_securityService.IsUnlocked())
        throw InvalidOperationError("Locked");
}

DateTime BackupService::SaveBackupFile(const BackupFile& backupFile, const QString& path) {
    // Comes first: if the write throws, neither the last-backup time nor the log entry is made.
    SafeFile::WriteReplacing(path, BackupJsonContext::Serialize(backupFile).toUtf8(), true);
    const DateTime now = DateTime::Now();
    _settingsRepository.Set(SettingKeys::LastBackupTime, now);
    // An envelope without metadata can still be saved; its counts are then logged as 0.
    const int accounts = backupFile.Metadata ? backupFile.Metadata->AccountCount : 0;
    const int categories = backupFile.Metadata ? backupFile.Metadata->CategoryCount : 0;
    // Logs the file's name without its folder.
    _logWriter.Write(QStringLiteral("op.export_backup"), QFileInfo(path).fileName(),
                     QStringLiteral("Accounts=%1; Categories=%2").arg(accounts).arg(categories));
    return now;
}

// ImportAsync does not call this, so the caller has to once the restore is done. If 5 accounts are
// merged and 2 of them are skipped, the entry reads Imported=3 and Skipped=2; deleted accounts and
// skipped categories or settings are not part of it.
void BackupService::RecordRestore(const ImportResult& result, const QString& path) {
    _logWriter.Write(QStringLiteral("op.import_backup"), QFileInfo(path).fileName(),
                     QStringLiteral("Imported=%1; Categories=%2; Skipped=%3; Updated=%4")
                         .arg(result.AccountsImported)
                         .arg(result.CategoriesImported)
                         .arg(result.AccountsSkipped)
                         .arg(result.AccountsUpdated));
}
