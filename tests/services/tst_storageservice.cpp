/*
 * Checks how accounts travel through the storage service into a real SQLite store: secrets are
 * encrypted on the way in, decrypted on the way out, and moved to another password on reading or
 * rotation. A test builds its own fixture, puts rows in through the service or directly through
 * the repository, calls the service, then compares the result with the raw columns and the
 * operation log. The fixture starts unlocked unless it is given false, and a session password has
 * to be set before the reads that depend on it. Failure cases check that neither rows nor log
 * entries change.
 */
#include "data/AccountRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/RecordNotFoundError.h"
#include "data/SettingsRepository.h"
#include "services/AccountService.h"
#include "services/SecurityService.h"
#include "services/ServiceErrors.h"
#include "services/StorageService.h"
#include "support/RawSql.h"
#include "support/StoreFixture.h"

#include <QTest>
#include <functional>

namespace {

// Plain secret shared by the tests. It has no colons, so it cannot be taken for a stored
// encryption, which is four fields joined by colons.
const QString Base32 = QStringLiteral("JBSWY3DPEHPK3PXP");

// Turns the Accounts table read-only for updates, so that saving a row fails.
const QString RefuseUpdates = QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Accounts "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

// An encryption whose nonce is too short but which is otherwise well formed.
QString WithShortNonce(const QString& cipherText) {
    // The input needs at least two fields, because field 1, the nonce, is replaced without a
    // length check. The other fields stay as they were, so the text still has the shape of an
    // encryption and fails only when it is opened.
    QStringList parts = cipherText.split(QLatin1Char(':'));
    parts[1] = QStringLiteral("AAECAwQFBgc=");
    return parts.join(QLatin1Char(':'));
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. The Async calls hand back finished results, so the tests need no event loop
// or waiting.
class StorageServiceTest : public QObject {
    Q_OBJECT

    struct Fixture : StoreFixture {
        using StoreFixture::StoreFixture;

        // A row holding `secret` exactly as given.
        AccountPtr Plant(const QString& secret, int sortOrder = 0,
                         const QString& name = QStringLiteral("n")) {
            // Goes through the repository instead of the service, so the secret is not encrypted,
            // no log entry appears, and it also works while the store is locked.
            auto account = std::make_shared<Account>();
            account->SetName(name);
            account->SetSecret(secret);
            account->SetSortOrder(sortOrder);
            // A fixed time far in the past makes a later write visible: a rewritten row has an
            // UpdatedAt at or after the start of the test, an untouched one still has this value.
            account->SetUpdatedAt(DateTime(DateTime::UnixEpochTicks, DateTime::Kind::Utc));
            // The returned object keeps the planted values, so tests can compare the row against
            // them after the service has run.
            accounts.AddAsync(*account);
            return account;
        }

        // Reads the column itself, with no decryption and no move to another password, so a check
        // does not alter what it is checking.
        QString StoredSecret(const QUuid& id) const {
            return RawSql::Value(context,
                                 QStringLiteral("SELECT Secret FROM Accounts WHERE Id = '%1'")
                                     .arg(Guid::ToText(id)));
        }

        // Every stored value of every account and log entry, to show that nothing changed.
        QStringList Snapshot() const {
            // Each account becomes one string, ordered by Id so that two snapshots compare
            // position by position. Log entries contribute just their ids, which is enough to show
            // one being added or removed.
            return RawSql::Column(context,
                                  QStringLiteral("SELECT Id || Name || Secret || UpdatedAt "
                                                 "FROM Accounts ORDER BY Id")) +
                   RawSql::Column(context, QStringLiteral("SELECT Id FROM OperationLogs"));
        }
    };

    // A failing QCOMPARE returns from this helper, not from the calling test, which then runs on
    // although it is already marked as failed.
    static void CompareLog(const OperationLog& log, const QString& operation, const QString& target,
                           const QString& details) {
        QCOMPARE(log.Operation, operation);
        QCOMPARE(log.Target, target);
        QCOMPARE(log.Details, details);
    }

private slots:
    void lockedStoreWritesNothing() {
        Fixture f(false);
        // Planting works here because encrypting with an explicit password and writing through the
        // repository do not need an unlocked store.
        const AccountPtr planted = f.Plant(f.security.Encrypt(Base32, QStringLiteral("")));
        const QStringList before = f.Snapshot();
        Account account;
        account.SetSecret(Base32);
        // One entry per service call that must refuse to run. The name is kept as a C string
        // because QFAIL takes one, and it tells which call got through.
        const std::pair<const char*, std::function<void()>> operations[] = {
            {"GetAllAccountsAsync", [&] { f.store.GetAllAccountsAsync(); }},
            {"GetAccountByIdAsync", [&] { f.store.GetAccountByIdAsync(planted->Id()); }},
            {"AddAccountAsync", [&] { f.store.AddAccountAsync(account); }},
            {"UpdateAccountAsync", [&] { f.store.UpdateAccountAsync(*planted); }},
            {"DeleteAccountAsync", [&] { f.store.DeleteAccountAsync(planted->Id()); }},
            {"RotateAccountSecretsAsync",
             [&] { f.store.RotateAccountSecretsAsync(QStringLiteral(""), QStringLiteral("n")); }},
        };
        for (const auto& [name, operation] : operations) {
            try {
                operation();
                // Reached only if the call did not throw. An exception of another type is not
                // caught below and fails the test as well.
                QFAIL(name);
            } catch (const InvalidOperationError& e) {
                QCOMPARE(e.what(), "Locked");
            }
        }
        QCOMPARE(f.Snapshot(), before);
        // Initialising is the one service call here that must succeed while locked; an exception
        // from it would fail the test.
        f.store.InitializeAsync();
    }

    void addStoresEncryptedCopy_data() {
        QTest::addColumn<bool>("createdAtSet");
        QTest::newRow("CreatedAt set") << true;
        QTest::newRow("CreatedAt unset") << false;
    }
    void addStoresEncryptedCopy() {
        QFETCH(bool, createdAtSet);
        Fixture f;
        // The epoch lies well before the start time taken below, so a kept time and a freshly set
        // one cannot be confused.
        const DateTime earlier(DateTime::UnixEpochTicks, DateTime::Kind::Utc);
        Account account;
        account.SetIssuer(QStringLiteral("GitHub"));
        account.SetName(QStringLiteral("me"));
        account.SetSecret(Base32);
        // A default DateTime stands for "not set", which the service must replace with the current
        // time; a real value must survive.
        account.SetCreatedAt(createdAtSet ? earlier : DateTime());
        account.SetUpdatedAt(earlier);
        const DateTime start = DateTime::UtcNow();
        f.store.AddAccountAsync(account);

        // The service has to encrypt a copy. If it encrypted the caller's object, the caller would
        // be left holding cipher text and a second save would encrypt that again.
        QCOMPARE(account.Secret(), Base32);
        // UpdatedAt is overwritten even though the caller supplied a value. The comparison allows
        // equality because the clock may not advance during a fast call.
        QVERIFY(account.UpdatedAt() >= start);
        QVERIFY(createdAtSet ? account.CreatedAt() == earlier : account.CreatedAt() >= start);
        const QString stored = f.StoredSecret(account.Id());
        // Three colons mean four fields, the shape by which the service recognises an encrypted
        // secret.
        QCOMPARE(stored.count(QLatin1Char(':')), 3);
        QVERIFY(!stored.contains(Base32));
        QCOMPARE(f.security.Decrypt(stored, QStringLiteral("")), Base32);

        const AccountList read = f.store.GetAllAccountsAsync();
        QCOMPARE(read.size(), size_t(1));
        QCOMPARE(read[0]->Secret(), Base32);
        // Times come back from the store as local time, so the ticks agree only after conversion.
        // In a zone two hours ahead of UTC, the unconverted values would differ by two hours.
        QCOMPARE(read[0]->CreatedAt().Ticks(), account.CreatedAt().ToLocalTime().Ticks());

        // A single entry also shows that the read above logged nothing.
        const OperationLogList logs = f.logs.GetAllAsync();
        QCOMPARE(logs.size(), size_t(1));
        CompareLog(logs[0], QStringLiteral("op.add_account"), QStringLiteral("GitHub / me"),
                   QStringLiteral("Id=%1; Type=Totp; Digits=6; Period=30; Group=-; Favorite=False")
                       .arg(Guid::ToText(account.Id())));
    }

    void logTexts_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("hotp");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("details");
        // The expected details leave out the leading Id, which is generated per run and is added
        // by the test.
        QTest::newRow("issuer and name")
            << "GitHub"
            << "me" << QString() << false << false << 6 << "GitHub / me"
            << "Type=Totp; Digits=6; Period=30; Group=-; Favorite=False";
        // Issuer and name are joined as they stand: " GitHub " + " / " + "me " gives two spaces
        // before the slash and a trailing one.
        QTest::newRow("untrimmed") << " GitHub "
                                   << "me "
                                   << "Work" << true << true << 8 << " GitHub  / me "
                                   << "Type=Hotp; Digits=8; Period=30; Group=Work; Favorite=True";
        // Whitespace counts as missing: the target falls back to the name alone and the group is
        // logged as "-". Digits are not range checked, so -1 is accepted and logged.
        QTest::newRow("blank issuer") << " \t"
                                      << "me"
                                      << "  " << false << false << -1 << "me"
                                      << "Type=Totp; Digits=-1; Period=30; Group=-; Favorite=False";
        QTest::newRow("issuer only") << "GitHub"
                                     << ""
                                     << "" << false << false << 6 << "GitHub"
                                     << "Type=Totp; Digits=6; Period=30; Group=-; Favorite=False";
        // With neither issuer nor name, the target is the account's id. The group "%1" must come
        // out verbatim; with chained arg() calls the next value would land in it, giving
        // Group=False and leaving the Favorite marker unfilled.
        QTest::newRow("neither") << ""
                                 << " "
                                 << "%1" << false << false << 6 << "{id}"
                                 << "Type=Totp; Digits=6; Period=30; Group=%1; Favorite=False";
    }
    void logTexts() {
        QFETCH(QString, issuer);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(bool, favorite);
        QFETCH(bool, hotp);
        QFETCH(int, digits);
        QFETCH(QString, target);
        QFETCH(QString, details);
        Fixture f;
        Account account;
        account.SetIssuer(issuer);
        account.SetName(name);
        account.SetGroup(group);
        account.SetIsFavorite(favorite);
        account.SetType(hotp ? OtpType::Hotp : OtpType::Totp);
        account.SetDigits(digits);
        account.SetSecret(Base32);
        f.store.AddAccountAsync(account);
        const QString id = Guid::ToText(account.Id());
        const OperationLogList logs = f.logs.GetAllAsync();
        QCOMPARE(logs.size(), size_t(1));
        // The expected text is joined with + because arg() would fill the "%1" that one row has as
        // its group.
        CompareLog(logs[0], QStringLiteral("op.add_account"),
                   target.replace(QStringLiteral("{id}"), id),
                   QStringLiteral("Id=") + id + QStringLiteral("; ") + details);
    }

    void updateRewritesRowAndLogs() {
        Fixture f;
        Account account;
        account.SetName(QStringLiteral("old"));
        account.SetSecret(Base32);
        const DateTime created(DateTime::UnixEpochTicks, DateTime::Kind::Utc);
        account.SetCreatedAt(created);
        f.store.AddAccountAsync(account);
        // Kept to show later that the update replaced the stored cipher text and did not just
        // change the name.
        const QString firstStored = f.StoredSecret(account.Id());

        account.SetName(QStringLiteral("new"));
        account.SetSecret(QStringLiteral("GEZDGNBV"));
        const DateTime start = DateTime::UtcNow();
        f.store.UpdateAccountAsync(account);
        QVERIFY(account.UpdatedAt() >= start);
        // An update moves UpdatedAt forward but must leave CreatedAt alone.
        QCOMPARE(account.CreatedAt(), created);
        const AccountPtr read = f.store.GetAccountByIdAsync(account.Id());
        QCOMPARE(read->Name(), QStringLiteral("new"));
        QCOMPARE(read->Secret(), QStringLiteral("GEZDGNBV"));
        QCOMPARE(read->CreatedAt().ToUniversalTime().Ticks(), created.Ticks());
        QVERIFY(f.StoredSecret(account.Id()) != firstStored);
        QVERIFY(!f.StoredSecret(account.Id()).contains(QStringLiteral("GEZDGNBV")));

        // No such row (deleted meanwhile): nothing is written, and nothing is logged.
        Account stranger;
        stranger.SetName(QStringLiteral("stranger"));
        QVERIFY_THROWS_EXCEPTION(RecordNotFoundError, f.store.UpdateAccountAsync(stranger));
        // Reading an unknown id gives a null pointer, not an exception, and here proves that the
        // failed update did not insert the row.
        QVERIFY(!f.store.GetAccountByIdAsync(stranger.Id()));

        const OperationLogList logs = f.logs.GetAllAsync();
        QStringList operations;
        for (const OperationLog& log : logs)
            operations << log.Operation + QLatin1Char('|') + log.Target;
        // Sorting frees the check from the order in which the log is returned. Each target holds
        // the name at the time of its operation, "old" for the add and "new" for the update.
        operations.sort();
        QCOMPARE(operations, (QStringList{"op.add_account|old", "op.update_account|new"}));
    }

    void deleteLogsTheStoredRow() {
        Fixture f;
        // Planted rows leave no log entry, so the one found at the end comes from the delete. The
        // delete is given just an id, so the logged name has to be taken from the row before it is
        // removed.
        const AccountPtr planted = f.Plant(f.security.Encrypt(Base32, QStringLiteral("")), 0,
                                           QStringLiteral("stored name"));
        f.store.DeleteAccountAsync(planted->Id());
        QVERIFY(f.store.GetAllAccountsAsync().empty());
        // Gone already: nothing is deleted, and nothing is logged.
        QVERIFY_THROWS_EXCEPTION(RecordNotFoundError, f.store.DeleteAccountAsync(planted->Id()));

        const OperationLogList logs = f.logs.GetAllAsync();
        QCOMPARE(logs.size(), size_t(1));
        CompareLog(logs[0], QStringLiteral("op.delete_account"), QStringLiteral("stored name"),
                   QStringLiteral("Id=%1; Type=Totp; Digits=6; Period=30; Group=-; Favorite=False")
                       .arg(Guid::ToText(planted->Id())));
    }

    void readingRules() {
        Fixture f;
        // Has to come before the read, since "m" is the session password that rows are opened with
        // and moved to.
        f.security.SetMasterPasswordAsync(QStringLiteral("m"));
        const QString underEmpty = f.security.Encrypt(Base32, QStringLiteral(""));
        const QString underOther = f.security.Encrypt(Base32, QStringLiteral("x"));
        const QString fiveFields = f.security.Encrypt(Base32, QStringLiteral("m")) + ":x";
        // stored secret, what it reads as, whether the read moves it to the session password
        const std::tuple<QString, QString, bool> rows[] = {
            {f.security.Encrypt(QStringLiteral("AAAA"), QStringLiteral("m")), "AAAA", false},
            {underEmpty, Base32, true},
            {QStringLiteral("GEZDGNBV"), "GEZDGNBV", false},
            {QStringLiteral(""), "", false},
            {QStringLiteral(" \t "), "", false},
            {underOther, "", false},
            {WithShortNonce(underEmpty), "", false},
            {QStringLiteral("a:b:c:d"), "", false},
            {fiveFields, fiveFields, false},
            {f.security.Encrypt(QStringLiteral("Grüße"), QStringLiteral("")), "Grüße", true},
        };
        // The index serves as sort order, so the list read back lines up with the table and can be
        // compared by position.
        std::vector<AccountPtr> planted;
        for (const auto& [stored, plain, moves] : rows)
            planted.push_back(f.Plant(stored, int(planted.size())));

        const DateTime start = DateTime::UtcNow();
        const AccountList read = f.store.GetAllAccountsAsync();
        QCOMPARE(read.size(), std::size(rows));
        for (size_t i = 0; i < read.size(); ++i) {
            const auto& [stored, plain, moves] = rows[i];
            QCOMPARE(read[i]->Id(), planted[i]->Id());
            // Needed beside the comparison below, because QString treats a null and an empty
            // string as equal.
            QVERIFY(!read[i]->Secret().isNull());
            QCOMPARE(read[i]->Secret(), plain);
            const QString now = f.StoredSecret(read[i]->Id());
            if (moves) {
                QCOMPARE(f.security.Decrypt(now, QStringLiteral("m")), plain);
                QVERIFY(read[i]->UpdatedAt() >= start);
                // The object returned must carry the same UpdatedAt as the rewritten row, or the
                // caller would work with an outdated time.
                QCOMPARE(
                    f.accounts.GetByIdAsync(read[i]->Id())->UpdatedAt().ToUniversalTime().Ticks(),
                    read[i]->UpdatedAt().ToUniversalTime().Ticks());
            } else {
                // An unmoved row must keep its exact stored text and its time, including the rows
                // that read as empty.
                QCOMPARE(now, stored);
                QCOMPARE(read[i]->UpdatedAt().ToUniversalTime().Ticks(),
                         planted[i]->UpdatedAt().ToUniversalTime().Ticks());
            }
        }
        // Moving a secret to the session password is not a user action, so it leaves no log entry.
        QVERIFY(f.logs.GetAllAsync().empty());

        // Moved rows now open directly: a second read writes nothing and reads the same.
        const QStringList before = f.Snapshot();
        const AccountList again = f.store.GetAllAccountsAsync();
        QCOMPARE(f.Snapshot(), before);
        for (size_t i = 0; i < again.size(); ++i)
            QCOMPARE(again[i]->Secret(), read[i]->Secret());
    }

    // Reading a single account follows the same rule as reading the list: the secret is returned
    // and its row is rewritten under the session password.
    void readOneAccount() {
        Fixture f;
        f.security.SetMasterPasswordAsync(QStringLiteral("m"));
        const AccountPtr planted = f.Plant(f.security.Encrypt(Base32, QStringLiteral("")));
        QCOMPARE(f.store.GetAccountByIdAsync(planted->Id())->Secret(), Base32);
        QCOMPARE(f.security.Decrypt(f.StoredSecret(planted->Id()), QStringLiteral("m")), Base32);
        QVERIFY(!f.store.GetAccountByIdAsync(Guid::NewGuid()));
    }

    // Without a master password set, a secret that does not open reads as empty, and that empty
    // value must not be written over the stored text.
    void emptySessionDoesNotRewrite() {
        Fixture f;
        const QString underOther = f.security.Encrypt(Base32, QStringLiteral("x"));
        const AccountPtr planted = f.Plant(underOther);
        QCOMPARE(f.store.GetAccountByIdAsync(planted->Id())->Secret(), QStringLiteral(""));
        QCOMPARE(f.StoredSecret(planted->Id()), underOther);
    }

    void failedMoveReadsEmpty() {
        Fixture f;
        f.security.SetMasterPasswordAsync(QStringLiteral("m"));
        const QString underEmpty = f.security.Encrypt(Base32, QStringLiteral(""));
        const AccountPtr planted = f.Plant(underEmpty);
        // Installed after planting; from here on the read can still open the secret but cannot
        // save it under "m".
        RawSql::Execute(f.context, RefuseUpdates);
        const AccountList read = f.store.GetAllAccountsAsync();
        QCOMPARE(read.size(), size_t(1));
        // The secret did open, yet it is reported as empty because its move could not be saved.
        // The read itself does not throw, so one bad row does not block the whole list.
        QCOMPARE(read[0]->Secret(), QStringLiteral(""));
        QCOMPARE(read[0]->UpdatedAt().ToUniversalTime().Ticks(),
                 planted->UpdatedAt().ToUniversalTime().Ticks());
        QCOMPARE(f.StoredSecret(planted->Id()), underEmpty);
    }

    // "kept" tells whether saving an empty secret must leave the stored text alone, which holds
    // for the kinds that cannot be opened.
    void savingKeepsUnreadableSecret_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kept");
        QTest::newRow("other password") << "other password" << true;
        QTest::newRow("short nonce") << "short nonce" << true;
        QTest::newRow("not Base64") << "not Base64" << true;
        QTest::newRow("readable") << "readable" << false;
        QTest::newRow("plain") << "plain" << false;
    }
    void savingKeepsUnreadableSecret() {
        QFETCH(QString, kind);
        QFETCH(bool, kept);
        Fixture f;
        const QString underEmpty = f.security.Encrypt(Base32, QStringLiteral(""));
        const QString stored = kind == "other password" ? f.security.Encrypt(Base32, "x")
                               : kind == "short nonce"  ? WithShortNonce(underEmpty)
                               : kind == "not Base64"   ? QStringLiteral("a:b:c:d")
                               : kind == "readable"     ? underEmpty
                                                        : Base32;
        f.Plant(stored);
        const AccountPtr read = f.store.GetAllAccountsAsync().front();
        // For unreadable kinds the read already gave an empty secret, so both cases reach the
        // service looking alike. It can tell them apart only by checking whether the stored secret
        // opens.
        read->SetSecret(QStringLiteral(""));
        read->SetName(QStringLiteral("renamed"));
        f.store.UpdateAccountAsync(*read);

        // Read through the repository, so the secret is the stored text and not a decrypted one.
        const AccountPtr row = f.accounts.GetByIdAsync(read->Id());
        QCOMPARE(row->Name(), QStringLiteral("renamed"));
        if (kept) {
            QCOMPARE(row->Secret(), stored);
        } else {
            // A secret the user could see and cleared is stored cleared, still encrypted.
            QCOMPARE(row->Secret().count(QLatin1Char(':')), 3);
            QCOMPARE(f.security.Decrypt(row->Secret(), QStringLiteral("")), QStringLiteral(""));
        }
        // Counts the update alone; planting and reading add no entries.
        QCOMPARE(f.logs.GetCountAsync(), 1);
    }

    void rotationTriesEachPassword() {
        Fixture f;
        // Three passwords are in play: "m" for the session, "o" passed as the old one and "n" as
        // the new one. Rows under "x" match none of them.
        f.security.SetMasterPasswordAsync(QStringLiteral("m"));
        const QString underOld = f.security.Encrypt(QStringLiteral("AAAA"), QStringLiteral("o"));
        const QString underSession =
            f.security.Encrypt(QStringLiteral("BBBB"), QStringLiteral("m"));
        const QString underEmpty = f.security.Encrypt(QStringLiteral("CCCC"), QStringLiteral(""));
        const QString unopenable = f.security.Encrypt(QStringLiteral("DDDD"), QStringLiteral("x"));
        const QString shortNonce = WithShortNonce(underEmpty);
        // The first four can be read and must end up under "n", including the plain "EEEE", which
        // becomes encrypted. The last three must stay untouched, but the blank one is not counted
        // as unopenable.
        const AccountPtr rows[] = {
            f.Plant(underOld, 0),
            f.Plant(underSession, 1),
            f.Plant(underEmpty, 2),
            f.Plant(QStringLiteral("EEEE"), 3),
            f.Plant(QStringLiteral(" "), 4),
            f.Plant(unopenable, 5),
            f.Plant(shortNonce, 6),
        };
        const DateTime start = DateTime::UtcNow();
        // The two secrets no password opens are reported, for the caller to tell the user.
        QCOMPARE(f.store.RotateAccountSecretsAsync(QStringLiteral("o"), QStringLiteral("n")), 2);

        const QString expected[] = {"AAAA", "BBBB", "CCCC", "EEEE"};
        for (int i = 0; i < 4; ++i) {
            const AccountPtr row = f.accounts.GetByIdAsync(rows[i]->Id());
            QCOMPARE(f.security.Decrypt(row->Secret(), QStringLiteral("n")), expected[i]);
            QVERIFY(row->UpdatedAt().ToUniversalTime() >= start);
        }
        // Blank and unopenable secrets stay exactly as they were.
        for (int i = 4; i < 7; ++i) {
            const AccountPtr row = f.accounts.GetByIdAsync(rows[i]->Id());
            QCOMPARE(row->Secret(), rows[i]->Secret());
            QCOMPARE(row->UpdatedAt().ToUniversalTime().Ticks(),
                     rows[i]->UpdatedAt().ToUniversalTime().Ticks());
        }
        // A rotation is logged once as a settings change, not once per account.
        const OperationLogList logs = f.logs.GetAllAsync();
        QCOMPARE(logs.size(), size_t(1));
        CompareLog(logs[0], QStringLiteral("op.update_settings"), QStringLiteral("Security"),
                   QStringLiteral("RotateAccountSecrets"));
    }

    // A null and an empty new password have to behave alike, so both rows run through the same
    // checks.
    void rotationToNoPassword_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
    }
    void rotationToNoPassword() {
        QFETCH(QString, newPassword);
        Fixture f;
        const AccountPtr planted = f.Plant(f.security.Encrypt(Base32, QStringLiteral("o")));
        // Zero means that every secret could be opened, so there is nothing to report to the user.
        QCOMPARE(f.store.RotateAccountSecretsAsync(QStringLiteral("o"), newPassword), 0);
        QCOMPARE(f.security.Decrypt(f.StoredSecret(planted->Id()), QStringLiteral("")), Base32);
    }

    void rotationIsAllOrNothing() {
        Fixture f;
        f.Plant(f.security.Encrypt(QStringLiteral("AAAA"), QStringLiteral("")), 0,
                QStringLiteral("a"));
        f.Plant(f.security.Encrypt(QStringLiteral("BBBB"), QStringLiteral("")), 1,
                QStringLiteral("b"));
        // Refuses just row "b", which sorts after "a". A rotation that has already rewritten "a"
        // when "b" fails must undo that change, or the accounts would be split between two
        // passwords.
        RawSql::Execute(
            f.context, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Accounts "
                                      "WHEN OLD.Name = 'b' BEGIN SELECT RAISE(ABORT, 'no'); END;"));
        const QStringList before = f.Snapshot();
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.store.RotateAccountSecretsAsync(
                                                  QStringLiteral(""), QStringLiteral("n")));
        // The snapshot includes log ids, so this also shows that a failed rotation is not logged.
        QCOMPARE(f.Snapshot(), before);
    }

    void accountServicePassesFailuresThrough() {
        Fixture f(false);
        // The service sits on the same store, so its calls meet the same lock, the same rows and
        // the same errors.
        AccountService service(f.store);
        try {
            service.GetAllAccountsAsync();
            QFAIL("read while locked");
        } catch (const InvalidOperationError& e) {
            QCOMPARE(e.what(), "Locked");
        }
        // Unlocks the store that was built locked, so the calls that follow get through.
        f.security.UnlockOnStartupAsync();
        Account account;
        account.SetSecret(Base32);
        service.AddAccountAsync(account);
        QCOMPARE(service.GetAccountByIdAsync(account.Id())->Secret(), Base32);
        account.SetName(QStringLiteral("renamed"));
        service.UpdateAccountAsync(account);
        QCOMPARE(service.GetAllAccountsAsync().front()->Name(), QStringLiteral("renamed"));
        service.DeleteAccountAsync(account.Id());
        QVERIFY(service.GetAllAccountsAsync().empty());
        // Causes a genuine database error. It must reach the caller as it is, since an empty list
        // would look like a user without accounts.
        RawSql::Execute(f.context, QStringLiteral("DROP TABLE Accounts"));
        QVERIFY_THROWS_EXCEPTION(SqliteError, service.GetAllAccountsAsync());
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(StorageServiceTest)
#include "tst_storageservice.moc"
