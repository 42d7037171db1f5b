/*
 * Puts the backup service through export, sealing, restore and recording, with a new store for
 * each test. The usual path is to seed the store, collect a payload and alter it, seal it under
 * one fixed password, import it in a chosen mode and conflict strategy, and compare counts,
 * messages and rows. Where an import must fail, a snapshot of the tables and cached settings taken
 * just before it has to match one taken after. Damage can sit in the signature, in the encrypted
 * parts or in the payload, and helpers sign altered data again so that the inner layers are
 * reached. Two tests near the end exchange files with a separate Python program.
 */
#include "data/CategoryRepository.h"
#include "services/BackupJsonContext.h"
#include "services/BackupService.h"
#include "services/SecretCipher.h"
#include "services/ServiceErrors.h"
#include "support/RawSql.h"
#include "support/StoreFixture.h"
#include "utils/Json.h"
#include "utils/TotpGenerator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Seals and opens the backups. It is unrelated to the store's own master password, which protects
// the account secrets and is set through the security service.
const QString Password = QStringLiteral("backup password");

// A store with a category repository and the backup service over it, its settings preloaded as
// at start-up.
struct Fixture : StoreFixture {
    // Members are built in the order they are declared, after the base class. The backup service
    // is handed the category repository and the base's services, so it has to come last.
    CategoryRepository categories{context};
    BackupService backup{accounts, categories, settings, logs, security};

    Fixture() { settings.PreloadAsync(); }

    // Adds through the store, which takes the plain secret and writes a log entry, then reads the
    // account back from the repository. The returned account therefore carries the secret in its
    // stored, encrypted form. Calls such as GetByIdAsync hand back a plain value despite their
    // names, so nothing needs awaiting.
    AccountPtr AddAccount(const QString& name, const QString& secret,
                          const QString& group = QString()) {
        auto account = std::make_shared<Account>();
        account->SetName(name);
        account->SetIssuer(QStringLiteral("Issuer+") + name);
        account->SetSecret(secret);
        account->SetGroup(group);
        store.AddAccountAsync(*account);
        return accounts.GetByIdAsync(account->Id());
    }

    // Goes straight to the repository, which writes no log entry: after Seed the log holds three
    // entries, one for each account. The default description is empty, not null.
    void AddCategory(const QString& name, const QString& description = QStringLiteral("")) {
        Category category;
        category.SetName(name);
        category.SetDescription(description);
        categories.AddAsync(category);
    }

    // Three accounts (one in "Work"), two categories, two settings and the log their adding wrote.
    void Seed() {
        // The store returns alice first and carol last, and tests pick them with front() and
        // back(). Alice's group matches the category "Work" by name. Tests count on these exact
        // numbers, so another account or category here changes many expected values.
        AddAccount(QStringLiteral("alice"), QStringLiteral("JBFHX9CSUMMI2IFV"),
                   QStringLiteral("Work"));
        AddAccount(QStringLiteral("bob"), QStringLiteral("GEZDGNBVGY3TQOJQ"));
        AddAccount(QStringLiteral("carol"), QStringLiteral("MFRGGZDFMZTWQ2LK"));
        AddCategory(QStringLiteral("Work"), QStringLiteral("office"));
        AddCategory(QStringLiteral("Home"));
        // The value "Dark" is what later tests overwrite with "Light" and then expect to find
        // restored or untouched.
        settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
        settings.SetValueAsync(QStringLiteral("Time.Source"), QStringLiteral("Ntp"));
    }

    // Every stored value of every table, and the cached settings.
    QStringList Snapshot() const {
        // In SQLite, joining anything with NULL gives NULL, so one missing group would blank out
        // the whole row. quote() prevents that for the columns that may be null, and also keeps
        // NULL apart from an empty text. The fixed ORDER BY makes two snapshots comparable.
        QStringList all = RawSql::Column(
            context, QStringLiteral("SELECT Id||Name||quote(Issuer)||Secret||Type||Digits||Period||"
                                    "Counter||SortOrder||CreatedAt||UpdatedAt||quote(GroupName)||"
                                    "quote(Icon)||IsFavorite FROM Accounts ORDER BY Id"));
        all += RawSql::Column(context, QStringLiteral("SELECT Id||Name||Description||SortOrder "
                                                      "FROM Categories ORDER BY Id"));
        all += RawSql::Column(context,
                              QStringLiteral("SELECT Key||'='||Value FROM Settings ORDER BY Key"));
        all += RawSql::Column(context, QStringLiteral("SELECT Id||Timestamp||Operation||"
                                                      "quote(Target)||quote(Details) FROM "
                                                      "OperationLogs ORDER BY Id"));
        // The cache is read as well as the table: a failed restore that rolled back the rows but
        // left new values in memory would otherwise pass.
        for (const auto& entry : settings.GetAllAsync().Entries())
            all += QStringLiteral("cache:") + entry.Key + QLatin1Char('=') + entry.Value;
        return all;
    }

    // Sorted by the database, so expected lists must be in the same order, with "alice" ahead of
    // "alice (导入)".
    QStringList Names() const {
        return RawSql::Column(context, QStringLiteral("SELECT Name FROM Accounts ORDER BY Name"));
    }
    QStringList CategoryNames() const {
        return RawSql::Column(context, QStringLiteral("SELECT Name FROM Categories ORDER BY Name"));
    }
};

// Sets just the id, name and secret. The remaining members keep the defaults of BackupAccount,
// which the restore accepts, so a test need only change what it is about.
BackupAccount MakeBackupAccount(const QString& name, const QString& secret) {
    BackupAccount account;
    account.Id = Guid::NewGuid();
    account.Name = name;
    account.Secret = secret;
    return account;
}

// An exit code of -1 means that the tool gave no code of its own: it did not start, ran out of
// time or crashed.
struct ToolRun {
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
};

// The independent writer and reader of the format, in the system's Python 3 (with the
// python3-cryptography package that the set-up installs).
ToolRun RunTool(const QStringList& arguments) {
    // Looks in /usr/bin first, because another python3 earlier on the search path may lack the
    // cryptography package. If there is none, the bare name leaves the search to the system.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {"/usr/bin"});
    if (python.isEmpty())
        python = QStringLiteral("python3");
    QProcess process;
    // The script's path is joined at compile time from a macro that holds a string literal.
    // Arguments go over as a list without a shell, so the space in the password and arguments that
    // are empty arrive intact.
    process.start(python, QStringList{QStringLiteral(TOLVANE_TEST_DIR "/services/backup_tool.py")} +
                              arguments);
    ToolRun run;
    // Waits at most 180,000 ms, three minutes. A failed start and a timeout both end here; the
    // exit code stays -1 and the reason goes to Errors, which the tests print. If the process is
    // still running, the QProcess destructor ends it.
    if (!process.waitForFinished(180'000)) {
        run.Errors = "python3 did not run: " + process.errorString().toUtf8();
        return run;
    }
    // After a crash the value of exitCode() means nothing, so it is replaced by -1 and cannot be
    // mistaken for success.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = process.readAllStandardOutput();
    run.Errors = process.readAllStandardError();
    return run;
}

} // namespace

// The backup service: what an export holds, how a restore merges or replaces, and that a restore
// that cannot finish leaves the store exactly as it was.
class BackupServiceTest : public QObject {
    Q_OBJECT

    static QString Sealed(Fixture& f, const QString& plain) {
        // Encrypts the text as it stands. It need not be a valid payload, which lets a test reach
        // the checks that come after decryption.
        return f.backup.EncryptBackupData(plain, Password);
    }
    // Signs the given data with the right password, so the import gets past the signature and
    // fails at the damage under test. Setting EncryptedData alone would end every such case at the
    // signature message.
    static BackupFile Envelope(const QString& encryptedData) {
        BackupFile file;
        file.EncryptedData = encryptedData;
        file.Signature = BackupService::GenerateSignature(encryptedData, Password);
        return file;
    }
    // The encrypted text is four Base64 parts joined by colons: salt, nonce, ciphertext and tag,
    // numbered 0 to 3. The index must exist in the text passed in. The result is unsigned until it
    // goes through Envelope.
    static QString ReplacePart(const QString& encrypted, int index, const QByteArray& bytes) {
        QStringList parts = encrypted.split(QLatin1Char(':'));
        parts[index] = QString::fromLatin1(bytes.toBase64());
        return parts.join(QLatin1Char(':'));
    }

    // The message must match to the letter, and a failed import must report no work done. Since
    // these are counts, a sum of zero means that each one is zero. A failing check here returns
    // from this helper and not from the test, so the caller goes on to its snapshot comparison.
    static void ExpectFailure(const ImportResult& result, const QString& message) {
        QCOMPARE(result.ErrorMessage, message);
        QVERIFY(!result.Success);
        QCOMPARE(result.AccountsImported + result.AccountsUpdated + result.AccountsSkipped +
                     result.AccountsDeleted + result.CategoriesImported + result.CategoriesSkipped +
                     result.SettingsSkipped,
                 0);
    }

private slots:
    // Settings and log are asked for, yet the metadata says there are none: its flags tell what
    // the backup holds, not what was requested. The payload still writes out its four members as
    // an empty list or object, which matters because a restore refuses a missing list.
    void emptyStoreExportsEmptyPayload() {
        Fixture f;
        const BackupData data = f.backup.CollectBackupData(true, true);
        QCOMPARE(BackupJsonContext::Serialize(data),
                 QStringLiteral("{\n  \"accounts\": [],\n  \"categories\": [],\n  \"settings\": "
                                "{},\n  \"operationLogs\": []\n}"));
        const BackupFile file = f.backup.ExportAsync(Password, true, true);
        QCOMPARE(file.Version, QStringLiteral("1.0"));
        QCOMPARE(file.AppVersion, QStringLiteral("1.0.0"));
        QCOMPARE(file.Timestamp.GetKind(), DateTime::Kind::Utc);
        QCOMPARE(file.Metadata->AccountCount, 0);
        QCOMPARE(file.Metadata->CategoryCount, 0);
        QVERIFY(!file.Metadata->HasSettings);
        QVERIFY(!file.Metadata->HasLogs);
        // The store has not changed since the first collection, so the exported data must open to
        // the very same text.
        QCOMPARE(f.backup.DecryptBackupData(file.EncryptedData, Password),
                 BackupJsonContext::Serialize(data));
    }

    void exportHoldsWhatWasAskedFor_data() {
        QTest::addColumn<bool>("includeSettings");
        QTest::addColumn<bool>("includeLogs");
        QTest::newRow("neither") << false << false;
        QTest::newRow("settings") << true << false;
        QTest::newRow("log") << false << true;
        QTest::newRow("both") << true << true;
    }
    // Runs the four combinations of the two flags on a seeded store. Accounts and categories are
    // in the backup whatever the flags say.
    void exportHoldsWhatWasAskedFor() {
        QFETCH(bool, includeSettings);
        QFETCH(bool, includeLogs);
        Fixture f;
        f.Seed();
        // Makes the export contain both type texts. The update goes through the repository and
        // adds no log entry, so the log still has the three entries from Seed.
        const AccountPtr carol = f.accounts.GetAllAsync().back();
        carol->SetType(OtpType::Hotp);
        f.accounts.UpdateAsync(*carol);
        const BackupFile file = f.backup.ExportAsync(Password, includeSettings, includeLogs);
        const auto data = BackupJsonContext::DeserializeBackupData(
            f.backup.DecryptBackupData(file.EncryptedData, Password));
        QCOMPARE(file.Metadata->AccountCount, 3);
        QCOMPARE(file.Metadata->CategoryCount, 2);
        QCOMPARE(file.Metadata->HasSettings, includeSettings);
        QCOMPARE(file.Metadata->HasLogs, includeLogs);
        // What was not asked for is there but empty. The pointers can be followed in every row,
        // and a later restore finds no list missing.
        QCOMPARE(data->Settings->Count(), includeSettings ? 2 : 0);
        QCOMPARE(data->OperationLogs->size(), size_t(includeLogs ? 3 : 0));

        // Every account as stored, in store order; the secret in its encrypted form.
        const AccountList stored = f.accounts.GetAllAsync();
        QCOMPARE(data->Accounts->size(), stored.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            const BackupAccount& a = data->Accounts->at(i);
            QCOMPARE(a.Id, stored[i]->Id());
            QCOMPARE(a.Name, stored[i]->Name());
            // The backup carries the stored text unopened. A secret is thus encrypted twice, under
            // the store's password and again with the whole payload, and the backup password alone
            // does not reveal it.
            QCOMPARE(a.Secret, stored[i]->Secret());
            QCOMPARE(a.GroupName, stored[i]->Group());
            QVERIFY(a.Icon.isNull());
            QCOMPARE(a.Type, stored[i]->Type() == OtpType::Hotp ? QStringLiteral("HOTP")
                                                                : QStringLiteral("TOTP"));
        }
        // Carol is third in store order, and bob, second, was added without a group, which must
        // arrive as null and not as an empty text. Home precedes Work although Seed adds Work
        // first, so the categories are not in the order of adding.
        QCOMPARE(data->Accounts->at(2).Type, QStringLiteral("HOTP"));
        QVERIFY(data->Accounts->at(1).GroupName.isNull());
        QCOMPARE(data->Categories->at(0).Name, QStringLiteral("Home"));
        QCOMPARE(data->Categories->at(1).Description, QStringLiteral("office"));
    }

    void exportTakesTheNewestThousandLogEntries() {
        Fixture f;
        // Writes the rows directly with a recursive query that counts i from 1 to 1005. The id
        // ends in i padded to 12 digits, and the time is i seconds after a fixed moment, so a
        // higher number is a newer entry.
        RawSql::Execute(f.context, QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1005)
            INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details)
            SELECT printf('00000000-0000-0000-0000-%012d', i),
                   strftime('%Y-%m-%dT%H:%M:%S.0000000Z', 1700000000 + i, 'unixepoch'),
                   'op.test_log', 'entry ' || i, NULL FROM n)"));
        const BackupData data = f.backup.CollectBackupData(false, true);
        // Of 1005 entries the newest 1000 are numbers 1005 down to 6, newest first. The five
        // oldest, 1 to 5, are left out.
        QCOMPARE(data.OperationLogs->size(), size_t(1000));
        QCOMPARE(data.OperationLogs->front().Target, QStringLiteral("entry 1005"));
        QCOMPARE(data.OperationLogs->back().Target, QStringLiteral("entry 6"));
    }

    // Salt and nonce are new for each export, so the same store under the same password gives
    // different data, and with it a different signature.
    void exportsDifferEachTime() {
        Fixture f;
        f.Seed();
        const BackupFile a = f.backup.ExportAsync(Password, true, false);
        const BackupFile b = f.backup.ExportAsync(Password, true, false);
        QVERIFY(a.EncryptedData != b.EncryptedData);
        QVERIFY(a.Signature != b.Signature);
        const QStringList parts = a.EncryptedData.split(QLatin1Char(':'));
        QCOMPARE(parts.size(), 4);
        // Base64 turns each started group of 3 bytes into 4 characters: a 16-byte salt or tag
        // takes 24, a 12-byte nonce 16. A 32-byte signature takes 44 and ends in one equals sign.
        QCOMPARE(parts[0].size(), 24);
        QCOMPARE(parts[1].size(), 16);
        QCOMPARE(parts[3].size(), 24);
        QCOMPARE(a.Signature.size(), 44);
        QVERIFY(a.Signature.endsWith(QLatin1Char('=')));
    }

    // Neither the time nor the metadata are signed; the encrypted data is, to the last byte.
    void onlyTheEncryptedDataIsSigned() {
        Fixture f;
        f.Seed();
        BackupFile file = f.backup.ExportAsync(Password, false, false);
        file.Timestamp = DateTime::MinValue();
        // Claims 99 accounts where the payload has three. The import must go by the payload: it
        // runs on the same store, so all three conflict and are skipped, which also shows that the
        // data was really read.
        file.Metadata = BackupMetadata{99, 99, true, true};
        file.AppVersion = QStringLiteral("0.1");
        const ImportResult result =
            f.backup.ImportAsync(file, Password, ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        QCOMPARE(result.AccountsSkipped, 3);
    }

    // The export and the snapshot have to be made before locking. After it, an export throws,
    // while an import catches the same condition and reports it in its result. The snapshot still
    // works because it reads raw rows and cached settings, which need no open session.
    void lockedStoreIsRefused() {
        Fixture f;
        f.Seed();
        const BackupFile file = f.backup.ExportAsync(Password, true, true);
        const QStringList before = f.Snapshot();
        f.security.LockAsync();
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError, f.backup.ExportAsync(Password, true, true));
        ExpectFailure(
            f.backup.ImportAsync(file, Password, ImportMode::Overwrite, ConflictStrategy::Skip),
            QStringLiteral("导入失败: Locked"));
        QCOMPARE(f.Snapshot(), before);
    }

    void badBackupsChangeNothing_data() {
        // The damage text selects a branch in the test below, and one that starts with a brace is
        // itself the payload to seal. A new row needs either a matching branch or that form.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        const QString prefix = BackupService::ImportFailedPrefix;
        const QString signature = BackupService::SignatureFailedMessage;
        const QString decryption = BackupService::DecryptionFailedMessage;
        // These three stop at the signature. It depends on the password, so a wrong password is
        // reported as a bad signature and never as a failed decryption.
        QTest::newRow("tampered data") << "tamper" << signature;
        QTest::newRow("wrong password") << "password" << signature;
        QTest::newRow("no signature") << "unsigned" << signature;
        QTest::newRow("three parts") << "three" << decryption;
        QTest::newRow("five parts") << "five" << decryption;
        // Three colons make four parts, so the count is right although all are empty. The length
        // of the nonce is what gets reported.
        QTest::newRow("empty parts")
            << "empty" << prefix + "The nonce of the encrypted backup data is not 12 bytes.";
        QTest::newRow("bad tag") << "tag" << decryption;
        QTest::newRow("bad Base64")
            << "base64" << prefix + "The encrypted backup data is not valid Base64.";
        QTest::newRow("short nonce")
            << "nonce" << prefix + "The nonce of the encrypted backup data is not 12 bytes.";
        QTest::newRow("long tag") << "longtag"
                                  << prefix +
                                         "The tag of the encrypted backup data is not 16 bytes.";
        QTest::newRow("null payload") << "null" << BackupService::PayloadFormatMessage;
        QTest::newRow("payload not JSON")
            << "notjson" << prefix + "Invalid JSON at position 0: unexpected character";
        QTest::newRow("payload not UTF-8") << "latin1" << prefix + "The text is not valid UTF-8.";
        QTest::newRow("no account list")
            << "accountsnull"
            << prefix + "The backup cannot be restored: it holds no account list.";
        QTest::newRow("digits in quotes")
            << "digits" << prefix + "The JSON value for 'digits' must be a whole number.";
        // A list left out is not an empty one: taken so, this would delete every account.
        const QString refused = prefix + "The backup cannot be restored: ";
        // This object lacks all three lists, and the account list is the one named. The next two
        // rows each supply one more part, which brings the following check to light.
        QTest::newRow("empty object") << "{}" << refused + "it holds no account list.";
        QTest::newRow("no category list")
            << R"({"accounts": [], "settings": {}})" << refused + "it holds no category list.";
        QTest::newRow("no settings")
            << R"({"accounts": [], "categories": []})" << refused + "it holds no settings.";
    }
    void badBackupsChangeNothing() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        Fixture f;
        f.Seed();
        const BackupFile good = f.backup.ExportAsync(Password, true, true);
        // The damage goes into a copy or is built from the untouched data, so each branch starts
        // from a good backup.
        BackupFile file = good;
        QString password = Password;
        const QString& data = good.EncryptedData;
        // The salt takes characters 0 to 23 and a colon comes at 24, so position 30 is the sixth
        // character of the nonce. Choosing between A and B makes sure that the character changes
        // and is still valid Base64, which leaves the signature as the thing that fails.
        if (damage == u"tamper") {
            file.EncryptedData[30] = file.EncryptedData[30] == u'A' ? u'B' : u'A';
        } else if (damage == u"password") {
            // Differs from the real password in the case of one letter.
            password = QStringLiteral("Backup password");
        } else if (damage == u"unsigned") {
            file.Signature = QStringLiteral("");
        } else if (damage == u"three") {
            // Sections 0 to 2 are salt, nonce and ciphertext, so the tag is what falls away.
            file = Envelope(data.section(QLatin1Char(':'), 0, 2));
        } else if (damage == u"five") {
            file = Envelope(data + QStringLiteral(":AAAA"));
        } else if (damage == u"empty") {
            file = Envelope(QStringLiteral(":::"));
        } else if (damage == u"tag") {
            // Sixteen bytes pass the length check, so the failure comes from the decryption itself
            // and not from the form of the tag.
            file = Envelope(ReplacePart(data, 3, QByteArray(16, '\x07')));
        } else if (damage == u"base64") {
            // The single byte "x" is "eA==" in Base64. Swapping its A for an asterisk, which is
            // not in the alphabet, spoils the text without changing its length.
            file = Envelope(ReplacePart(data, 2, "x").replace(QStringLiteral("eA=="), "e*=="));
        } else if (damage == u"nonce") {
            file = Envelope(ReplacePart(data, 1, QByteArray(8, '\0')));
        } else if (damage == u"longtag") {
            file = Envelope(ReplacePart(data, 3, QByteArray(32, '\0')));
        } else if (damage == u"null") {
            // Signed and encrypted correctly, so it opens; the import then finds null where the
            // payload should be.
            file = Envelope(Sealed(f, QStringLiteral("null")));
        } else if (damage == u"notjson") {
            // The bare word without quotes fails at its first character, hence position 0 in the
            // expected message.
            file = Envelope(Sealed(f, QStringLiteral("accounts")));
        } else if (damage == u"latin1") {
            // Sealed by hand: the payload's bytes are not UTF-8.
            const QByteArray salt(16, '\1'), nonce(12, '\2');
            // EncryptBackupData takes a QString, which could not carry these bytes. The key has to
            // be derived just as the import derives it, or decryption would fail before the text
            // is looked at.
            QByteArray key = f.security.DeriveKey(Password, salt, 200'000);
            // Byte 0xE9 opens a three-byte sequence in UTF-8, but a quote follows it, so the text
            // is refused as a whole before any JSON is read.
            const auto sealed = SecretCipher::Seal(
                QByteArray("{\"caf\xE9\": 1}"), reinterpret_cast<const uchar*>(key.data()), nonce);
            file = Envelope(QString::fromLatin1(salt.toBase64() + ':' + nonce.toBase64() + ':' +
                                                sealed.Ciphertext.toBase64() + ':' +
                                                sealed.Tag.toBase64()));
        } else if (damage == u"accountsnull") {
            file = Envelope(Sealed(f, QStringLiteral(R"({"accounts": null})")));
        } else if (damage == u"digits") {
            file = Envelope(Sealed(f, QStringLiteral(R"({"accounts": [{"digits": "6"}]})")));
        } else if (damage.startsWith(u'{')) {
            file = Envelope(Sealed(f, damage));
        }
        const QStringList before = f.Snapshot();
        // Overwrite mode is the hardest case for an unchanged store, because a restore that got
        // under way would delete the stored accounts.
        ExpectFailure(
            f.backup.ImportAsync(file, password, ImportMode::Overwrite, ConflictStrategy::Skip),
            message);
        QCOMPARE(f.Snapshot(), before);
    }

    // The whole payload is checked before the first write.
    void incompletePayloadsAreRefused_data() {
        // Accounts and categories are counted from one in the reasons, so list index 1 is "account
        // 2". The name is added in quotes where there is one.
        QTest::addColumn<QString>("flaw");
        QTest::addColumn<QString>("reason");
        QTest::newRow("account without name") << "name"
                                              << "account 2 has no name.";
        QTest::newRow("account without secret") << "secret"
                                                << "account 2 (\"second\") has no secret.";
        QTest::newRow("account without type") << "type"
                                              << "account 2 (\"second\") has no type.";
        QTest::newRow("account without id") << "id"
                                            << "account 2 (\"second\") has no id.";
        QTest::newRow("account id twice")
            << "twice"
            << "account 2 (\"second\") has the id of an earlier account.";
        QTest::newRow("category without name") << "category"
                                               << "category 1 has no name.";
        // The two seeded categories are followed by "B", which the test adds, so "B" is number 3
        // and repeats the id of number 1.
        QTest::newRow("category id twice")
            << "categorytwice"
            << "category 3 (\"B\") has the id of an earlier category.";
        QTest::newRow("no category list") << "categories"
                                          << "it holds no category list.";
        QTest::newRow("no settings") << "settings"
                                     << "it holds no settings.";
        QTest::newRow("setting without value") << "setting"
                                               << "the setting \"Theme\" has no value.";
        QTest::newRow("secret under another password")
            << "password"
            << "the secret of account 2 (\"second\") does not open with this store's password or "
               "without one. Nothing was restored.";
    }
    // Starts from a payload that would restore and gives it one flaw per row, so the reason
    // reported can come from nothing else.
    void incompletePayloadsAreRefused() {
        QFETCH(QString, flaw);
        QFETCH(QString, reason);
        Fixture f;
        f.Seed();
        BackupData data = f.backup.CollectBackupData(true, false);
        // This is a copy; nothing done to it counts until it is written back below. The new id and
        // name make it an account the store does not know, while the secret is still bob's.
        BackupAccount second = data.Accounts->at(1);
        second.Id = Guid::NewGuid();
        second.Name = QStringLiteral("second");
        // Gives the payload a third category, which the repeated category id needs.
        data.Categories->push_back({Guid::NewGuid(), QStringLiteral("B"), {}, 0});
        // A secret of one space counts as missing, like a null one. For the password flaw the
        // secret is sealed under a text that is neither the store's password nor empty, the two
        // under which a restore tries to open it.
        if (flaw == u"name")
            second.Name = QString();
        else if (flaw == u"secret")
            second.Secret = QStringLiteral(" ");
        else if (flaw == u"type")
            second.Type = QString();
        else if (flaw == u"id")
            second.Id = QUuid();
        else if (flaw == u"twice")
            second.Id = data.Accounts->at(0).Id;
        else if (flaw == u"category")
            data.Categories->at(0).Name = QString();
        else if (flaw == u"categorytwice")
            data.Categories->at(2).Id = data.Categories->at(0).Id;
        else if (flaw == u"categories")
            data.Categories.reset();
        else if (flaw == u"settings")
            data.Settings.reset();
        else if (flaw == u"setting")
            data.Settings->Set(QStringLiteral("Theme"), QString());
        else if (flaw == u"password")
            second.Secret = f.security.Encrypt(QStringLiteral("JBFHX9CSUMMI2IFV"),
                                               QStringLiteral("another store"));
        data.Accounts->at(1) = second;
        // Seals the altered data as it is. The sealing does not check the payload, so the flaw
        // gets as far as the import.
        const BackupFile file = f.backup.SealBackupData(data, Password);
        const QStringList before = f.Snapshot();
        ExpectFailure(
            f.backup.ImportAsync(file, Password, ImportMode::Overwrite, ConflictStrategy::Rename),
            QStringLiteral("导入失败: The backup cannot be restored: ") + reason);
        QCOMPARE(f.Snapshot(), before);
    }

    // Values that give no code, or a wrong one, are refused as the whole-store import and the
    // account forms refuse them; a sealed secret is judged by what it opens to.
    void badAccountValuesChangeNothing_data() {
        // Crosses 11 flaws with both modes, which gives 22 rows. The reason is the same in either
        // mode, because the checks come before the mode makes a difference.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("flaw");
        QTest::addColumn<QString>("reason");
        const QString second = QStringLiteral("account 2 (\"second\")");
        // The %1 in these texts is filled in for each row below, so the offending value has to
        // appear in the message.
        const QString digits = QStringLiteral(" has %1 digits; 1 to 10 are possible.");
        const QString period =
            QStringLiteral(" has a period of %1 seconds; 1 to 600 are possible.");
        const QString type = QStringLiteral(" has a type other than TOTP and HOTP.");
        const QString base32 = QStringLiteral("the secret of %1 is not Base32.").arg(second);
        const std::pair<const char*, QString> flaws[] = {
            {"digits 0", second + digits.arg(0)},
            {"digits 99", second + digits.arg(99)},
            {"period 0", second + period.arg(0)},
            {"period -30", second + period.arg(-30)},
            {"type XYZ", second + type},
            {"type empty", second + type},
            {"plain secret not Base32", base32},
            {"plain secret padded inside", base32},
            {"sealed secret not Base32", base32},
            {"secret sealed under the session not Base32", base32},
            {"HOTP counter -1", second + QStringLiteral(" has the negative counter -1.")},
        };
        // The row name joins both parts, as in "merge, digits 0", and must stay unique for a
        // single row to be picked from the command line.
        for (const auto& [name, mode] : {std::pair{"merge", ImportMode::Merge},
                                         std::pair{"overwrite", ImportMode::Overwrite}}) {
            for (const auto& [flaw, reason] : flaws)
                QTest::addRow("%s, %s", name, flaw)
                    << int(mode) << QString::fromLatin1(flaw) << reason;
        }
    }
    void badAccountValuesChangeNothing() {
        QFETCH(int, mode);
        QFETCH(QString, flaw);
        QFETCH(QString, reason);
        Fixture f;
        f.Seed();
        BackupData data = f.backup.CollectBackupData(true, false);
        // The store holds "Dark". With the same value in the backup, a setting written before the
        // checks would leave no trace in the snapshot.
        data.Settings->Set(QStringLiteral("Theme"), QStringLiteral("Light"));
        // A reference into the list this time, so changes take effect at once. Adding an account
        // after this line could move the elements and leave it dangling.
        BackupAccount& second = data.Accounts->at(1);
        second.Id = Guid::NewGuid();
        second.Name = QStringLiteral("second");
        // An empty type is judged as an unknown one, while a null type is reported as missing in
        // the test above. Base32 has the letters A to Z and the digits 2 to 7, so "JBSW 1890"
        // fails on its digits, and "JBSW=Y3DP" has padding before the end. The two sealed secrets
        // open without trouble and are refused for what is inside.
        if (flaw == u"digits 0")
            second.Digits = 0;
        else if (flaw == u"digits 99")
            second.Digits = 99;
        else if (flaw == u"period 0")
            second.Period = 0;
        else if (flaw == u"period -30")
            second.Period = -30;
        else if (flaw == u"type XYZ")
            second.Type = QStringLiteral("XYZ");
        else if (flaw == u"type empty")
            second.Type = QStringLiteral("");
        else if (flaw == u"plain secret not Base32")
            second.Secret = QStringLiteral("JBSW 1890");
        else if (flaw == u"plain secret padded inside")
            second.Secret = QStringLiteral("JBSW=Y3DP");
        else if (flaw == u"sealed secret not Base32")
            second.Secret = f.security.Encrypt(QStringLiteral("JBSW 1890"), QStringLiteral(""));
        else if (flaw == u"secret sealed under the session not Base32")
            second.Secret = f.security.EncryptWithSession(QStringLiteral("not a secret!"));
        else if (flaw == u"HOTP counter -1") {
            // The counter matters to HOTP accounts, and this one is TOTP as seeded, so both
            // members have to be set.
            second.Type = QStringLiteral("HOTP");
            second.Counter = -1;
        }
        const BackupFile file = f.backup.SealBackupData(data, Password);
        const QStringList before = f.Snapshot();
        ExpectFailure(
            f.backup.ImportAsync(file, Password, ImportMode(mode), ConflictStrategy::Overwrite),
            QStringLiteral("导入失败: The backup cannot be restored: ") + reason);
        QCOMPARE(f.Snapshot(), before);
    }

    void reimportingOwnExport_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("strategy");
        // The test reads these by position: index 1 tells whether accounts were rewritten and
        // index 3 whether they were deleted.
        QTest::addColumn<QList<int>>("counts"); // imported, updated, skipped, deleted, categories
                                                // imported, categories skipped
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("categoryNames");
        const QStringList names = {"alice", "bob", "carol"};
        const QStringList categoryNames = {"Home", "Work"};
        const auto merge = int(ImportMode::Merge);
        const auto overwrite = int(ImportMode::Overwrite);
        // Importing into the same store makes all three accounts and both categories conflict, so
        // everything is skipped.
        QTest::newRow("merge, skip") << merge << int(ConflictStrategy::Skip)
                                     << QList<int>{0, 0, 3, 0, 0, 2} << names << categoryNames;
        // Nothing is lost and nothing replaced: each conflicting entry comes in as a new one with
        // the suffix on its name, which doubles both lists.
        QTest::newRow("merge, rename")
            << merge << int(ConflictStrategy::Rename) << QList<int>{3, 0, 0, 0, 2, 0}
            << QStringList{"alice", "alice (导入)", "bob", "bob (导入)", "carol", "carol (导入)"}
            << QStringList{"Home", "Home (导入)", "Work", "Work (导入)"};
        // Accounts rewritten in place count as updated. Categories have no such counter, so the
        // two rewritten ones appear as imported.
        QTest::newRow("merge, overwrite") << merge << int(ConflictStrategy::Overwrite)
                                          << QList<int>{0, 3, 0, 0, 2, 0} << names << categoryNames;
        // The stored accounts are deleted first, so the three from the backup count as imported
        // and the skip strategy finds nothing to skip.
        QTest::newRow("overwrite mode") << overwrite << int(ConflictStrategy::Skip)
                                        << QList<int>{3, 0, 0, 3, 2, 0} << names << categoryNames;
        // With the stored accounts gone there is no conflict, so no name gets the suffix.
        QTest::newRow("overwrite mode ignores rename")
            << overwrite << int(ConflictStrategy::Rename) << QList<int>{3, 0, 0, 3, 2, 0} << names
            << categoryNames;
    }
    void reimportingOwnExport() {
        QFETCH(int, mode);
        QFETCH(int, strategy);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, names);
        QFETCH(QStringList, categoryNames);
        Fixture f;
        f.Seed();
        // Gives the key a value before the export; what is stored under it afterwards must outlive
        // the restore.
        f.settings.SetValueAsync(QStringLiteral("MasterPasswordHash"), QStringLiteral(""));
        const BackupFile file = f.backup.ExportAsync(Password, true, true);
        // Keeps the accounts as they were when exported, to compare with after alice is changed.
        const AccountList exported = f.accounts.GetAllAsync();
        // Changes made after the backup, which overwriting takes back.
        AccountPtr alice = f.accounts.GetAllAsync().front();
        alice->SetIssuer(QStringLiteral("changed"));
        f.accounts.UpdateAsync(*alice);
        f.settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Light"));
        // Written in lower case on purpose. Setting keys are matched without regard to case, so
        // this changes the setting made above, and the check below reads it under the usual
        // spelling.
        f.settings.SetValueAsync(QStringLiteral("masterpasswordhash"), QStringLiteral("kept"));
        // Not in the backup. It must remain even in overwrite mode, which deletes accounts but no
        // settings.
        f.settings.SetValueAsync(QStringLiteral("Only.Here"), QStringLiteral("stays"));

        // Mode and strategy pass through the data table as int and are turned back into their
        // enums here.
        const ImportResult result =
            f.backup.ImportAsync(file, Password, ImportMode(mode), ConflictStrategy(strategy));
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        QCOMPARE(result.ErrorMessage, QStringLiteral(""));
        // The extra parentheses keep the commas inside the braces from being read as separate
        // arguments of the macro.
        QCOMPARE((QList<int>{result.AccountsImported, result.AccountsUpdated,
                             result.AccountsSkipped, result.AccountsDeleted,
                             result.CategoriesImported, result.CategoriesSkipped}),
                 counts);
        QCOMPARE(f.Names(), names);
        QCOMPARE(f.CategoryNames(), categoryNames);
        // Settings are written back in every mode, but never the password hash.
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("MasterPasswordHash")),
                 QStringLiteral("kept"));
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Only.Here")), QStringLiteral("stays"));

        // Alice's id is there in all five cases: kept, rewritten in place, or deleted and inserted
        // again with the id from the backup. A renamed copy gets another id, so this never finds
        // the copy.
        const AccountPtr restored = f.accounts.GetByIdAsync(alice->Id());
        // Overwritten in place or deleted and inserted again: the backup's copy; else as changed.
        const bool replaced = counts[1] > 0 || counts[3] > 0;
        QCOMPARE(restored->Issuer(),
                 replaced ? exported.front()->Issuer() : QStringLiteral("changed"));
        // The second condition leaves out overwrite mode, where the strategy is ignored and no
        // renamed copy exists.
        if (ConflictStrategy(strategy) == ConflictStrategy::Rename && counts[3] == 0) {
            // The copies keep their backup's category name, so the renamed categories are empty.
            const QStringList groups = RawSql::Column(
                f.context, QStringLiteral("SELECT quote(GroupName) FROM Accounts WHERE Name = "
                                          "'alice (导入)'"));
            // The inner quotes come from quote() in the query, which returns the text as an SQL
            // literal.
            QCOMPARE(groups, QStringList{QStringLiteral("'Work'")});
        }
        // Every secret still opens.
        for (const AccountPtr& account : f.store.GetAllAccountsAsync())
            QVERIFY(!account->Secret().isEmpty());
    }

    // A stored account whose secret was saved again since the backup has a new secret text but
    // the same id: it conflicts, where inserting it again would fail.
    void conflictsByIdOrSecretText_data() {
        QTest::addColumn<int>("strategy");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("updated");
        // If the match by secret text were missed, "bob 2" would be added here as a third account.
        QTest::newRow("skip") << int(ConflictStrategy::Skip) << QStringList{"alice", "bob"} << 0;
        QTest::newRow("overwrite")
            << int(ConflictStrategy::Overwrite) << QStringList{"alice 2", "bob 2"} << 2;
        // The suffix goes on the name from the backup, not on the stored one, and the stored
        // accounts keep their names.
        QTest::newRow("rename") << int(ConflictStrategy::Rename)
                                << QStringList{"alice", "alice 2 (导入)", "bob", "bob 2 (导入)"}
                                << 0;
    }
    void conflictsByIdOrSecretText() {
        QFETCH(int, strategy);
        QFETCH(QStringList, names);
        QFETCH(int, updated);
        // Makes one conflict of each sort: alice by her id alone, bob by his secret text alone.
        // Both get new names in the backup, so the names afterwards show which side won.
        Fixture f;
        const AccountPtr alice = f.AddAccount(QStringLiteral("alice"), "JBFHX9CSUMMI2IFV");
        const AccountPtr bob = f.AddAccount(QStringLiteral("bob"), "GEZDGNBVGY3TQOJQ");
        BackupData data = f.backup.CollectBackupData(false, false);
        data.Accounts->at(0).Name = QStringLiteral("alice 2");
        data.Accounts->at(1).Name = QStringLiteral("bob 2");
        // alice: same id, secret sealed again; bob: same secret text, another id.
        data.Accounts->at(0).Secret = f.security.Encrypt(QStringLiteral("JBFHX9CSUMMI2IFV"), "");
        data.Accounts->at(1).Id = Guid::NewGuid();
        const ImportResult result =
            f.backup.ImportAsync(f.backup.SealBackupData(data, Password), Password,
                                 ImportMode::Merge, ConflictStrategy(strategy));
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        QCOMPARE(f.Names(), names);
        QCOMPARE(result.AccountsUpdated, updated);
        if (updated > 0) {
            // Rewritten in place: the stored ids stay.
            QCOMPARE(f.accounts.GetByIdAsync(alice->Id())->Name(), QStringLiteral("alice 2"));
            // Bob's entry in the backup had a different id. Finding the new name under the stored
            // id shows that the backup's id was dropped when the row was rewritten.
            QCOMPARE(f.accounts.GetByIdAsync(bob->Id())->Name(), QStringLiteral("bob 2"));
        }
    }

    void categoriesConflictByIdOrName_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("strategy");
        QTest::addColumn<QStringList>("categories"); // name:description, by name
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("skipped");
        const auto merge = int(ImportMode::Merge);
        // A category conflicts if either its id or its name matches, so neither of the two is
        // added and both stored descriptions remain.
        QTest::newRow("skip") << merge << int(ConflictStrategy::Skip)
                              << QStringList{"Home:", "Work:stored"} << 0 << 2;
        // Rewriting takes over name and description from the backup, so the category matched by id
        // also changes its name.
        QTest::newRow("overwrite") << merge << int(ConflictStrategy::Overwrite)
                                   << QStringList{"Home 2:renamed", "Work:backup"} << 2 << 0;
        QTest::newRow("rename") << merge << int(ConflictStrategy::Rename)
                                << QStringList{"Home:", "Home 2 (导入):renamed", "Work:stored",
                                               "Work (导入):backup"}
                                << 2 << 0;
        // Overwrite mode disregards the skip strategy. The stored "Work" is rewritten in place and
        // not deleted and added anew, as its id has to be there afterwards.
        QTest::newRow("overwrite mode") << int(ImportMode::Overwrite) << int(ConflictStrategy::Skip)
                                        << QStringList{"Home 2:renamed", "Work:backup"} << 2 << 0;
    }
    void categoriesConflictByIdOrName() {
        QFETCH(int, mode);
        QFETCH(int, strategy);
        QFETCH(QStringList, categories);
        QFETCH(int, imported);
        QFETCH(int, skipped);
        Fixture f;
        f.AddCategory(QStringLiteral("Work"), QStringLiteral("stored"));
        f.AddCategory(QStringLiteral("Home"));
        // Read before the import, because the payload below gives "Work" a different id and the
        // stored one has to be recognised later.
        const QString workId =
            RawSql::Value(f.context, QStringLiteral("SELECT Id FROM Categories WHERE Name='Work'"));
        BackupData data = f.backup.CollectBackupData(false, false);
        // "Home" by id under a new name; "Work" by name under another id.
        data.Categories->at(0).Name = QStringLiteral("Home 2");
        // The payload lists Home at index 0 and Work at index 1, although Work was added first.
        data.Categories->at(0).Description = QStringLiteral("renamed");
        data.Categories->at(1).Id = Guid::NewGuid();
        data.Categories->at(1).Description = QStringLiteral("backup");
        const ImportResult result =
            f.backup.ImportAsync(f.backup.SealBackupData(data, Password), Password,
                                 ImportMode(mode), ConflictStrategy(strategy));
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        QCOMPARE(result.CategoriesImported, imported);
        QCOMPARE(result.CategoriesSkipped, skipped);
        QCOMPARE(RawSql::Column(f.context, QStringLiteral("SELECT Name||':'||Description FROM "
                                                          "Categories ORDER BY Name")),
                 categories);
        // The stored "Work" keeps its id whatever happens to it.
        QCOMPARE(RawSql::Value(
                     f.context,
                     QStringLiteral("SELECT count(*) FROM Categories WHERE Id='%1'").arg(workId)),
                 QStringLiteral("1"));
    }

    // A restore that fails part of the way, in any table, takes back all it wrote.
    void failurePartOfTheWayChangesNothing_data() {
        // The trigger texts continue a CREATE TRIGGER statement that the test begins. RAISE(ABORT)
        // makes the matching insert fail with "forced failure", the text later looked for in the
        // message.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("trigger");
        const QString account =
            QStringLiteral("BEFORE INSERT ON Accounts WHEN NEW.Name = 'account 5' BEGIN SELECT "
                           "RAISE(ABORT, 'forced failure'); END");
        const QString category = QStringLiteral(
            "BEFORE INSERT ON Categories WHEN NEW.Name = 'Z' BEGIN SELECT RAISE(ABORT, "
            "'forced failure'); END");
        const QString setting = QStringLiteral(
            "BEFORE INSERT ON Settings WHEN NEW.Key = 'Time.NtpServer' BEGIN SELECT RAISE(ABORT, "
            "'forced failure'); END");
        for (const auto& [name, mode] : {std::pair{"merge", ImportMode::Merge},
                                         std::pair{"overwrite", ImportMode::Overwrite}}) {
            // Account 5 is the sixth of eight, since numbering starts at 0. Category "Z" is the
            // second of two, and the setting is the last in the payload. Each failure therefore
            // has something before it in its own list to take back.
            QTest::addRow("%s, 6th account", name) << int(mode) << account;
            QTest::addRow("%s, a category", name) << int(mode) << category;
            QTest::addRow("%s, the last setting", name) << int(mode) << setting;
        }
    }
    void failurePartOfTheWayChangesNothing() {
        QFETCH(int, mode);
        QFETCH(QString, trigger);
        Fixture f;
        f.Seed();
        // Built from nothing, so none of its accounts or categories is in the store, and each of
        // them takes the insert path that the triggers watch.
        BackupData data;
        for (int i = 0; i < 8; ++i)
            data.Accounts->push_back(MakeBackupAccount(QStringLiteral("account %1").arg(i),
                                                       QStringLiteral("JBFHX9CSUMMI2IFV")));
        data.Categories->push_back({Guid::NewGuid(), QStringLiteral("A"), {}, 0});
        data.Categories->push_back({Guid::NewGuid(), QStringLiteral("Z"), {}, 0});
        data.Settings->Set(QStringLiteral("Theme"), QStringLiteral("Light"));
        data.Settings->Set(QStringLiteral("Time.NtpServer"), QStringLiteral("x"));
        const BackupFile file = f.backup.SealBackupData(data, Password);
        // Created after Seed and after sealing, so neither can set it off. It has to be in place
        // before the import, which is the step meant to fail.
        RawSql::Execute(f.context, QStringLiteral("CREATE TRIGGER fail ") + trigger);
        const QStringList before = f.Snapshot();
        const ImportResult result =
            f.backup.ImportAsync(file, Password, ImportMode(mode), ConflictStrategy::Overwrite);
        QVERIFY(!result.Success);
        // The database adds words of its own around the message, so this checks the start and the
        // forced text and does not use ExpectFailure, which compares the whole.
        QVERIFY2(result.ErrorMessage.startsWith(BackupService::ImportFailedPrefix) &&
                     result.ErrorMessage.contains(QStringLiteral("forced failure")),
                 qPrintable(result.ErrorMessage));
        QCOMPARE(result.AccountsImported + result.AccountsDeleted + result.CategoriesImported, 0);
        QCOMPARE(f.Snapshot(), before);
        // Asks the settings service and not the table: "Light" from the withdrawn write must not
        // be left in its cache.
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));
    }

    // The text is matched in upper, lower or mixed case, since other writers of the format may
    // spell it differently.
    void typeTextsAreReadWithoutCase_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("expected");
        QTest::newRow("HOTP") << "HOTP" << int(OtpType::Hotp);
        QTest::newRow("hotp") << "hotp" << int(OtpType::Hotp);
        QTest::newRow("Hotp") << "Hotp" << int(OtpType::Hotp);
        QTest::newRow("TOTP") << "TOTP" << int(OtpType::Totp);
        QTest::newRow("totp") << "totp" << int(OtpType::Totp);
    }
    void typeTextsAreReadWithoutCase() {
        QFETCH(QString, type);
        QFETCH(int, expected);
        Fixture f;
        // Sealed under the empty password, which is the one in force while no master password is
        // set, so the secret is accepted as it is.
        BackupAccount account = MakeBackupAccount("a", f.security.Encrypt("JBFHX9CSUMMI2IFV", ""));
        account.Type = type;
        BackupData data;
        data.Accounts->push_back(account);
        QVERIFY(f.backup
                    .ImportAsync(f.backup.SealBackupData(data, Password), Password,
                                 ImportMode::Merge, ConflictStrategy::Skip)
                    .Success);
        // The account is new to the store and keeps its id from the backup, so it can be looked up
        // by that id.
        QCOMPARE(int(f.accounts.GetByIdAsync(account.Id)->Type()), expected);
    }

    // Old backups carry secrets in the clear: they are sealed under the session on the way in.
    void plainSecretsAreSealed() {
        Fixture f;
        BackupData data;
        data.Accounts->push_back(MakeBackupAccount("old", QStringLiteral("JBFHX9CSUMMI2IFV")));
        const ImportResult result =
            f.backup.ImportAsync(f.backup.SealBackupData(data, Password), Password,
                                 ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY(result.Success);
        const QString stored = RawSql::Value(f.context, "SELECT Secret FROM Accounts");
        // Three colons mean four parts, the form of a sealed secret. The next two checks make sure
        // that the plain text is gone and that the session can open what replaced it.
        QCOMPARE(stored.count(QLatin1Char(':')), 3);
        QVERIFY(!stored.contains(QStringLiteral("JBFHX9CSUMMI2IFV")));
        QCOMPARE(f.security.DecryptWithSession(stored), QStringLiteral("JBFHX9CSUMMI2IFV"));
    }

    // Under a master password, secrets of a store without one still open (as the store reads
    // them); secrets under another password do not.
    void secretsOpenUnderTheSessionOrEmptyPassword() {
        Fixture f;
        // From here on the session works under the master password, so a secret under the empty
        // password no longer opens with the session's own.
        f.security.SetMasterPasswordAsync(QStringLiteral("master password"));
        BackupData data;
        // Encrypt takes the password as an argument and does not use the session, which allows one
        // backup to hold secrets under two passwords.
        const QString underEmpty = f.security.Encrypt("JBFHX9CSUMMI2IFV", "");
        data.Accounts->push_back(MakeBackupAccount("empty", underEmpty));
        data.Accounts->push_back(
            MakeBackupAccount("master", f.security.Encrypt("GEZDGNBVGY3TQOJQ", "master password")));
        const BackupFile file = f.backup.SealBackupData(data, Password);
        QVERIFY(f.backup.ImportAsync(file, Password, ImportMode::Merge, ConflictStrategy::Skip)
                    .Success);
        // The stored text equals the one in the backup: a secret that opens is taken over as it is
        // and not sealed again under the session.
        QCOMPARE(RawSql::Value(f.context, "SELECT Secret FROM Accounts WHERE Name = 'empty'"),
                 underEmpty);

        // A second, separate store whose password opens neither secret. The first still opens
        // under the empty password, so the message may name just account 2.
        Fixture other;
        other.security.SetMasterPasswordAsync(QStringLiteral("another password"));
        const ImportResult refused =
            other.backup.ImportAsync(file, Password, ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY(!refused.Success);
        QVERIFY(refused.ErrorMessage.contains(QStringLiteral("account 2 (\"master\")")));
        QVERIFY(!refused.ErrorMessage.contains(QStringLiteral("account 1")));
        // One secret that does not open refuses the whole backup; the first account is not kept
        // either.
        QCOMPARE(other.Names(), QStringList());
    }

    // A backup can neither fill the store with keys nothing reads nor write one key in several
    // spellings; what it holds for other keys is counted.
    void onlyKnownSettingsAreRestored() {
        Fixture f;
        f.Seed();
        // The backup brings its own value for this key in another spelling, which must not replace
        // the stored one.
        f.settings.SetValueAsync(QStringLiteral("MasterPasswordHash"), QStringLiteral("kept"));
        BackupData data;
        // THEME and theme are one setting. The later entry wins, so the store must end with
        // "Light", in a single row.
        data.Settings->Set(QStringLiteral("THEME"), QStringLiteral("Dark"));
        data.Settings->Set(QStringLiteral("Plugin.Colour"), QStringLiteral("blue"));
        data.Settings->Set(QStringLiteral("theme"), QStringLiteral("Light"));
        data.Settings->Set(QStringLiteral("time.ntpserver"), QStringLiteral("ntp.example.org"));
        data.Settings->Set(QStringLiteral("Theme.Extra"), QStringLiteral("x"));
        data.Settings->Set(QStringLiteral("masterPasswordHash"), QStringLiteral("$2a$11$other"));
        const ImportResult result =
            f.backup.ImportAsync(f.backup.SealBackupData(data, Password), Password,
                                 ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        // Plugin.Colour and Theme.Extra are the two. The password hash is left out as well but not
        // counted, and a known key in another spelling is restored, not skipped.
        QCOMPARE(result.SettingsSkipped, 2);
        // Restored keys are stored in the spelling the program knows, such as "Time.NtpServer" for
        // "time.ntpserver". Time.Source comes from Seed and stays because the backup does not
        // mention it.
        const QStringList stored = {"MasterPasswordHash=kept", "Theme=Light",
                                    "Time.NtpServer=ntp.example.org", "Time.Source=Ntp"};
        QCOMPARE(RawSql::Column(f.context, QStringLiteral("SELECT Key||'='||Value FROM Settings "
                                                          "ORDER BY Key")),
                 stored);
        QStringList cached;
        for (const auto& entry : f.settings.GetAllAsync().Entries())
            cached += entry.Key + QLatin1Char('=') + entry.Value;
        // The cache has its own order, so it is sorted to match the query's order before the two
        // are compared.
        cached.sort();
        QCOMPARE(cached, stored);
    }

    void emptySettingsWriteNothing() {
        Fixture f;
        f.Seed();
        // The lists in a default BackupData are present and empty, which is why the import
        // succeeds where one with missing lists is refused. The snapshot includes the log, so this
        // also shows that an import writes no log entry itself.
        BackupData data;
        const QStringList before = f.Snapshot();
        const ImportResult result =
            f.backup.ImportAsync(f.backup.SealBackupData(data, Password), Password,
                                 ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY(result.Success);
        QCOMPARE(f.Snapshot(), before);
    }

    void validityTest_data() {
        // Validity is about the presence of three texts, not their truth: "e" and "s" are neither
        // real data nor a real signature. A version left out falls back to its default, while one
        // given as null or blank is refused.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("complete") << R"({"version": "1.0", "encryptedData": "e", "signature": "s"})"
                                  << true;
        QTest::newRow("no version member") << R"({"encryptedData": "e", "signature": "s"})" << true;
        QTest::newRow("any version")
            << R"({"version": "7", "encryptedData": "e", "signature": "s"})" << true;
        QTest::newRow("blank version")
            << R"({"version": " ", "encryptedData": "e", "signature": "s"})" << false;
        QTest::newRow("null version")
            << R"({"version": null, "encryptedData": "e", "signature": "s"})" << false;
        QTest::newRow("no encrypted data") << R"({"signature": "s"})" << false;
        QTest::newRow("no signature") << R"({"encryptedData": "e"})" << false;
        QTest::newRow("null signature") << R"({"encryptedData": "e", "signature": null})" << false;
        QTest::newRow("null document") << "null" << false;
    }
    void validityTest() {
        QFETCH(QString, json);
        QFETCH(bool, valid);
        // Reading "null" gives no file at all, and the check takes that result directly, so
        // callers need not test for it first.
        QCOMPARE(BackupService::ValidateBackupFile(BackupJsonContext::DeserializeBackupFile(json)),
                 valid);
    }

    void defaultFileName() {
        // The clock is read on both sides of the call, since the second may change in between. The
        // format has a fixed width and runs from year to second, so comparing the texts compares
        // the times.
        const QString before = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
        const QString name = BackupService::GenerateBackupFileName();
        const QString after = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Tolvane_Backup_\\d{8}_\\d{6}\\.tolvanebackup$"))
                .match(name)
                .hasMatch(),
            qPrintable(name));
        // "Tolvane_Backup_" has 15 characters, and the stamp after it has 8 + 1 + 6, also 15.
        const QString stamp = name.mid(15, 15);
        QVERIFY(before <= stamp && stamp <= after);
    }

    // A backup counts as made once it is on disk: the file reads back, the last-backup time is the
    // one returned, and the log names the file with the counts. A restore is logged alike.
    void savedBackupsAndRestoresAreRecorded() {
        Fixture f;
        f.Seed();
        const int logsBefore = int(f.logs.GetAllAsync().size());
        const QString path = QDir(f.home.Path()).filePath(QStringLiteral("made.tolvanebackup"));
        const BackupFile made = f.backup.ExportAsync(Password, false, false);
        // Writes the file, stores the time and adds the log entry in one call. Making the backup
        // on the line before records nothing.
        const DateTime when = f.backup.SaveBackupFile(made, path);

        const auto read =
            BackupJsonContext::DeserializeBackupFile(BackupJsonContext::ReadFileText(path));
        QVERIFY(read && read->EncryptedData == made.EncryptedData);
        // The mask covers the permission bits for the group and for others. None may be set, so
        // the file is open to its owner alone.
        QCOMPARE(QFile(path).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("LastBackupTime")),
                 when.ToRoundTripString());
        OperationLogList logs = f.logs.GetRecentAsync(1);
        QCOMPARE(logs.front().Operation, QStringLiteral("op.export_backup"));
        QCOMPARE(logs.front().Target, QStringLiteral("made.tolvanebackup"));
        QCOMPARE(logs.front().Details, QStringLiteral("Accounts=3; Categories=2"));

        // The same store already has everything, so three accounts are skipped. The import leaves
        // the log alone; RecordRestore writes the entry in a separate call.
        const ImportResult result =
            f.backup.ImportAsync(made, Password, ImportMode::Merge, ConflictStrategy::Skip);
        f.backup.RecordRestore(result, path);
        logs = f.logs.GetRecentAsync(1);
        QCOMPARE(logs.front().Operation, QStringLiteral("op.import_backup"));
        // The skipped number is for accounts alone, as the two categories skipped by the same
        // import are not in it.
        QCOMPARE(logs.front().Details,
                 QStringLiteral("Imported=0; Categories=0; Skipped=3; Updated=0"));
        // One entry for saving and one for the restore; the export and the import themselves add
        // none.
        QCOMPARE(int(f.logs.GetAllAsync().size()), logsBefore + 2);
    }

    // A backup that cannot be written is not recorded.
    void unwrittenBackupIsNotRecorded() {
        Fixture f;
        f.Seed();
        const int logsBefore = int(f.logs.GetAllAsync().size());
        // The folder "missing" was never created, so the file cannot be opened for writing.
        const QString path =
            QDir(f.home.Path()).filePath(QStringLiteral("missing/made.tolvanebackup"));
        QVERIFY_THROWS_EXCEPTION(
            std::exception,
            f.backup.SaveBackupFile(f.backup.ExportAsync(Password, false, false), path));
        // Time and log entry must wait for the file: had either been stored before the write
        // failed, one of these checks would show it.
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("LastBackupTime")), QString());
        QCOMPARE(int(f.logs.GetAllAsync().size()), logsBefore);
    }

    // A backup made by another program that follows the format restores, with the right codes.
    void independentBackupRestores() {
        Fixture f;
        f.Seed();
        const QString contents = QDir(f.home.Path()).filePath(QStringLiteral("contents.json"));
        const QString path = QDir(f.home.Path()).filePath(QStringLiteral("other.tolvanebackup"));
        QFile contentsFile(contents);
        QVERIFY(contentsFile.open(QIODevice::WriteOnly));
        // Leaves out different members in different accounts, so defaults are used as well. The
        // names double as keys for the codes compared below and must not repeat those from Seed.
        contentsFile.write(R"({
            "accounts": [
                {"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "name": "rfc6238",
                 "issuer": "A+B <c> & 'd'", "secret": "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ",
                 "digits": 8, "groupName": "Imported"},
                {"id": "7c9e6679-7425-40de-944b-e07fc1f90ae7", "name": "plain old",
                 "secret": "JBFHX9CSUMMI2IFV", "plain": true, "period": 60},
                {"id": "16fd2706-8baf-433b-82eb-8c7fada847da", "name": "counter",
                 "secret": "MFRGGZDFMZTWQ2LK", "type": "hotp", "counter": 7},
                {"id": "886313e1-3b8a-5372-9b90-0c9aee199e5d", "name": "名前 😀",
                 "secret": "KRSXG5CTMVRXEZLU", "isFavorite": true}
            ],
            "categories": [{"id": "b1f0c4a2-94f1-4a8e-9d3c-0e6f5a1d2c3b", "name": "Imported",
                            "description": "from elsewhere", "sortOrder": 5}],
            "settings": {"Language": "ja-JP", "MasterPasswordHash": "$2a$11$not.this.one"}
        })");
        // Closing writes out what is still buffered; the tool reads this file from another process
        // straight after.
        contentsFile.close();
        // One of the test times of RFC 6238. With the RFC's secret and 8 digits its code is
        // 07081804, so the tool is checked against the standard before its other codes serve as a
        // reference.
        const qint64 time = 1111111109;
        const ToolRun written = RunTool({QStringLiteral("write"), path, Password,
                                         QStringLiteral(""), contents, QString::number(time)});
        QVERIFY2(written.ExitCode == 0, written.Errors.constData());
        const QJsonObject codes = QJsonDocument::fromJson(written.Output).object();
        QCOMPARE(codes.value(QStringLiteral("rfc6238")).toString(), QStringLiteral("07081804"));

        const auto file =
            BackupJsonContext::DeserializeBackupFile(BackupJsonContext::ReadFileText(path));
        QVERIFY(BackupService::ValidateBackupFile(file));
        // A program version other than this one's is no reason to refuse a backup.
        QCOMPARE(file->AppVersion, QStringLiteral("9.9.9"));
        const ImportResult result =
            f.backup.ImportAsync(*file, Password, ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        QCOMPARE(result.AccountsImported, 4);
        QCOMPARE(result.CategoriesImported, 1);

        // The tool was given seconds and this takes milliseconds. Both sides must use the same
        // moment, or their codes would differ.
        const DateTime at = DateTime::FromUnixMilliseconds(time * 1000);
        int checked = 0;
        // Read through the store, which opens the secrets; the repository would give the encrypted
        // texts, from which no code can be made.
        for (const AccountPtr& account : f.store.GetAllAccountsAsync()) {
            // An HOTP code follows from the counter and not from the time, so the counter itself
            // is compared, and it must arrive unchanged.
            if (account->Type() == OtpType::Hotp) {
                QCOMPARE(account->Name(), QStringLiteral("counter"));
                QCOMPARE(account->Counter(), 7);
                continue;
            }
            // Passes over the accounts from Seed, for which the tool made no codes.
            if (!codes.contains(account->Name()))
                continue;
            QCOMPARE(TotpGenerator::GenerateTotp(account->Secret(), account->Digits(),
                                                 account->Period(), at),
                     codes.value(account->Name()).toString());
            ++checked;
        }
        // Three of the four imported accounts are TOTP. Without this count the loop would also
        // pass if it had compared nothing.
        QCOMPARE(checked, 3);
        const AccountPtr rfc = f.accounts.GetByIdAsync(
            QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
        QCOMPARE(rfc->Issuer(), QStringLiteral("A+B <c> & 'd'"));
        QCOMPARE(rfc->Group(), QStringLiteral("Imported"));
        // The half second has to survive. Converting to UTC first gives the same text in any time
        // zone.
        QCOMPARE(Json::FormatDate(rfc->CreatedAt().ToUniversalTime()),
                 QStringLiteral("2024-01-02T03:04:05.5Z"));
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Language")), QStringLiteral("ja-JP"));
        // The store had no password hash before, and the one in the backup must not bring one in.
        QVERIFY(f.settings.GetValueAsync(QStringLiteral("MasterPasswordHash")).isNull());
    }

    // A backup the program writes is read and verified by another program.
    void exportReadsIndependently() {
        Fixture f;
        f.Seed();
        // Adds characters that a JSON writer may escape, so the other program must get the same
        // name back from the escaped form.
        f.AddAccount(QStringLiteral("plus+sign <&>"), QStringLiteral("KRSXG5CTMVRXEZLU"));
        const BackupFile file = f.backup.ExportAsync(Password, true, true);
        const QString path = QDir(f.home.Path()).filePath(QStringLiteral("ours.tolvanebackup"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Written by hand and not with SaveBackupFile, so the test covers the serialized text
        // without the recording that goes with saving.
        out.write(BackupJsonContext::Serialize(file).toUtf8());
        out.close();
        const ToolRun read = RunTool({QStringLiteral("read"), path, Password, QStringLiteral("")});
        QVERIFY2(read.ExitCode == 0, read.Errors.constData());
        const QJsonObject payload = QJsonDocument::fromJson(read.Output).object();
        // The tool gives each account its opened secret as plainSecret. Pairing it with the name
        // shows that both layers of encryption can be undone outside this program.
        QStringList opened;
        for (const QJsonValue account : payload.value(QStringLiteral("accounts")).toArray())
            opened.append(account[QStringLiteral("name")].toString() + QLatin1Char('=') +
                          account[QStringLiteral("plainSecret")].toString());
        // Sorted so that the comparison does not depend on the order of accounts in the file.
        opened.sort();
        QCOMPARE(opened, (QStringList{"alice=JBFHX9CSUMMI2IFV", "bob=GEZDGNBVGY3TQOJQ",
                                      "carol=MFRGGZDFMZTWQ2LK", "plus+sign <&>=KRSXG5CTMVRXEZLU"}));
        QCOMPARE(payload.value(QStringLiteral("categories")).toArray().size(), 2);
        QCOMPARE(payload.value(QStringLiteral("settings"))
                     .toObject()
                     .value(QStringLiteral("Time.Source")),
                 QJsonValue(QStringLiteral("Ntp")));
        QVERIFY(!payload.value(QStringLiteral("operationLogs")).toArray().isEmpty());

        // The reader refuses a wrong password and a file that breaks the format.
        QVERIFY(RunTool({QStringLiteral("read"), path, QStringLiteral("wrong")}).ExitCode != 0);
        // Opened for appending, so the valid file stays whole and gains a single newline, which is
        // enough for the reader to refuse it.
        QVERIFY(out.open(QIODevice::Append));
        out.write("\n");
        out.close();
        QVERIFY(RunTool({QStringLiteral("read"), path, Password}).ExitCode != 0);
    }
};

// Qt Test runs the private slots one after another under a core application without a display. The
// .moc include has to follow because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(BackupServiceTest)
#include "tst_backupservice.moc"
