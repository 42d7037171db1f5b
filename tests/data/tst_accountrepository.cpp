/*
 * Checks how account records travel between Account objects and the Accounts table of an SQLite
 * database kept in a temporary data folder. Most tests build a Fixture, write through the
 * repository and then look at the result from two sides: raw SQL shows what was stored, and the
 * repository's own reads show how it is mapped back. Raw updates also plant values that the
 * repository itself would not write, to show which are tolerated and which make a read fail.
 * Despite their Async names, the calls have finished when they return, so a result or an exception
 * is checked on the spot. The tables exist only after InitializeAsync.
 */
#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/RecordNotFoundError.h"
#include "data/ServiceProviderRepository.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {

// A fresh database per test. `lax` first creates an Accounts table without NOT NULL
// constraints, as another program might have, so rows the repository must refuse can exist.
struct Fixture {
    // The lax table has to be created before InitializeAsync runs, and the tests that use it rely
    // on initialisation leaving an existing Accounts table as it is. With the standard table their
    // NULL values could not be planted.
    explicit Fixture(bool lax = false) {
        if (lax)
            RawSql::Execute(context,
                            QStringLiteral("CREATE TABLE Accounts (Id TEXT PRIMARY KEY, Name TEXT, "
                                           "Issuer TEXT, Secret TEXT, Type TEXT, Digits INTEGER, "
                                           "Period INTEGER, Counter INTEGER, SortOrder INTEGER, "
                                           "CreatedAt TEXT, UpdatedAt TEXT, GroupName TEXT, Icon "
                                           "TEXT, IsFavorite INTEGER)"));
        context.InitializeAsync();
    }
    // The column text is pasted into the SELECT, so it may be any SQL expression, such as
    // quote(Issuer) or typeof(IsFavorite) || IsFavorite. No WHERE picks a row, so the answer is
    // only clear while the table holds a single account.
    QString Raw(const QString& column) const {
        return RawSql::Value(context, QStringLiteral("SELECT %1 FROM Accounts").arg(column));
    }
    // Changes every row, so tests with several accounts need their own UPDATE with a WHERE. The
    // value is SQL source, not plain text: a string brings its own quotes, as in 'hotp', while 2
    // or NULL stands bare.
    void SetRaw(const QString& column, const QString& sqlValue) const {
        RawSql::Execute(context,
                        QStringLiteral("UPDATE Accounts SET %1 = %2").arg(column, sqlValue));
    }

    // Members are built in this order and destroyed in reverse: the temporary folder is there
    // before the database context and outlives it, and the repository is given a context that
    // already exists.
    TempDataHome home;
    DatabaseContext context;
    AccountRepository repository{context};
};

// 2023-11-14 22:13:20 UTC plus `extraTicks`.
DateTime UtcAt(int64_t extraTicks) {
    // A tick is 100 ns, the seventh decimal of a second, so 1234567 extra ticks become the
    // fraction .1234567 in the stored text. The product is about 1.7e16 and needs 64-bit
    // arithmetic.
    return {DateTime::UnixEpochTicks + 1'700'000'000LL * DateTime::TicksPerSecond + extraTicks,
            DateTime::Kind::Utc};
}

// Keeps the order of the list, so comparing the result checks sorting and row count together.
QStringList Names(const AccountList& accounts) {
    QStringList names;
    for (const AccountPtr& account : accounts)
        names.append(account->Name());
    return names;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs before its namesake and
// fills a table, and the namesake then runs once for each row, fetching the columns by name with
// QFETCH.
class AccountRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    // Asking for an unknown Id gives a null pointer rather than an error, and deleting everything
    // from an empty table must not throw. That differs from DeleteAsync for a single Id, which
    // throws when no row matches.
    void emptyTable() {
        Fixture f;
        QVERIFY(f.repository.GetAllAsync().empty());
        QCOMPARE(f.repository.GetCountAsync(), 0);
        QVERIFY(!f.repository.GetByIdAsync(Guid::NewGuid()));
        f.repository.DeleteAllAsync();
    }

    // Gives each field a value that can be told apart from the others, so that swapped columns
    // show up. The stored text is checked before the read, because a write and a read that were
    // wrong in the same way would cancel out.
    void roundTripKeepsEveryField() {
        Fixture f;
        Account full;
        full.SetName(QStringLiteral("alice@example.com"));
        full.SetIssuer(QStringLiteral("Example"));
        full.SetSecret(QStringLiteral("v1:ciphertext"));
        full.SetType(OtpType::Hotp);
        full.SetDigits(8);
        full.SetPeriod(60);
        // The largest and smallest 32-bit values must survive unchanged. One step beyond them
        // makes a read fail, as the rows of unmappableRowFailsRead_data show.
        full.SetCounter(std::numeric_limits<int>::max());
        full.SetSortOrder(std::numeric_limits<int>::min());
        full.SetCreatedAt(UtcAt(1234567));
        full.SetUpdatedAt(UtcAt(7654321));
        full.SetGroup(QStringLiteral("Work"));
        full.SetIcon(QStringLiteral("<svg/>"));
        full.SetIsFavorite(true);
        f.repository.AddAsync(full);

        // Only the expected side is lowered, so the column itself must hold lower-case text.
        // Lookups by Id depend on that form, as otherGuidNotations shows.
        QCOMPARE(f.Raw(QStringLiteral("Id")), Guid::ToText(full.Id()).toLower());
        QCOMPARE(f.Raw(QStringLiteral("Type")), QStringLiteral("HOTP"));
        QCOMPARE(f.Raw(QStringLiteral("CreatedAt")),
                 QStringLiteral("2023-11-14T22:13:20.1234567Z"));
        // Joins the storage class and the value into one string: "integer" and "1" give
        // "integer1". A flag stored as the text '1' would give "text1" and fail.
        QCOMPARE(f.Raw(QStringLiteral("typeof(IsFavorite) || IsFavorite")),
                 QStringLiteral("integer1"));

        const AccountPtr read = f.repository.GetByIdAsync(full.Id());
        QVERIFY(read);
        QCOMPARE(read->Id(), full.Id());
        QCOMPARE(read->Name(), full.Name());
        QCOMPARE(read->Issuer(), full.Issuer());
        QCOMPARE(read->Secret(), full.Secret());
        QCOMPARE(read->Type(), OtpType::Hotp);
        QCOMPARE(read->Digits(), 8);
        QCOMPARE(read->Period(), 60);
        QCOMPARE(read->Counter(), std::numeric_limits<int>::max());
        QCOMPARE(read->SortOrder(), std::numeric_limits<int>::min());
        // Times come back as the same instant in local time.
        QCOMPARE(read->CreatedAt().ToUniversalTime().Ticks(), full.CreatedAt().Ticks());
        QCOMPARE(read->UpdatedAt().ToUniversalTime().Ticks(), full.UpdatedAt().Ticks());
        QCOMPARE(read->CreatedAt().GetKind(), DateTime::Kind::Local);
        QCOMPARE(read->Group(), full.Group());
        QCOMPARE(read->Icon(), full.Icon());
        QCOMPARE(read->IsFavorite(), true);
    }

    void emptyRequiredTextsStayEmpty() {
        Fixture f;
        Account account; // Name and Secret are empty, not null
        f.repository.AddAsync(account);
        const AccountPtr read = f.repository.GetAllAsync().at(0);
        // isEmpty() is also true for a null QString, so isNull() has to be checked separately to
        // tell the two apart.
        QVERIFY(!read->Name().isNull());
        QVERIFY(read->Name().isEmpty());
        QVERIFY(!read->Secret().isNull());
        QCOMPARE(read->Type(), OtpType::Totp);
        QCOMPARE(read->IsFavorite(), false);
    }

    void orderBySortOrderThenRawName() {
        Fixture f;
        // Sort order decides first: "Z" has 0 and leads, the "a" with 2 comes last. The five rows
        // with 1 follow their UTF-8 bytes: B is 42, a is 61, b is 62 in hexadecimal, then C3 89
        // for the capital É and C3 A9 for é, where the second byte decides. A locale-aware order
        // would mix the cases and accents.
        const QList<QPair<QString, int>> rows = {
            {"b", 1}, {"B", 1}, {"a", 2}, {"Z", 0}, {"a", 1}, {"\u00e9", 1}, {"\u00c9cole", 1}};
        for (const auto& [name, sortOrder] : rows) {
            Account account;
            account.SetName(name);
            account.SetSortOrder(sortOrder);
            f.repository.AddAsync(account);
        }
        // Upper case before lower case, and non-ASCII (larger UTF-8 bytes) last.
        QCOMPARE(Names(f.repository.GetAllAsync()),
                 (QStringList{"Z", "B", "a", "b", "\u00c9cole", "\u00e9", "a"}));
        // The name "a" occurs twice and both rows count, since names need not be unique.
        QCOMPARE(f.repository.GetCountAsync(), 7);
    }

    // The list read without secrets is the full read in every other column and in order.
    void readWithoutSecretsKeepsAllButTheSecret() {
        Fixture f;
        // Inserted as b, a, z but expected as z, a, b: z has the lower sort order, and a and b tie
        // on 1 and fall back to the name.
        const QList<QPair<QString, int>> rows = {{"b", 1}, {"a", 1}, {"z", 0}};
        for (const auto& [name, sortOrder] : rows) {
            Account account;
            account.SetName(name);
            account.SetIssuer(name.toUpper());
            account.SetSecret(QStringLiteral("salt:nonce:cipher:tag"));
            account.SetSortOrder(sortOrder);
            // One account has no group while the others do, so the comparison of null groups below
            // sees both cases.
            account.SetGroup(name == u"z" ? QString() : QStringLiteral("Work"));
            account.SetIsFavorite(name == u"a");
            f.repository.AddAsync(account);
        }
        const AccountList full = f.repository.GetAllAsync();
        const AccountList listed = f.repository.GetAllWithoutSecretsAsync();
        QCOMPARE(Names(listed), (QStringList{"z", "a", "b"}));
        for (size_t i = 0; i < full.size(); ++i) {
            QCOMPARE(listed[i]->Id(), full[i]->Id());
            QCOMPARE(listed[i]->Issuer(), full[i]->Issuer());
            QCOMPARE(listed[i]->Group(), full[i]->Group());
            // QString's == treats null and empty as equal, so the line above would not notice a
            // null group that came back empty.
            QCOMPARE(listed[i]->Group().isNull(), full[i]->Group().isNull());
            QCOMPARE(listed[i]->IsFavorite(), full[i]->IsFavorite());
            QCOMPARE(listed[i]->SortOrder(), full[i]->SortOrder());
            QCOMPARE(listed[i]->UpdatedAt(), full[i]->UpdatedAt());
            // Shows that the secrets are really stored, so the empty ones in the list come from
            // the reduced read and not from the test data.
            QCOMPARE(full[i]->Secret(), QStringLiteral("salt:nonce:cipher:tag"));
            // The omitted secret must be empty, not null, the same form in which an empty secret
            // is read from the table.
            QVERIFY(!listed[i]->Secret().isNull());
            QVERIFY(listed[i]->Secret().isEmpty());
        }
    }

    // Blank means empty or made up of white space alone, with Unicode spaces such as the no-break
    // space and the line separator included.
    void blankOptionalTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("null") << QString() << true;
        QTest::newRow("empty") << QStringLiteral("") << true;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
        QTest::newRow("control white space") << QStringLiteral("\t\r\n\v\f") << true;
        QTest::newRow("unicode spaces") << QStringLiteral("\u00a0\u2003\u3000\u2028") << true;
        // Unicode classes U+200B as a format character, not as white space, so it counts as
        // content although it shows nothing.
        QTest::newRow("zero-width space is text") << QStringLiteral("\u200b") << false;
        // Padding around real text is kept: the blank check decides between NULL and the text but
        // does not trim what it stores.
        QTest::newRow("padded text") << QStringLiteral(" x ") << false;
    }
    void blankOptionalTexts() {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        Fixture f;
        Account account;
        account.SetIssuer(text);
        account.SetGroup(text);
        account.SetIcon(text);
        f.repository.AddAsync(account);

        // SQLite's quote() returns the bare word NULL for a null and a quoted literal for text, so
        // a stored null cannot be mistaken for an empty string. The padded row, for example, is
        // expected as ' x ' with its quotes, and the three-blank row as NULL.
        const QString stored = blank ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(text);
        QCOMPARE(f.Raw(QStringLiteral("quote(Issuer)")), stored);
        QCOMPARE(f.Raw(QStringLiteral("quote(GroupName)")), stored);
        QCOMPARE(f.Raw(QStringLiteral("quote(Icon)")), stored);

        const AccountPtr read = f.repository.GetByIdAsync(account.Id());
        // A blank issuer reads as the empty text; a blank group or icon as no text at all.
        QCOMPARE(read->Issuer().isNull(), false);
        QCOMPARE(read->Issuer(), blank ? QStringLiteral("") : text);
        QCOMPARE(read->Group().isNull(), blank);
        QCOMPARE(read->Icon().isNull(), blank);
        if (!blank) {
            QCOMPARE(read->Group(), text);
            QCOMPARE(read->Icon(), text);
        }
    }

    void typeWritten_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("totp") << int(OtpType::Totp) << "TOTP";
        QTest::newRow("hotp") << int(OtpType::Hotp) << "HOTP";
        // The number is cast to OtpType in the test, giving a value outside the two named ones.
        // Writing it must fall back to TOTP instead of failing or storing the number.
        QTest::newRow("unknown value") << 7 << "TOTP";
    }
    void typeWritten() {
        QFETCH(int, type);
        QFETCH(QString, text);
        Fixture f;
        Account account;
        account.SetType(OtpType(type));
        f.repository.AddAsync(account);
        QCOMPARE(f.Raw(QStringLiteral("Type")), text);
    }

    // Each row overwrites one column of a default account, so the other column keeps its default:
    // TOTP where the favourite flag is changed, and no favourite where the type is changed.
    void storedValuesRead_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("sqlValue");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("favorite");
        const int hotp = int(OtpType::Hotp), totp = int(OtpType::Totp);
        QTest::newRow("HOTP") << "Type"
                              << "'HOTP'" << hotp << false;
        QTest::newRow("hotp") << "Type"
                              << "'hotp'" << hotp << false;
        QTest::newRow("HoTp") << "Type"
                              << "'HoTp'" << hotp << false;
        // Case is ignored when the type is read but blanks are not trimmed, so ' HOTP ' matches
        // nothing and becomes TOTP like any other unknown text.
        QTest::newRow("HOTP with blanks") << "Type"
                                          << "' HOTP '" << totp << false;
        QTest::newRow("other type text") << "Type"
                                         << "'SteamGuard'" << totp << false;
        QTest::newRow("empty type") << "Type"
                                    << "''" << totp << false;
        QTest::newRow("favorite 1") << "IsFavorite"
                                    << "1" << totp << true;
        // Only 1 means favourite. Other numbers within 32 bits, such as 2 and -1, read as false
        // without an error, unlike the out-of-range and NULL values in
        // unmappableRowFailsRead_data.
        QTest::newRow("favorite 2") << "IsFavorite"
                                    << "2" << totp << false;
        QTest::newRow("favorite -1") << "IsFavorite"
                                     << "-1" << totp << false;
        QTest::newRow("favorite text 1") << "IsFavorite"
                                         << "'1'" << totp << true;
    }
    void storedValuesRead() {
        QFETCH(QString, column);
        QFETCH(QString, sqlValue);
        QFETCH(int, type);
        QFETCH(bool, favorite);
        Fixture f;
        Account account;
        f.repository.AddAsync(account);
        f.SetRaw(column, sqlValue);
        const AccountPtr read = f.repository.GetAllAsync().at(0);
        QCOMPARE(int(read->Type()), type);
        QCOMPARE(read->IsFavorite(), favorite);
    }

    void unmappableRowFailsRead_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("sqlValue");
        // A 32-bit int ends at 2147483647, so this is the first value that does not fit. The next
        // row is the first one below -2147483648.
        QTest::newRow("Counter above 32 bits") << "Counter"
                                               << "2147483648";
        QTest::newRow("Counter below 32 bits") << "Counter"
                                               << "-2147483649";
        QTest::newRow("Digits far out of range") << "Digits"
                                                 << "9999999999";
        // Truncation would turn this into 1 (a favourite).
        QTest::newRow("IsFavorite 2^32 + 1") << "IsFavorite"
                                             << "4294967297";
        QTest::newRow("SortOrder above 32 bits") << "SortOrder"
                                                 << "2147483648";
        QTest::newRow("CreatedAt unreadable") << "CreatedAt"
                                              << "'yesterday'";
        QTest::newRow("UpdatedAt invalid month") << "UpdatedAt"
                                                 << "'2024-13-01T00:00:00Z'";
        // The NULL rows from here on rely on the lax table, which the test requests with Fixture
        // f(true).
        QTest::newRow("Name NULL") << "Name"
                                   << "NULL";
        QTest::newRow("Secret NULL") << "Secret"
                                     << "NULL";
        QTest::newRow("Type NULL") << "Type"
                                   << "NULL";
        QTest::newRow("Period NULL") << "Period"
                                     << "NULL";
        QTest::newRow("IsFavorite NULL") << "IsFavorite"
                                         << "NULL";
        QTest::newRow("CreatedAt NULL") << "CreatedAt"
                                        << "NULL";
    }
    void unmappableRowFailsRead() {
        QFETCH(QString, column);
        QFETCH(QString, sqlValue);
        Fixture f(true);
        Account good, bad;
        good.SetName(QStringLiteral("good"));
        f.repository.AddAsync(good);
        f.repository.AddAsync(bad);
        // Restricted to one Id, unlike SetRaw, because the good account has to stay intact for the
        // last check.
        RawSql::Execute(f.context, QStringLiteral("UPDATE Accounts SET %1 = %2 WHERE Id = '%3'")
                                       .arg(column, sqlValue, Guid::ToText(bad.Id())));

        // One bad row fails the whole list; no partial result.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.repository.GetAllAsync());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.repository.GetAllWithoutSecretsAsync());
        // The failure must be an exception here too: a null result means that no row has this Id,
        // and a caller would take a damaged account for a deleted one.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.repository.GetByIdAsync(bad.Id()));
        // The damage stays limited to reads that touch the bad row; a lookup of its neighbour
        // still works.
        QVERIFY(f.repository.GetByIdAsync(good.Id()));
    }

    // Only the list read can reach this row, since a lookup needs a proper Guid to compare with.
    // The single account matters as well: SetRaw would give several rows the same Id.
    void idThatIsNoGuidFailsRead() {
        Fixture f;
        Account account;
        f.repository.AddAsync(account);
        f.SetRaw(QStringLiteral("Id"), QStringLiteral("'42'"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.repository.GetAllAsync());
    }

    void otherGuidNotations_data() {
        QTest::addColumn<QString>("stored");
        const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::newRow("upper case") << id.toUpper();
        QTest::newRow("braces") << "{" + id + "}";
        QTest::newRow("parentheses") << "(" + id + ")";
        // remove() changes the string in place, so it works on a copy of the constant id.
        QTest::newRow("digits only") << QString(id).remove(QLatin1Char('-'));
        QTest::newRow("surrounding blanks") << " " + id + " ";
    }
    // Reading accepts more notations than lookups do. Such a row therefore appears in the list
    // under its correct Id, yet it can be neither fetched nor deleted by that Id.
    void otherGuidNotations() {
        QFETCH(QString, stored);
        const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
        Fixture f;
        Account account;
        f.repository.AddAsync(account);
        f.SetRaw(QStringLiteral("Id"), QStringLiteral("'%1'").arg(stored));

        QCOMPARE(f.repository.GetAllAsync().at(0)->Id(), id);
        // Lookups compare the text with the lower-case hyphenated form only.
        QVERIFY(!f.repository.GetByIdAsync(id));
        QVERIFY_THROWS_EXCEPTION(RecordNotFoundError, f.repository.DeleteAsync(id));
        QCOMPARE(f.repository.GetCountAsync(), 1);
    }

    // Sets every field except the Id, creation time included, because an update writes the whole
    // record and not just what the user changed.
    void updateRewritesEveryColumn() {
        Fixture f;
        Account account, other;
        other.SetName(QStringLiteral("other"));
        f.repository.AddAsync(account);
        f.repository.AddAsync(other);

        account.SetName(QStringLiteral("renamed"));
        // Updates follow the same blank rule as inserts, so the three blanks are gone and the
        // issuer reads back as the empty text below.
        account.SetIssuer(QStringLiteral("   "));
        account.SetSecret(QStringLiteral("s2"));
        account.SetType(OtpType::Hotp);
        account.SetDigits(7);
        account.SetPeriod(45);
        account.SetCounter(9);
        account.SetSortOrder(3);
        account.SetCreatedAt(UtcAt(1));
        account.SetUpdatedAt(UtcAt(2));
        account.SetGroup(QStringLiteral("G"));
        account.SetIcon(QStringLiteral("I"));
        account.SetIsFavorite(true);
        f.repository.UpdateAsync(account);

        const AccountPtr read = f.repository.GetByIdAsync(account.Id());
        QCOMPARE(read->Name(), QStringLiteral("renamed"));
        QCOMPARE(read->Issuer(), QStringLiteral(""));
        QCOMPARE(read->Secret(), QStringLiteral("s2"));
        QCOMPARE(read->Type(), OtpType::Hotp);
        QCOMPARE(read->Digits(), 7);
        QCOMPARE(read->Period(), 45);
        QCOMPARE(read->Counter(), 9);
        QCOMPARE(read->SortOrder(), 3);
        QCOMPARE(read->CreatedAt().ToUniversalTime().Ticks(), UtcAt(1).Ticks());
        QCOMPARE(read->UpdatedAt().ToUniversalTime().Ticks(), UtcAt(2).Ticks());
        QCOMPARE(read->Group(), QStringLiteral("G"));
        QCOMPARE(read->Icon(), QStringLiteral("I"));
        QCOMPARE(read->IsFavorite(), true);
        // An update without a proper WHERE would have renamed this account as well.
        QCOMPARE(f.repository.GetByIdAsync(other.Id())->Name(), QStringLiteral("other"));
    }

    // Reads turn times into local time, so writing a read account back replaces the trailing Z
    // with an offset such as +02:00. The text in the column changes while the instant does not,
    // which means stored times cannot be compared as plain text.
    void rewritingReadAccountStoresLocalOffset() {
        Fixture f;
        Account account;
        account.SetCreatedAt(UtcAt(0));
        f.repository.AddAsync(account);
        f.repository.UpdateAsync(*f.repository.GetByIdAsync(account.Id()));

        const QString stored = f.Raw(QStringLiteral("CreatedAt"));
        QVERIFY2(QRegularExpression(QStringLiteral("[+-]\\d\\d:\\d\\d$")).match(stored).hasMatch(),
                 qPrintable(stored));
        QCOMPARE(DateTime::TryParse(stored)->ToUniversalTime().Ticks(), UtcAt(0).Ticks());
    }

    // A write meant for one record whose row is gone (deleted since it was read) writes
    // nothing and says so, for every repository of records a user edits.
    void writeOfAMissingRecordFails_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("kind");
        const std::pair<const char*, RecordNotFoundError::Kind> records[] = {
            {"account", RecordNotFoundError::Kind::Account},
            {"category", RecordNotFoundError::Kind::Category},
            {"provider", RecordNotFoundError::Kind::ServiceProvider}};
        // Three kinds of record times two operations give six rows, such as "category delete". The
        // kind travels as an int and is compared as one in the test.
        for (const auto& [record, kind] : records) {
            for (const char* operation : {"update", "delete"})
                QTest::addRow("%s %s", record, operation) << record << operation << int(kind);
        }
    }
    void writeOfAMissingRecordFails() {
        QFETCH(QString, record);
        QFETCH(QString, operation);
        QFETCH(int, kind);
        Fixture f;
        CategoryRepository categories(f.context);
        const ServiceProviderRepository providers(f.context);
        Account account;
        account.SetName(QStringLiteral("kept"));
        f.repository.AddAsync(account);
        Category category;
        category.SetName(QStringLiteral("kept"));
        categories.AddAsync(category);
        ServiceProvider provider;
        provider.SetName(QStringLiteral("kept"));
        providers.AddAsync(provider);
        // The rows named "kept" are needed in all three tables: group_concat over an empty table
        // is NULL, and || with a NULL makes the whole result NULL. The texts before and after
        // would then be equal whatever the write had done.
        const QString query =
            QStringLiteral("SELECT (SELECT group_concat(Id || Name) FROM Accounts) || "
                           "(SELECT group_concat(Id || Name) FROM Categories) || "
                           "(SELECT group_concat(Id || Name) FROM ServiceProviders)");
        const QString before = RawSql::Value(f.context, query);
        // Created after the category was added, so that only signals from the failing write are
        // counted.
        QSignalSpy categoriesChanged(&categories, &CategoryRepository::CategoriesChanged);

        // These records are never added. The test depends on default-constructed records getting
        // Ids of their own, which match none of the stored rows.
        Account strangerAccount;
        Category strangerCategory;
        ServiceProvider strangerProvider;
        const bool update = operation == u"update";
        const QUuid stranger = record == u"account"    ? strangerAccount.Id()
                               : record == u"category" ? strangerCategory.Id()
                                                       : strangerProvider.Id();
        // Catching by hand gives access to the error's kind and message, which the checks need:
        // the kind must fit the repository used and the message must contain the Id. An exception
        // of another type is not caught here and fails the test.
        try {
            if (record == u"account")
                update ? f.repository.UpdateAsync(strangerAccount)
                       : f.repository.DeleteAsync(stranger);
            else if (record == u"category")
                update ? categories.UpdateAsync(strangerCategory)
                       : categories.DeleteAsync(stranger);
            else
                update ? providers.UpdateAsync(strangerProvider) : providers.DeleteAsync(stranger);
            QFAIL("the write of a missing record succeeded");
        } catch (const RecordNotFoundError& error) {
            QCOMPARE(int(error.RecordKind()), kind);
            QVERIFY2(QString::fromUtf8(error.what()).contains(Guid::ToText(stranger)),
                     error.what());
        }
        QCOMPARE(RawSql::Value(f.context, query), before);
        // Listeners must not be told of a change when nothing was written.
        QCOMPARE(categoriesChanged.count(), 0);
    }

    void deleteRemovesOneOrAll() {
        Fixture f;
        Account a, b, c;
        f.repository.AddAsync(a);
        f.repository.AddAsync(b);
        f.repository.AddAsync(c);
        f.repository.DeleteAsync(b.Id());
        QCOMPARE(f.repository.GetCountAsync(), 2);
        QVERIFY(!f.repository.GetByIdAsync(b.Id()));
        QVERIFY(f.repository.GetByIdAsync(a.Id()));
        f.repository.DeleteAllAsync();
        QCOMPARE(f.repository.GetCountAsync(), 0);
    }

    void refusedWritesStoreNothing() {
        Fixture f;
        Account account;
        account.SetName(QStringLiteral("first"));
        f.repository.AddAsync(account);

        // The Id is the primary key, so adding the same account again is refused rather than
        // treated as an update.
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.AddAsync(account)); // same Id
        // A null QString is written as SQL NULL, which the table refuses for a name. An empty
        // string is accepted, as emptyRequiredTextsStayEmpty shows.
        Account nullName;
        nullName.SetName(QString());
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.AddAsync(nullName));
        QCOMPARE(f.repository.GetCountAsync(), 1);

        // The new name is valid and only the secret is null. Because the columns are written
        // together, the refusal must undo the rename too, so the stored name is still "first".
        account.SetName(QStringLiteral("second"));
        account.SetSecret(QString());
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.UpdateAsync(account));
        QCOMPARE(f.repository.GetByIdAsync(account.Id())->Name(), QStringLiteral("first"));
    }

    // Sets up its own context instead of using Fixture, whose constructor would call
    // InitializeAsync. Reads must report the absent table as an error and neither create it nor
    // pretend that there are no accounts.
    void noTableBeforeInitialize() {
        TempDataHome home;
        const DatabaseContext context;
        const AccountRepository repository(context);
        QVERIFY_THROWS_EXCEPTION(SqliteError, repository.GetAllAsync());
        QVERIFY_THROWS_EXCEPTION(SqliteError, repository.GetCountAsync());
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(AccountRepositoryTest)
#include "tst_accountrepository.moc"
