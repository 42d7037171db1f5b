/*
 * Checks how service providers are seeded, refreshed, listed, changed and deleted, by driving the
 * repository against a real SQLite database and comparing the outcome with the raw table. Each
 * test builds its own Database, so no rows carry over between tests. Execute plants the rows or
 * triggers a case needs, the repository then acts on them, and the query helpers read the result
 * back through fresh connections. Calling InitializeBuiltInProvidersAsync again on the same
 * database stands for the next program start.
 */
#include "data/BuiltInServiceProviders.h"
#include "data/DatabaseContext.h"
#include "data/ServiceProviderRepository.h"
#include "support/TempDataHome.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <chrono>
#include <future>
#include <memory>

namespace {

// A fresh database with its schema, in a temporary data folder.
struct Database {
    // Members are built in this order and destroyed in reverse, so the temporary folder is there
    // before the context and outlives it, and the repository goes before the context it was given.
    TempDataHome home;
    DatabaseContext context;
    ServiceProviderRepository repository{context};

    Database() { context.InitializeAsync(); }

    void Execute(const QString& sql) const {
        SqliteConnection connection = context.CreateConnection();
        connection.Execute(sql);
    }

    // Every column of every provider row as text, in insertion order.
    QStringList Rows() const {
        // A separate connection sees only what has been committed. Tests pick the joined columns
        // by position: 0 is the id, 6 the creation time.
        SqliteConnection connection = context.CreateConnection();
        // IFNULL gives a database null a visible text, so a null description prints as <null>
        // while an empty one leaves nothing between its two bars.
        SqliteStatement select = connection.Prepare(QStringLiteral(
            "SELECT Id, Name, IFNULL(IconPath, '<null>'), IFNULL(IconColor, '<null>'), "
            "IFNULL(Description, '<null>'), SortOrder, CreatedAt, IsBuiltIn "
            "FROM ServiceProviders ORDER BY rowid"));
        QStringList rows;
        while (select.Step()) {
            QStringList columns;
            for (int i = 0; i < 8; ++i)
                columns << select.Text(i);
            rows << columns.join(QLatin1Char('|'));
        }
        return rows;
    }

    // First column of the first result row, or a null string when the query gives no row. Version
    // depends on that to tell a missing row from an empty value.
    QString Scalar(const QString& sql) const {
        SqliteConnection connection = context.CreateConnection();
        SqliteStatement select = connection.Prepare(sql);
        return select.Step() ? select.Text(0) : QString();
    }

    int BuiltInCount() const {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM ServiceProviders WHERE IsBuiltIn = 1"))
            .toInt();
    }

    QString Version() const {
        return Scalar(
            QStringLiteral("SELECT Value FROM Settings WHERE Key = 'BuiltInProviders.Version'"));
    }

    // Joins icon and colour with a blank, the form CatalogueIcon returns too, so the two compare
    // directly. The flag is part of the lookup because a user row may share its name with a
    // built-in one.
    QString IconOf(const QString& name, int isBuiltIn) const {
        return Scalar(QStringLiteral("SELECT IconPath || ' ' || IconColor FROM ServiceProviders "
                                     "WHERE Name = '%1' AND IsBuiltIn = %2")
                          .arg(name)
                          .arg(isBuiltIn));
    }
};

// Expected icons are looked up in the catalogue itself, so they follow it when it changes. An
// unknown name gives a null string.
QString CatalogueIcon(const QString& name) {
    for (const auto& entry : BuiltInServiceProviders::All())
        if (entry.Name == name)
            return entry.SvgContent + QLatin1Char(' ') + entry.Color;
    return {};
}

// Leaves the id to the ServiceProvider itself. Tests that add several of these count on the ids
// being different, since a second row with the same id is refused.
ServiceProviderPtr Provider(const QString& name, int sortOrder) {
    auto provider = std::make_shared<ServiceProvider>();
    provider->SetName(name);
    provider->SetSortOrder(sortOrder);
    return provider;
}

QStringList Names(const ServiceProviderList& providers) {
    QStringList names;
    for (const auto& provider : providers)
        names << provider->Name();
    return names;
}

} // namespace

class ServiceProviderRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartSeedsTheCatalogueOnce() {
        Database db;
        db.repository.InitializeBuiltInProvidersAsync();

        const ServiceProviderList providers = db.repository.GetAllAsync();
        const auto& all = BuiltInServiceProviders::All();
        QCOMPARE(providers.size(), all.size());
        QSet<QUuid> ids;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const ServiceProvider& p = *providers[i];
            QCOMPARE(p.Name(), all[i].Name);
            // Seeding numbers the rows by catalogue position, so listing by sort order returns
            // them in catalogue order and index i fits both lists.
            QCOMPARE(p.SortOrder(), int(i));
            QVERIFY(p.IsBuiltIn());
            QCOMPARE(p.IconPath(), all[i].SvgContent);
            QCOMPARE(p.IconColor(), all[i].Color);
            QVERIFY(p.Description().isNull());
            ids.insert(p.Id());
        }
        // A set drops duplicates, so equal sizes mean that every row got an id of its own.
        QCOMPARE(std::size_t(ids.size()), all.size());

        static const QRegularExpression storedId(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        // Times are stored with exactly seven fractional digits and a Z for UTC, for example
        // 2024-03-01T08:00:00.0000000Z.
        static const QRegularExpression utcTime(
            QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z$)"));
        for (const QString& row : db.Rows()) {
            const QStringList columns = row.split(QLatin1Char('|'));
            QVERIFY2(storedId.match(columns[0]).hasMatch(), qPrintable(columns[0]));
            QVERIFY2(utcTime.match(columns[6]).hasMatch(), qPrintable(columns[6]));
        }
        QCOMPARE(db.Version(), QStringLiteral("1"));

        // Whole rows are compared, ids and creation times included, so deleting the catalogue and
        // inserting it again would also be noticed.
        const QStringList before = db.Rows();
        db.repository.InitializeBuiltInProvidersAsync();
        QCOMPARE(db.Rows(), before);
        QCOMPARE(db.Version(), QStringLiteral("1"));
    }

    void refreshDependsOnTheRecordedVersion_data() {
        QTest::addColumn<QString>("version"); // null: no version row
        QTest::addColumn<bool>("refreshed");

        // A null string makes the test skip the version INSERT, unlike "" further down, which
        // stores a row with an empty value.
        QTest::newRow("no version row") << QString() << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("negative") << "-1" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("not a number") << "one" << true;
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1 and pass for the current
        // version; it must lead to a refresh instead.
        QTest::newRow("beyond 32 bits") << "4294967297" << true;
        QTest::newRow("current") << "1" << false;
        QTest::newRow("later, padded") << " 2 " << false;
    }

    // Only built-in rows that still carry a catalogue name are refreshed; user rows, renamed
    // rows and rows with another flag value keep their icons, and nothing is inserted.
    void refreshDependsOnTheRecordedVersion() {
        QFETCH(QString, version);
        QFETCH(bool, refreshed);

        Database db;
        db.repository.InitializeBuiltInProvidersAsync();
        // GitHub keeps its name and flag but gets another icon, Google loses its catalogue name,
        // and Apple and Wise are added with flags 0 and 2. The last statement removes the version
        // row that seeding wrote, so the one planted next does not collide with it.
        db.Execute(QStringLiteral(
            "UPDATE ServiceProviders SET IconPath = 'old', IconColor = '#111111' "
            "WHERE Name = 'GitHub';"
            "UPDATE ServiceProviders SET Name = 'Work Mail', IconPath = 'mine', "
            "IconColor = '#222222' WHERE Name = 'Google';"
            "INSERT INTO ServiceProviders (Id, Name, IconPath, IconColor, SortOrder, CreatedAt, "
            "IsBuiltIn) VALUES ('00000000-0000-0000-0000-000000000001', 'Apple', 'user', "
            "'#333333', 27, '2024-01-01T00:00:00.0000000Z', 0), "
            "('00000000-0000-0000-0000-000000000002', 'Wise', 'two', '#444444', 28, "
            "'2024-01-01T00:00:00.0000000Z', 2);"
            "DELETE FROM Settings WHERE Key = 'BuiltInProviders.Version';"));
        if (!version.isNull())
            db.Execute(QStringLiteral("INSERT INTO Settings (Key, Value) VALUES "
                                      "('BuiltInProviders.Version', '%1')")
                           .arg(version));

        db.repository.InitializeBuiltInProvidersAsync();

        QCOMPARE(db.IconOf(QStringLiteral("GitHub"), 1),
                 refreshed ? CatalogueIcon(QStringLiteral("GitHub"))
                           : QStringLiteral("old #111111"));
        QCOMPARE(db.IconOf(QStringLiteral("Work Mail"), 1), QStringLiteral("mine #222222"));
        QCOMPARE(db.IconOf(QStringLiteral("Apple"), 0), QStringLiteral("user #333333"));
        QCOMPARE(db.IconOf(QStringLiteral("Wise"), 2), QStringLiteral("two #444444"));
        // 27 seeded rows plus the two planted ones. A 30th row would mean that the renamed Google
        // had been inserted again.
        QCOMPARE(db.Rows().size(), 29);
        // A refresh records version 1; otherwise the stored text stays untouched, so " 2 " keeps
        // its blanks.
        QCOMPARE(db.Version(), refreshed ? QStringLiteral("1") : version);
    }

    // Deleting every built-in provider brings the whole catalogue back at the next start;
    // deleting only some leaves them deleted. Rows flagged other than 1 are not built-in.
    void deletedBuiltInsComeBackOnlyAllTogether() {
        Database db;
        db.repository.InitializeBuiltInProvidersAsync();
        QSet<QUuid> oldIds;
        for (const auto& provider : db.repository.GetAllAsync()) {
            oldIds.insert(provider->Id());
            db.repository.DeleteAsync(provider->Id());
        }
        // Neither this user row nor the planted one with flag 2 counts as built-in, so the next
        // start still finds no built-in provider and seeds, even though the table is not empty.
        db.repository.AddAsync(*Provider(QStringLiteral("Google"), 0));
        db.Execute(QStringLiteral(
            "INSERT INTO ServiceProviders (Id, Name, SortOrder, CreatedAt, IsBuiltIn) VALUES "
            "('00000000-0000-0000-0000-000000000002', 'Steam', 1, "
            "'2024-01-01T00:00:00.0000000Z', 2)"));
        const QString userRows = db.Rows().join(QLatin1Char('\n'));

        db.repository.InitializeBuiltInProvidersAsync();
        QCOMPARE(db.BuiltInCount(), 27);
        // Rows come in insertion order, so the two planted ones are still first and the seeded
        // ones follow. Their unchanged text shows that seeding left them alone.
        QCOMPARE(db.Rows().mid(0, 2).join(QLatin1Char('\n')), userRows);
        for (const auto& provider : db.repository.GetAllAsync())
            QVERIFY(!oldIds.contains(provider->Id()));

        const ServiceProviderList providers = db.repository.GetAllAsync();
        db.repository.DeleteAsync(providers.front()->Id());
        // The last provider in the list has sort order 26, above the planted 0 and 1, so at least
        // one built-in row goes while others stay.
        db.repository.DeleteAsync(providers.back()->Id());
        const QStringList before = db.Rows();
        db.repository.InitializeBuiltInProvidersAsync();
        QCOMPARE(db.Rows(), before);
    }

    void interruptedFirstStartSeedsAgain_data() {
        QTest::addColumn<QString>("trigger");
        // ABORT undoes just the failing statement and leaves earlier ones of the transaction in
        // place. The empty table expected afterwards therefore needs the seeding to roll back as a
        // whole.
        QTest::newRow("an insert fails") << QStringLiteral(
            "CREATE TRIGGER Interrupt BEFORE INSERT ON ServiceProviders WHEN NEW.Name = 'Huawei' "
            "BEGIN SELECT RAISE(ABORT, 'interrupted'); END");
        // Here the provider inserts are let through and just the version row is refused, so rows
        // and version must succeed or fail together.
        QTest::newRow("the version write fails")
            << QStringLiteral("CREATE TRIGGER Interrupt BEFORE INSERT ON Settings "
                              "WHEN NEW.Key = 'BuiltInProviders.Version' "
                              "BEGIN SELECT RAISE(ABORT, 'interrupted'); END");
    }

    // A first seeding that fails part-way leaves nothing behind, so the next start inserts the
    // whole catalogue instead of only refreshing the rows that made it.
    void interruptedFirstStartSeedsAgain() {
        QFETCH(QString, trigger);
        Database db;
        db.Execute(trigger);

        QVERIFY_THROWS_EXCEPTION(SqliteError, db.repository.InitializeBuiltInProvidersAsync());
        QCOMPARE(db.Rows().size(), 0);
        QVERIFY(db.Version().isNull());

        db.Execute(QStringLiteral("DROP TRIGGER Interrupt"));
        db.repository.InitializeBuiltInProvidersAsync();
        QCOMPARE(db.BuiltInCount(), 27);
        QCOMPARE(db.Version(), QStringLiteral("1"));
    }

    // Two first starts at once: the second waits for the first one's seeding and then finds
    // its rows, instead of finding none as the first was still writing and seeding again.
    void concurrentFirstStartsSeedOnce() {
        Database db;
        SqliteConnection other = db.context.CreateConnection();
        // BEGIN IMMEDIATE takes the write lock at once. The rows inserted next stay invisible to
        // other connections until the COMMIT below.
        other.Execute(QStringLiteral("BEGIN IMMEDIATE"));
        // One built-in row is enough to count as seeded. Its creation time 'x' is no valid time,
        // so the final checks use SQL and load no providers.
        other.Execute(QStringLiteral(
            "INSERT INTO ServiceProviders (Id, Name, CreatedAt, IsBuiltIn) "
            "VALUES ('00000000-0000-0000-0000-000000000001', 'GitHub', 'x', 1); "
            "INSERT INTO Settings (Key, Value) VALUES ('BuiltInProviders.Version', '1')"));

        auto seeding = std::async(std::launch::async, [&db] {
            ServiceProviderRepository(db.context).InitializeBuiltInProvidersAsync();
        });
        // Still waiting for the other start's write lock.
        QCOMPARE(seeding.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
        // The commit has to come before get, which would otherwise wait for a seeding that is
        // itself waiting for this lock. An exception from the seeding is thrown again by get.
        other.Execute(QStringLiteral("COMMIT"));
        seeding.get();

        // A second seeding based on an empty table seen before the commit would leave 28 rows
        // here.
        QCOMPARE(db.Rows().size(), 1);
        QCOMPARE(db.BuiltInCount(), 1);
    }

    void addedProviderReadsBackAsWritten() {
        Database db;
        ServiceProvider withEmpty;
        withEmpty.SetName(QStringLiteral("Mail"));
        withEmpty.SetIconPath(QStringLiteral(""));
        withEmpty.SetIconColor(QStringLiteral("#ABCDEF"));
        withEmpty.SetSortOrder(3);
        withEmpty.SetIsBuiltIn(true);
        // 1234567 ticks of 100 nanoseconds are 0.1234567 seconds after the epoch, which uses all
        // seven stored fractional digits, so a coarser time would be noticed.
        const DateTime createdAt(DateTime::UnixEpochTicks + 1234567, DateTime::Kind::Utc);
        withEmpty.SetCreatedAt(createdAt);
        db.repository.AddAsync(withEmpty);

        ServiceProvider withNull;
        withNull.SetName(QStringLiteral("Bank"));
        withNull.SetDescription(QStringLiteral("savings"));
        db.repository.AddAsync(withNull);

        const ServiceProviderList providers = db.repository.GetAllAsync();
        QCOMPARE(providers.size(), std::size_t(2));
        const ServiceProvider& bank = *providers[0];
        const ServiceProvider& mail = *providers[1];

        QCOMPARE(mail.Id(), withEmpty.Id());
        // Qt treats a null and an empty string as equal, so QCOMPARE alone could not show that the
        // empty icon path was kept.
        QVERIFY(!mail.IconPath().isNull() && mail.IconPath().isEmpty());
        QCOMPARE(mail.IconColor(), QStringLiteral("#ABCDEF"));
        QVERIFY(mail.Description().isNull());
        QCOMPARE(mail.SortOrder(), 3);
        QVERIFY(mail.IsBuiltIn());
        // The time is written as UTC and read back as local, so the expected ticks are converted
        // first and the kind is checked separately.
        QCOMPARE(mail.CreatedAt().Ticks(), createdAt.ToLocalTime().Ticks());
        QCOMPARE(mail.CreatedAt().GetKind(), DateTime::Kind::Local);

        QVERIFY(bank.IconPath().isNull());
        QVERIFY(bank.IconColor().isNull());
        QCOMPARE(bank.Description(), QStringLiteral("savings"));
        QVERIFY(!bank.IsBuiltIn());
    }

    // Equal sort orders fall back to the name in byte order: upper case before lower case.
    void listIsOrderedBySortOrderThenName() {
        Database db;
        // 'Z' is 0x5A and 'b' is 0x62, so Zebra comes before banana; ignoring case would turn them
        // round. The lower sort order 0 puts zoo first despite its name.
        db.repository.AddAsync(*Provider(QStringLiteral("banana"), 1));
        db.repository.AddAsync(*Provider(QStringLiteral("Zebra"), 1));
        db.repository.AddAsync(*Provider(QStringLiteral("zoo"), 0));
        QCOMPARE(Names(db.repository.GetAllAsync()),
                 (QStringList{QStringLiteral("zoo"), QStringLiteral("Zebra"),
                              QStringLiteral("banana")}));
    }

    void getByNameMatchesExactly() {
        Database db;
        const ServiceProviderPtr added = Provider(QStringLiteral("GitHub"), 0);
        db.repository.AddAsync(*added);

        const ServiceProviderPtr found = db.repository.GetByNameAsync(QStringLiteral("GitHub"));
        QVERIFY(found);
        QCOMPARE(found->Id(), added->Id());
        QVERIFY(!db.repository.GetByNameAsync(QStringLiteral("github")));
        QVERIFY(!db.repository.GetByNameAsync(QStringLiteral("GitLab")));
    }

    void updateKeepsIdAndCreationTime() {
        Database db;
        const ServiceProviderPtr provider = Provider(QStringLiteral("Old"), 0);
        provider->SetIconPath(QStringLiteral("icon"));
        db.repository.AddAsync(*provider);
        const QString createdAt = db.Rows().front().split(QLatin1Char('|'))[6];

        provider->SetName(QStringLiteral("New"));
        provider->SetIconPath(QString());
        provider->SetIconColor(QStringLiteral("#010203"));
        provider->SetDescription(QStringLiteral(""));
        provider->SetSortOrder(7);
        provider->SetIsBuiltIn(true);
        // Tick 0 lies far from the stored time, so the row would visibly change if the update
        // wrote the creation time.
        provider->SetCreatedAt(DateTime(0, DateTime::Kind::Utc));
        db.repository.UpdateAsync(*provider);

        QCOMPARE(db.Rows(), QStringList{QStringLiteral("%1|New|<null>|#010203||7|%2|1")
                                            .arg(Guid::ToText(provider->Id()), createdAt)});

        db.repository.DeleteAsync(provider->Id());
        QVERIFY(db.Rows().isEmpty());
    }

    void addRejectsDuplicateIdAndMissingName() {
        Database db;
        const ServiceProviderPtr provider = Provider(QStringLiteral("One"), 0);
        db.repository.AddAsync(*provider);
        const QStringList before = db.Rows();

        const ServiceProviderPtr twin = Provider(QStringLiteral("Two"), 1);
        // The twin differs in name and sort order, so the shared id is the only reason left for
        // the refusal.
        twin->SetId(provider->Id());
        QVERIFY_THROWS_EXCEPTION(SqliteError, db.repository.AddAsync(*twin));

        const ServiceProviderPtr nameless = Provider(QString(), 2);
        QVERIFY_THROWS_EXCEPTION(SqliteError, db.repository.AddAsync(*nameless));
        QCOMPARE(db.Rows(), before);
    }

    void rowsReadStrictly_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<qint64>("isBuiltIn");
        QTest::addColumn<bool>("readable");

        const QString id = QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff");
        const QString time = QStringLiteral("2024-03-01T08:00:00.0000000Z");
        QTest::newRow("braced upper-case id")
            << "{6F9619FF-8B86-D011-B42D-00CF4FC964FF}" << time << qint64(1) << true;
        QTest::newRow("flag 2 is not built-in") << id << time << qint64(2) << true;
        // (1 << 32) + 1 is 4294967297, whose low 32 bits are 1. The read must fail instead of
        // taking the row for a built-in one.
        QTest::newRow("flag beyond 32 bits") << id << time << (qint64(1) << 32) + 1 << false;
        QTest::newRow("id is no GUID") << "not-a-guid" << time << qint64(1) << false;
        QTest::newRow("time does not parse") << id << "yesterday" << qint64(1) << false;
    }

    void rowsReadStrictly() {
        QFETCH(QString, id);
        QFETCH(QString, createdAt);
        QFETCH(qint64, isBuiltIn);
        QFETCH(bool, readable);

        Database db;
        // This good row is there to show that one unreadable row makes the whole list fail instead
        // of being left out.
        db.repository.AddAsync(*Provider(QStringLiteral("Fine"), 0));
        db.Execute(QStringLiteral("INSERT INTO ServiceProviders (Id, Name, SortOrder, CreatedAt, "
                                  "IsBuiltIn) VALUES ('%1', 'Odd', 1, '%2', %3)")
                       .arg(id, createdAt)
                       .arg(isBuiltIn));

        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.repository.GetAllAsync());
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     db.repository.GetByNameAsync(QStringLiteral("Odd")));
            return;
        }
        const ServiceProviderPtr odd = db.repository.GetByNameAsync(QStringLiteral("Odd"));
        QVERIFY(odd);
        QCOMPARE(odd->Id(), QUuid::fromString(id));
        QCOMPARE(odd->IsBuiltIn(), isBuiltIn == 1);
        QCOMPARE(db.repository.GetAllAsync().size(), std::size_t(2));
    }
};

QTEST_GUILESS_MAIN(ServiceProviderRepositoryTest)
#include "tst_serviceproviderrepository.moc"
