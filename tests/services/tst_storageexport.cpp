/*
 * Runs the store's export and import against a database and files in the fixture's home folder. An
 * export is a JSON document sealed under a password; the tests make such files by exporting, by
 * sealing their own JSON with the security service, or through a separate OpenSSL routine that
 * plays the foreign writer. Each test builds its own Fixture, so no rows or settings pass from one
 * to the next. Refusal tests record the state after their set-up, make the call, and compare
 * again, which catches partial writes in tables, log or settings cache. The last tests cover how
 * stored settings are read and written.
 */
#include "data/AccountRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/SecurityService.h"
#include "services/ServiceErrors.h"
#include "services/StorageService.h"
#include "support/RawSql.h"
#include "support/SmallFileSystem.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <memory>
#include <openssl/evp.h>

namespace {

// Seals a text in the store's encrypted form with OpenSSL directly, standing in for another
// program that writes the export format.
QString SealIndependently(const QByteArray& plain, const QByteArray& password) {
    // The sizes match the calls below: 16 bytes of salt, 12 of nonce, which is OpenSSL's default
    // length for GCM, 32 for an AES-256 key and 16 for the tag. GCM adds no padding, so the cipher
    // text is exactly as long as the plain text.
    QByteArray salt(16, '\0'), nonce(12, '\0'), key(32, '\0'), cipher(plain.size(), '\0'),
        tag(16, '\0');
    // Salt bytes run from 0xA0 to 0xAF and nonce bytes from 0x30 to 0x3B, so the same text and
    // password give the same sealed output on each run.
    for (int i = 0; i < 16; ++i)
        salt[i] = char(0xA0 + i);
    for (int i = 0; i < 12; ++i)
        nonce[i] = char(0x30 + i);
    // The import can open the result only if the store derives the same 32 bytes, so salt length,
    // round count and hash have to change here whenever they change in the store's format.
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), 16, 100000,
                      EVP_sha256(), 32, reinterpret_cast<unsigned char*>(key.data()));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(nonce.constData()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    // With no padding there are no bytes left to write, so a null output is enough and the
    // overwritten length is not needed. The call still matters: it completes the tag, which can be
    // fetched only afterwards.
    EVP_EncryptFinal_ex(ctx, nullptr, &len);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data());
    EVP_CIPHER_CTX_free(ctx);
    // The order is salt, nonce, cipher text, tag. A colon is not in the Base64 alphabet, so the
    // four parts can be split again without doubt.
    return QString::fromLatin1(salt.toBase64() + ':' + nonce.toBase64() + ':' + cipher.toBase64() +
                               ':' + tag.toBase64());
}

} // namespace

// The whole-store export file: what goes out comes back, and a file that cannot be taken
// in full changes nothing.
class StorageExportTest : public QObject {
    Q_OBJECT

    struct Fixture : StoreFixture {
        // The base StoreFixture is fully built before this body runs, so its settings object is
        // ready to be preloaded.
        Fixture() { settings.PreloadAsync(); }

        // A name in the home folder; a full path stays as it is.
        QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }

        // Replaces the content of an existing file, and closes it when the function returns. A
        // failed QVERIFY in here marks the test as failed but by default returns only from this
        // helper, so the caller still runs on.
        void WriteFile(const QString& name, const QByteArray& content) const {
            QFile file(PathOf(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        // Gives an empty string when the file cannot be opened; the callers then fail on their
        // check of how the document starts.
        QString Decrypted(const QString& name, const QString& password) const {
            QFile file(PathOf(name));
            if (!file.open(QIODevice::ReadOnly))
                return {};
            return security.Decrypt(QString::fromUtf8(file.readAll()), password);
        }

        // Every stored value of every table the import touches, and the cached settings.
        QStringList Snapshot() const {
            // quote() turns NULL into the text NULL. Without it a single NULL, say in Issuer,
            // would make the whole || chain NULL and hide each other column of that row. The fixed
            // sort order lets two snapshots of an unchanged table compare equal.
            QStringList all = RawSql::Column(
                context, QStringLiteral("SELECT Id||Name||quote(Issuer)||Secret||Type||Digits||"
                                        "Period||Counter||SortOrder||CreatedAt||UpdatedAt||"
                                        "quote(GroupName)||quote(Icon)||IsFavorite "
                                        "FROM Accounts ORDER BY Id"));
            all += RawSql::Column(context, QStringLiteral("SELECT Key||'='||Value FROM Settings "
                                                          "ORDER BY Key"));
            // The ids are enough to notice an entry that was added or removed, and a refused
            // import must leave neither trace.
            all +=
                RawSql::Column(context, QStringLiteral("SELECT Id FROM OperationLogs ORDER BY Id"));
            // Memory is listed apart from the table, because a database rollback does not undo a
            // change to the cache. With Theme set to Dark, the table gives "Theme=Dark" and this
            // loop "cache:Theme=Dark".
            for (const auto& entry : settings.GetAllAsync().Entries())
                all += QStringLiteral("cache:") + entry.Key + QLatin1Char('=') + entry.Value;
            return all;
        }
    };

    // Sets name and secret and leaves the other fields at the defaults of Account, so a test that
    // depends on another value has to set it.
    static AccountPtr MakeAccount(const QString& name, const QString& secret) {
        auto a = std::make_shared<Account>();
        a->SetName(name);
        a->SetSecret(secret);
        return a;
    }

private slots:
    void exportThenImportGivesEverythingBack() {
        Fixture f;
        auto a =
            MakeAccount(QStringLiteral("alice@example.com"), QStringLiteral("JBFHX9CSUMMI2IFV"));
        a->SetIssuer(QStringLiteral("Exämple+Co <x>"));
        a->SetType(OtpType::Hotp);
        a->SetDigits(8);
        a->SetPeriod(60);
        a->SetCounter(42);
        a->SetSortOrder(3);
        a->SetGroup(QStringLiteral("Work"));
        a->SetIcon(QStringLiteral("github"));
        a->SetIsFavorite(true);
        f.store.AddAccountAsync(*a);
        auto b = MakeAccount(QStringLiteral("bob"), QStringLiteral("GEZDGNBVGY3TQOJQ"));
        f.store.AddAccountAsync(*b);
        f.settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
        f.settings.SetValueAsync(QStringLiteral("Language"), QStringLiteral("de-DE"));
        f.settings.SetValueAsync(QStringLiteral("RefreshPeriod"), QStringLiteral("15"));
        // The blanks are part of the stored text. The settings snapshot must still read it as the
        // number 12, and the log entry after the import shows AutoLockMinutes=12 without them.
        f.settings.SetValueAsync(QStringLiteral("AutoLockMinutes"), QStringLiteral(" 12 "));

        // This is the reference for the comparison after the import, so it has to be read before
        // DeleteAllAsync empties the table.
        const AccountList before = f.store.GetAllAccountsAsync();
        QVERIFY(f.store.ExportDataAsync(f.PathOf(QStringLiteral("all.bak")), QStringLiteral("pw")));
        // Nobody but the owner may read it.
        const auto permissions = QFile::permissions(f.PathOf(QStringLiteral("all.bak")));
        QVERIFY(permissions.testFlag(QFile::ReadOwner));
        // True when none of the four bits is set. ReadUser is left out of the mask, since Qt
        // reports there what the current user may do, and that user is the owner here.
        QVERIFY(!(permissions &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
        const QString document = f.Decrypted(QStringLiteral("all.bak"), QStringLiteral("pw"));
        // Pins the layout of the file: line feeds, an indentation of two spaces, and Accounts as
        // the first member.
        QVERIFY(document.startsWith(QStringLiteral("{\n  \"Accounts\": [\n")));
        QVERIFY(document.contains(
            QStringLiteral("\"Issuer\": \"Ex\\u00E4mple\\u002BCo \\u003Cx\\u003E\"")));

        // Wipe the store, change the settings, then take the file back.
        f.accounts.DeleteAllAsync();
        // The theme now differs from the exported Dark, so finding Dark again later proves that
        // the import wrote the settings and not just the accounts.
        f.settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Light"));
        QVERIFY(f.store.ImportDataAsync(f.PathOf(QStringLiteral("all.bak")), QStringLiteral("pw")));

        const AccountList after = f.store.GetAllAccountsAsync();
        // Must come before the loop, which uses positions of the new list to index the old one.
        QCOMPARE(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            const Account& x = *before[i];
            const Account& y = *after[i];
            QCOMPARE(y.Id(), x.Id());
            QCOMPARE(y.Name(), x.Name());
            QCOMPARE(y.Issuer(), x.Issuer());
            QCOMPARE(y.Secret(), x.Secret());
            QCOMPARE(y.Type(), x.Type());
            QCOMPARE(y.Digits(), x.Digits());
            QCOMPARE(y.Period(), x.Period());
            QCOMPARE(y.Counter(), x.Counter());
            QCOMPARE(y.SortOrder(), x.SortOrder());
            // Both times are turned into UTC ticks first, so the same instant passes even if the
            // two sides hold it in different time zones.
            QCOMPARE(y.CreatedAt().ToUniversalTime().Ticks(),
                     x.CreatedAt().ToUniversalTime().Ticks());
            QCOMPARE(y.Group(), x.Group());
            QCOMPARE(y.Icon(), x.Icon());
            QCOMPARE(y.IsFavorite(), x.IsFavorite());
        }
        // Stored encrypted under the session, never in the clear.
        QVERIFY(!RawSql::Column(f.context, QStringLiteral("SELECT Secret FROM Accounts"))
                     .contains(QStringLiteral("JBFHX9CSUMMI2IFV")));

        const auto settings = f.store.GetSettingsAsync();
        QCOMPARE(settings->Theme(), QStringLiteral("Dark"));
        QCOMPARE(settings->Language(), QStringLiteral("de-DE"));
        QCOMPARE(settings->RefreshPeriod(), 15);
        QCOMPARE(settings->AutoLockMinutes(), 12);

        // Newest first: the import, the settings, then one entry per account.
        const OperationLogList logs = f.logs.GetRecentAsync(4);
        QCOMPARE(logs[0].Operation, QStringLiteral("op.import_backup"));
        // The target is the bare file name; the folder the file was read from does not appear in
        // it.
        QCOMPARE(logs[0].Target, QStringLiteral("all.bak"));
        QCOMPARE(logs[0].Details, QStringLiteral("Accounts=2"));
        QCOMPARE(logs[1].Operation, QStringLiteral("op.update_settings"));
        QCOMPARE(logs[1].Details, QStringLiteral("Theme=Dark; Language=de-DE; RefreshPeriod=15; "
                                                 "AutoLockMinutes=12"));
        QCOMPARE(logs[2].Operation, QStringLiteral("op.add_account"));
        // Goes through the entries of the whole run, those of the first AddAccountAsync calls and
        // of the export included, as a secret must not reach the log from these either.
        for (const OperationLog& log : f.logs.GetAllAsync())
            QVERIFY(!log.Details.contains(QStringLiteral("JBFHX9CSUMMI2IFV")));
    }

    void emptyStoreExportsEmptyList() {
        Fixture f;
        QVERIFY(f.store.ExportDataAsync(f.PathOf(QStringLiteral("e.bak")), QStringLiteral("pw")));
        const QString document = f.Decrypted(QStringLiteral("e.bak"), QStringLiteral("pw"));
        // With no accounts the list opens and closes on one line, and Settings follows as the
        // second member.
        QVERIFY(document.startsWith(QStringLiteral("{\n  \"Accounts\": [],\n  \"Settings\": {")));
        QVERIFY(!document.endsWith(QLatin1Char('\n')));
        // An export without accounts is still logged, with a count of zero.
        const OperationLog log = f.logs.GetRecentAsync(1).front();
        QCOMPARE(log.Operation, QStringLiteral("op.export_backup"));
        QCOMPARE(log.Details, QStringLiteral("Accounts=0"));
    }

    // An export that could not be read back whole, or that anybody could read, is refused
    // before anything is written.
    void exportRefusals_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("unopenable");
        // Part of the expected exception text. The test searches for it inside what(), so the
        // wording around it may change.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty password") << "" << false << "needs a password";
        // Both unreadable accounts have to be listed, not just the first one found. The label is
        // issuer, slash and name, or the name alone when the issuer is empty, as with carol.
        QTest::newRow("secret this session cannot open")
            << "pw" << true
            << "these accounts have no secret that this session can open: \"Bank / bob\", "
               "\"carol\".";
    }
    void exportRefusals() {
        QFETCH(QString, password);
        QFETCH(bool, unopenable);
        QFETCH(QString, message);
        Fixture f;
        // This account can be exported in both rows. In the second one the export must therefore
        // refuse as a whole instead of writing the part it can open.
        f.store.AddAccountAsync(*MakeAccount(QStringLiteral("alice"), QStringLiteral("JBSWY3DP")));
        if (unopenable) {
            for (const QString& name : {QStringLiteral("bob"), QStringLiteral("carol")}) {
                // The secret is sealed under a password other than the session's and goes in
                // through the repository, not through the store as alice does. That leaves a row
                // whose secret the session cannot open.
                auto lost = MakeAccount(
                    name, f.security.Encrypt(QStringLiteral("MFRGG"), QStringLiteral("forgotten")));
                lost->SetIssuer(name == QLatin1String("bob") ? QStringLiteral("Bank") : QString());
                f.accounts.AddAsync(*lost);
            }
        }
        const QString path = f.PathOf(QStringLiteral("refused.bak"));
        // Counted after the set-up, so entries made by adding accounts do not matter and a refused
        // export has to leave the number as it is.
        const int entries = f.logs.GetCountAsync();
        try {
            f.store.ExportDataAsync(path, password);
            QFAIL("the export was written");
        } catch (const std::exception& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(f.logs.GetCountAsync(), entries);
    }

    void badFilesChangeNothing_data() {
        QTest::addColumn<QString>("content"); // written under the password "pw" unless raw
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("password");
        // Marks the row where ImportDataAsync reports the refusal by returning false; in the other
        // rows it has to throw.
        QTest::addColumn<bool>("nullDocument");
        // A valid minimal document. The rows that use it can fail only through the password or the
        // missing encryption, not through the JSON.
        const QString good = QStringLiteral(R"({"Accounts": [], "Settings": {}})");
        QTest::newRow("wrong password") << good << false << "other" << false;
        // TRUNCATE is a marker, not file content. The test puts in a real export without its last
        // 10 bytes, which cuts into the Base64 text of the tag at the end.
        QTest::newRow("truncated file") << "TRUNCATE" << true << "pw" << false;
        QTest::newRow("not encrypted") << good << true << "pw" << false;
        QTest::newRow("null document") << "null" << false << "pw" << true;
        // The second account gives Digits as a string and has no Secret. It follows an account
        // that parses, so a reader that stored accounts while parsing would already have changed
        // the table.
        QTest::newRow("broken account")
            << R"({"Accounts": [{"Name": "a", "Secret": "S"}, {"Name": "b", "Digits": "6"}], "Settings": {}})"
            << false << "pw" << false;
        QTest::newRow("trailing comma")
            << R"({"Accounts": [], "Settings": {},})" << false << "pw" << false;
        QTest::newRow("no account list") << R"({"Settings": {}})" << false << "pw" << false;
        QTest::newRow("null accounts")
            << R"({"Accounts": null, "Settings": {}})" << false << "pw" << false;
        QTest::newRow("no settings") << R"({"Accounts": []})" << false << "pw" << false;
        QTest::newRow("account without secret")
            << R"({"Accounts": [{"Name": "a", "Secret": null}], "Settings": {}})" << false << "pw"
            << false;
        QTest::newRow("account without name")
            << R"({"Accounts": [{"Secret": "S", "Name": null}], "Settings": {}})" << false << "pw"
            << false;
        // Values no account can use.
        const auto withAccount = [](const QString& members) {
            // The members under test replace %1 in the second account. The first one is
            // acceptable, so the refusal has to come from the second and must also keep the first
            // out of the store.
            return QStringLiteral(R"({"Accounts": [{"Name": "ok", "Secret": "JBSWY3DP"},
                                                  {"Name": "bad", %1}], "Settings": {}})")
                .arg(members);
        };
        QTest::newRow("empty secret") << withAccount(R"("Secret": "")") << false << "pw" << false;
        QTest::newRow("blank secret")
            << withAccount(R"("Secret": "   ")") << false << "pw" << false;
        // Base32 uses A to Z and 2 to 7, so 1, 8, 9 and 0 are the wrong characters here. The blank
        // is not: importTakesTheLimits has a secret with a blank that is accepted.
        QTest::newRow("secret not Base32")
            << withAccount(R"("Secret": "JBSW 1890")") << false << "pw" << false;
        QTest::newRow("digits 0") << withAccount(R"("Secret": "JBSWY3DP", "Digits": 0)") << false
                                  << "pw" << false;
        QTest::newRow("digits 99")
            << withAccount(R"("Secret": "JBSWY3DP", "Digits": 99)") << false << "pw" << false;
        QTest::newRow("period 0") << withAccount(R"("Secret": "JBSWY3DP", "Period": 0)") << false
                                  << "pw" << false;
        QTest::newRow("negative period")
            << withAccount(R"("Secret": "JBSWY3DP", "Period": -30)") << false << "pw" << false;
        // The first value above the range, as importTakesTheLimits shows that 600 is still taken.
        QTest::newRow("period 601")
            << withAccount(R"("Secret": "JBSWY3DP", "Period": 601)") << false << "pw" << false;
        // The type is stored as a number, with 1 for counter-based accounts. This row and the next
        // try the values just outside 0 to 1.
        QTest::newRow("unknown type")
            << withAccount(R"("Secret": "JBSWY3DP", "Type": 2)") << false << "pw" << false;
        QTest::newRow("negative type")
            << withAccount(R"("Secret": "JBSWY3DP", "Type": -1)") << false << "pw" << false;
        // Equals signs are accepted as padding at the end of a secret, but not between its
        // letters.
        QTest::newRow("secret padded inside")
            << withAccount(R"("Secret": "JBSW=Y3DP")") << false << "pw" << false;
        QTest::newRow("counter-based, counter -1")
            << withAccount(R"("Secret": "JBSWY3DP", "Type": 1, "Counter": -1)") << false << "pw"
            << false;
        QTest::newRow("negative refresh period")
            << R"({"Accounts": [], "Settings": {"RefreshPeriod": -1}})" << false << "pw" << false;
        QTest::newRow("negative auto-lock")
            << R"({"Accounts": [], "Settings": {"AutoLockMinutes": -5}})" << false << "pw" << false;
        // The ids differ only in letter case and stand for the same Guid, so comparing them as
        // plain text would miss the duplicate.
        QTest::newRow("same id twice")
            << R"({"Accounts": [{"Id": "0f8fad5b-d9cb-469f-a165-70867728950e", "Name": "a", "Secret": "S"},
                               {"Id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "Name": "b", "Secret": "T"}],
                  "Settings": {}})"
            << false << "pw" << false;
    }
    void badFilesChangeNothing() {
        QFETCH(QString, content);
        QFETCH(bool, raw);
        QFETCH(QString, password);
        QFETCH(bool, nullDocument);
        Fixture f;
        // Gives the import something to destroy: an account and a setting that would be missing or
        // changed if the old data were cleared before the file was found to be bad.
        f.store.AddAccountAsync(*MakeAccount(QStringLiteral("keep"), QStringLiteral("JBSWY3DP")));
        f.settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
        // Raw rows export a real file first and then overwrite it, with its own shortened bytes or
        // with the unsealed content. Other rows seal their content under "pw", so the wrong
        // password row fails because it imports with "other".
        if (raw) {
            QVERIFY(
                f.store.ExportDataAsync(f.PathOf(QStringLiteral("x.bak")), QStringLiteral("pw")));
            QFile file(f.PathOf(QStringLiteral("x.bak")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray sealed = file.readAll();
            file.close();
            f.WriteFile(QStringLiteral("x.bak"), content == QLatin1String("TRUNCATE")
                                                     ? sealed.left(sealed.size() - 10)
                                                     : content.toUtf8());
        } else {
            f.WriteFile(QStringLiteral("x.bak"),
                        f.security.Encrypt(content, QStringLiteral("pw")).toUtf8());
        }
        // Has to follow the export above, whose own log entry would otherwise look like a change
        // made by the import.
        const QStringList before = f.Snapshot();

        if (nullDocument) {
            QVERIFY(!f.store.ImportDataAsync(f.PathOf(QStringLiteral("x.bak")), password));
        } else {
            QVERIFY_THROWS_EXCEPTION(
                std::exception,
                f.store.ImportDataAsync(f.PathOf(QStringLiteral("x.bak")), password));
        }
        QCOMPARE(f.Snapshot(), before);
    }

    // The limits themselves are fine, and a counter-based account has no period to check.
    void importTakesTheLimits() {
        Fixture f;
        // The first secret also shows what spelling is allowed: lower case, a blank, a hyphen and
        // padding at the end. Digits 1 and 10 and periods 1 and 600 are the ends of their ranges.
        // Zero is the lowest value for both settings, since badFilesChangeNothing has negative
        // ones refused.
        const QString document = QStringLiteral(
            R"({"Accounts": [{"Name": "a", "Secret": "jbsw y3dp-ehpk====", "Digits": 1, "Period": 1},
                             {"Name": "b", "Secret": "MFRGG", "Digits": 10, "Period": 600},
                             {"Name": "c", "Secret": "MFRGG", "Type": 1, "Period": 0}],
                "Settings": {"RefreshPeriod": 0, "AutoLockMinutes": 0}})");
        f.WriteFile(QStringLiteral("limits.bak"),
                    f.security.Encrypt(document, QStringLiteral("pw")).toUtf8());
        QVERIFY(
            f.store.ImportDataAsync(f.PathOf(QStringLiteral("limits.bak")), QStringLiteral("pw")));
        QCOMPARE(f.store.GetAllAccountsAsync().size(), size_t(3));
    }

    // The refusal names what is wrong and where, so the user can find it.
    void importRefusalNamesTheAccount() {
        Fixture f;
        const QString document = QStringLiteral(
            R"({"Accounts": [{"Id": "11111111-2222-3333-4444-555555555555", "Name": "alice",
                              "Issuer": "Bank", "Secret": "JBSWY3DP", "Digits": 99}],
                "Settings": {}})");
        f.WriteFile(QStringLiteral("named.bak"),
                    f.security.Encrypt(document, QStringLiteral("pw")).toUtf8());
        try {
            f.store.ImportDataAsync(f.PathOf(QStringLiteral("named.bak")), QStringLiteral("pw"));
            QFAIL("the file was imported");
        } catch (const std::invalid_argument& e) {
            // The message is compared whole, so a change of wording in the import has to be made
            // here too. It gives the account's label, its id, the rejected value and the range
            // that is possible.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The file cannot be imported: account \"Bank / alice\" "
                                    "(11111111-2222-3333-4444-555555555555) has 99 digits; 1 to "
                                    "10 are possible."));
        }
    }

    // A file too large for any real store is refused unread: reading one whole took many
    // times its size before it could be refused.
    void oversizedFileIsRefusedUnread() {
        Fixture f;
        f.store.AddAccountAsync(*MakeAccount(QStringLiteral("keep"), QStringLiteral("JBSWY3DP")));
        QFile file(f.PathOf(QStringLiteral("huge.bak")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The limit comes from the service's own constant, so the test follows it if it changes,
        // while the messages below spell out 64 MiB and would need an edit.
        QVERIFY(file.resize(StorageService::MaxImportFileBytes + 1)); // sparse: no disk used
        file.close();
        const QStringList before = f.Snapshot();
        try {
            // The file holds nothing that could be decrypted, so an exception alone would prove
            // little. The exact message below shows that it was the size that stopped the import.
            f.store.ImportDataAsync(file.fileName(), QStringLiteral("pw"));
            QFAIL("a file over 64 MiB was read");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The file cannot be imported: it is larger than 64 MiB."));
        }
        QCOMPARE(f.Snapshot(), before);
    }

    void failureHalfWayRollsEverythingBack() {
        Fixture f;
        f.store.AddAccountAsync(*MakeAccount(QStringLiteral("keep"), QStringLiteral("JBSWY3DP")));
        f.settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
        // Both accounts pass the checks on the document, so the import gets as far as writing to
        // the database. Theme and Language differ from what is stored, so settings left behind by
        // a failed import would show as well.
        const QString document = QStringLiteral(
            R"({"Accounts": [{"Name": "first", "Secret": "AAAA"}, {"Name": "poison", "Secret": "BBBB"}],
                "Settings": {"Theme": "Light", "Language": "fr-FR"}})");
        f.WriteFile(QStringLiteral("p.bak"),
                    f.security.Encrypt(document, QStringLiteral("pw")).toUtf8());
        // The second insert fails after the old rows are gone and the first is in.
        RawSql::Execute(f.context, QStringLiteral("CREATE TRIGGER poison BEFORE INSERT ON Accounts "
                                                  "WHEN NEW.Name = 'poison' "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        const QStringList before = f.Snapshot();
        QVERIFY_THROWS_EXCEPTION(
            std::exception,
            f.store.ImportDataAsync(f.PathOf(QStringLiteral("p.bak")), QStringLiteral("pw")));
        QCOMPARE(f.Snapshot(), before);
        // Asks the repository for the value once more, as a cache that had kept Light after the
        // rollback would give wrong answers while the table was right.
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));
    }

    void importsFileOfAnotherWriter() {
        Fixture f;
        // Compact, unescaped non-ASCII, members out of order, an unknown member, a member
        // given twice: all valid JSON a reader must take.
        const QByteArray document = QByteArrayLiteral(
            R"({"Settings":{"AutoLockMinutes":9,"Theme":"Dark","Language":"ja-JP","RefreshPeriod":30},)"
            R"("Accounts":[{"Name":"田中","Issuer":"Bänk","Secret":"JBSWY3DPEHPK3PXP","Type":0,)"
            R"("Digits":6,"Period":30,"Counter":0,"SortOrder":1,"CreatedAt":"2024-01-02T03:04:05.5Z",)"
            R"("UpdatedAt":"2024-01-02T03:04:05Z","Group":null,"Icon":null,"IsFavorite":true,)"
            R"("Extra":[1,2,{"x":null}],"Id":"11111111-2222-3333-4444-555555555555",)"
            R"("Digits":8}]})");
        // The helper gets the password as the bytes of the literal, the import gets it as a
        // QString. The file opens only if the store turns its string into the same UTF-8 bytes,
        // which the two umlauts put to the test.
        f.WriteFile(QStringLiteral("other.bak"), SealIndependently(document, "pässwörd").toUtf8());
        QVERIFY(f.store.ImportDataAsync(f.PathOf(QStringLiteral("other.bak")),
                                        QStringLiteral("pässwörd")));
        const AccountList accounts = f.store.GetAllAccountsAsync();
        QCOMPARE(accounts.size(), size_t(1));
        const Account& a = *accounts.front();
        QCOMPARE(a.Name(), QStringLiteral("田中"));
        QCOMPARE(a.Issuer(), QStringLiteral("Bänk"));
        QCOMPARE(a.Secret(), QStringLiteral("JBFHX9CSUMMI2IFV"));
        // The account lists Digits twice, first 6 and then 8; the last one counts.
        QCOMPARE(a.Digits(), 8);
        QVERIFY(a.IsFavorite());
        QCOMPARE(Guid::ToText(a.Id()), QStringLiteral("11111111-2222-3333-4444-555555555555"));
        // The round-trip form has seven digits after the point, so the .5 seconds of the file come
        // back as .5000000.
        QCOMPARE(a.CreatedAt().ToUniversalTime().ToRoundTripString(),
                 QStringLiteral("2024-01-02T03:04:05.5000000Z"));
        // In this file Settings stands before Accounts, the reverse of the store's own order, and
        // must be read all the same.
        QCOMPARE(f.store.GetSettingsAsync()->Language(), QStringLiteral("ja-JP"));
        QCOMPARE(f.store.GetSettingsAsync()->AutoLockMinutes(), 9);
    }

    void lockedStoreRefusesBeforeTouchingAnything() {
        Fixture f;
        f.security.LockAsync();
        const QString path = f.PathOf(QStringLiteral("locked.bak"));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError,
                                 f.store.ExportDataAsync(path, QStringLiteral("pw")));
        QVERIFY(!QFile::exists(path));
        // No file exists at this path, so InvalidOperationError here means that the lock is
        // checked before the file is looked for.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError,
                                 f.store.ImportDataAsync(path, QStringLiteral("pw")));
        // The snapshot operations need no unlocked store.
        QCOMPARE(f.store.GetSettingsAsync()->Theme(), QStringLiteral("Light"));
    }

    void exportRefusesSymlink() {
        Fixture f;
        const QString target = f.PathOf(QStringLiteral("victim.txt"));
        f.WriteFile(QStringLiteral("victim.txt"), "keep me");
        // The existing file comes first and the name of the new link second.
        QVERIFY(QFile::link(target, f.PathOf(QStringLiteral("link.bak"))));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            f.store.ExportDataAsync(f.PathOf(QStringLiteral("link.bak")), QStringLiteral("pw")));
        // Reads the target itself: an export that had followed the link would have replaced this
        // text.
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }

    // A full disk fails the export: the earlier file stays whole and no export is logged.
    void fullDiskFailsTheExport() {
        Fixture f;
        // The small file system may not be available on a machine. A non-empty Failure() is then
        // the reason shown for skipping the test.
        const SmallFileSystem disk;
        if (!disk.Failure().isEmpty())
            QSKIP(qPrintable(disk.Failure()));
        f.store.AddAccountAsync(*MakeAccount(QStringLiteral("alice"), QStringLiteral("JBSWY3DP")));
        const QString path = disk.FilePath(QStringLiteral("all.bak"));
        // The path is absolute, so PathOf leaves it alone and the file lands on the small disk,
        // not in the home folder. It has to be written before Fill takes the remaining room.
        f.WriteFile(path, "the earlier export");
        QVERIFY(disk.Fill());
        const int entries = f.logs.GetCountAsync();
        try {
            f.store.ExportDataAsync(path, QStringLiteral("pw"));
            QFAIL("the export was reported as written");
        } catch (const std::runtime_error& e) {
            // Requires the system's own text for ENOSPC, so a write that failed for another reason
            // does not pass. Both values go into one arg call, which keeps a percent sign in the
            // path from being taken for a placeholder.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot write '%1': %2").arg(path, qt_error_string(ENOSPC)));
        }
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("the earlier export"));
        QCOMPARE(f.logs.GetCountAsync(), entries);
    }

    void settingsSnapshotReading_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("refreshPeriod");
        // Text that is no number gives 30, the same value as when no RefreshPeriod is stored,
        // which the "other key" row shows.
        QTest::newRow("not a number") << "RefreshPeriod"
                                      << "abc"
                                      << "Light" << 30;
        QTest::newRow("signed with blanks") << "RefreshPeriod"
                                            << " +45 "
                                            << "Light" << 45;
        // 2147483648 is 2 to the power of 31, one more than a signed 32-bit number can hold. It
        // must give the default and not wrap round to a negative period.
        QTest::newRow("beyond 32 bits") << "RefreshPeriod"
                                        << "2147483648"
                                        << "Light" << 30;
        // An empty theme counts as a stored value and is kept, whereas a missing one gives Light.
        QTest::newRow("empty theme stays empty") << "Theme"
                                                 << ""
                                                 << "" << 30;
        QTest::newRow("other key") << "Unrelated"
                                   << "x"
                                   << "Light" << 30;
    }
    void settingsSnapshotReading() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, theme);
        QFETCH(int, refreshPeriod);
        Fixture f;
        f.settings.SetValueAsync(key, stored);
        const auto settings = f.store.GetSettingsAsync();
        QCOMPARE(settings->Theme(), theme);
        QCOMPARE(settings->RefreshPeriod(), refreshPeriod);
        // No row stores a language, so this is the default in each of them.
        QCOMPARE(settings->Language(), QStringLiteral("zh-CN"));
    }

    void nullThemeIsStoredEmpty() {
        Fixture f;
        Settings settings;
        settings.SetTheme(QString());
        f.store.UpdateSettingsAsync(settings);
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral(""));
        // Language and the two numbers are the defaults of a new Settings object. The null theme
        // leaves nothing after its equals sign.
        QCOMPARE(f.logs.GetRecentAsync(1).front().Details,
                 QStringLiteral("Theme=; Language=zh-CN; RefreshPeriod=30; AutoLockMinutes=5"));
    }
};

// Starts a QCoreApplication without the GUI part, so these tests need no display.
QTEST_GUILESS_MAIN(StorageExportTest)
#include "tst_storageexport.moc"
