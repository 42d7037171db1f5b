/*
 * Checks how log entries are written, read, counted and deleted, on the current table and on older
 * layouts. Reading has three steps: the table's columns decide a SELECT that gives them fixed
 * names, its time text is parsed into a DateTime, and its Id text into a QUuid. The static
 * functions for these steps are tested alone with data rows. The other tests use a Fixture with an
 * initialized store of its own and often change the table through RawSql, behind the repository's
 * back.
 */
#include "data/OperationLogRepository.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QTest>

namespace {

// The members depend on each other in the order of their declaration: the home must be in place
// before the context looks for its folder, and the repository needs the context. They are
// destroyed in reverse, so the order must stay.
struct Fixture {
    Fixture() { context.InitializeAsync(); }
    // Replaces the table by one of an older layout.
    void UseLayout(const QString& columns) const {
        // Dropping the table drops its indexes too. The time index is missing afterwards until
        // InitializeAsync runs again.
        RawSql::Execute(context,
                        QStringLiteral("DROP TABLE OperationLogs; CREATE TABLE OperationLogs (%1)")
                            .arg(columns));
    }

    TempDataHome home;
    DatabaseContext context;
    OperationLogRepository repository{context};
};

// A tick is 100 nanoseconds, so a second has 10,000,000 of them, and 1234567 ticks past a full
// second are written as .1234567.
constexpr int64_t TicksPerSecond = DateTime::TicksPerSecond;
// 2023-11-14 22:13:20 UTC.
constexpr qint64 November2023 = DateTime::UnixEpochTicks + 1'700'000'000 * TicksPerSecond;

// The Id is left as OperationLog sets it. Tests that add several entries rely on these Ids being
// different, since a repeated Id is refused.
OperationLog Entry(const QString& operation, int64_t utcTicks) {
    OperationLog log;
    log.Operation = operation;
    log.Timestamp = DateTime(utcTicks, DateTime::Kind::Utc);
    return log;
}

// Keeps the order of the list, so one comparison checks both which entries came back and how they
// were sorted.
QStringList Operations(const OperationLogList& logs) {
    QStringList operations;
    for (const OperationLog& log : logs)
        operations.append(log.Operation);
    return operations;
}

} // namespace

class OperationLogRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the columns found in a table, the limit and the exact SQL expected. The five
    // result names are the same for every layout, so the reading code needs to know only those.
    void selectStatement_data() {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("statement");
        // Timestamp here can be the alias of another column: in the LogID layout this sorts by
        // CreatedOn.
        const QString tail = QStringLiteral(" FROM OperationLogs ORDER BY Timestamp DESC LIMIT ");
        const QString current = QStringLiteral("SELECT Id AS Id, Timestamp AS Timestamp, "
                                               "Operation AS Operation, Target AS Target, "
                                               "Details AS Details");
        // Without a time column the alias is a constant and cannot sort anything, so the rowid
        // stands in for it: the row inserted last comes first.
        const QString noColumns =
            QStringLiteral("SELECT '' AS Id, '' AS Timestamp, '' AS Operation, '' AS Target, '' "
                           "AS Details FROM OperationLogs ORDER BY rowid DESC LIMIT 1000");

        QTest::newRow("current layout")
            << QStringList{"Id", "Timestamp", "Operation", "Target", "Details"} << 1000
            << current + tail + "1000";
        QTest::newRow("current layout, recent 5")
            << QStringList{"Id", "Timestamp", "Operation", "Target", "Details"} << 5
            << current + tail + "5";
        // The statement uses the repository's own spelling, not the table's. SQLite ignores the
        // case of column names, so both reach the same column.
        QTest::newRow("stored in other letter case")
            << QStringList{"ID", "TIMESTAMP", "operation", "TARGET", "details"} << 1000
            << current + tail + "1000";
        const QString old = QStringLiteral("SELECT LogId AS Id, CreatedOn AS Timestamp, Action "
                                           "AS Operation, Entity AS Target, Message AS Details");
        QTest::newRow("LogID layout")
            << QStringList{"LogID", "CreatedOn", "Action", "Entity", "Message"} << 1000
            << old + tail + "1000";
        QTest::newRow("LogID layout, lower case")
            << QStringList{"logid", "createdon", "action", "entity", "message"} << 1000
            << old + tail + "1000";
        // The repository's order of preference decides, not the order in the table: Message stands
        // before Details, and Time before CreatedAt, yet Details and CreatedAt are taken.
        QTest::newRow("first candidate wins")
            << QStringList{"Message", "Details", "Time", "CreatedAt", "Op", "Action", "Object"}
            << 1000
            << "SELECT '' AS Id, CreatedAt AS Timestamp, Action AS Operation, Object AS Target, "
               "Details AS Details" +
                   tail + "1000";
        QTest::newRow("Description before Desc")
            << QStringList{"Desc", "Description", "Time"} << 1000
            << "SELECT '' AS Id, Time AS Timestamp, '' AS Operation, '' AS Target, Description "
               "AS Details" +
                   tail + "1000";
        QTest::newRow("no time column")
            << QStringList{"Id", "Operation"} << 1000
            << "SELECT Id AS Id, '' AS Timestamp, Operation AS Operation, '' AS Target, '' AS "
               "Details FROM OperationLogs ORDER BY rowid DESC LIMIT 1000";
        QTest::newRow("no known column") << QStringList{"Foo", "Bar"} << 1000 << noColumns;
        // No columns still gives a complete statement. The missing table shows only when it runs,
        // as missingTableFails checks.
        QTest::newRow("no table") << QStringList{} << 1000 << noColumns;
    }
    // The function is static and works on the list alone, so no database is needed here.
    void selectStatement() {
        QFETCH(QStringList, columns);
        QFETCH(int, limit);
        QFETCH(QString, statement);
        QCOMPARE(OperationLogRepository::BuildSelectStatement(columns, limit), statement);
    }

    void parseTimestamp_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("utcTicks"); // clock ticks for unmarked results
        QTest::addColumn<int>("kind");
        // The kinds travel as int in the test data. Unmarked with 0 ticks is the result for text
        // that cannot be read.
        const int utc = int(DateTime::Kind::Utc), local = int(DateTime::Kind::Local),
                  unmarked = int(DateTime::Kind::Unspecified);

        // The mark Z gives a local time of the same instant, not a UTC one; the test turns it back
        // before it compares.
        QTest::newRow("round-trip UTC text")
            << "2023-11-14T22:13:20.0000000Z" << November2023 << local;
        // 00:13:20 at two hours ahead is 22:13:20 UTC on the day before, the same instant as in
        // the row above.
        QTest::newRow("offset text") << "2023-11-15T00:13:20+02:00" << November2023 << local;
        // No zone is assumed: the clock time is kept as written and left unmarked.
        QTest::newRow("text without zone") << "2023-11-14T22:13:20" << November2023 << unmarked;
        // Whole numbers are read by size: above 1e12 as milliseconds, above 1e9 as seconds, and
        // otherwise as ticks. 1.7e12 milliseconds and 1.7e9 seconds are the same instant.
        QTest::newRow("milliseconds 1.7e12") << "1700000000000" << November2023 << utc;
        QTest::newRow("seconds 1.7e9") << "1700000000" << November2023 << utc;
        QTest::newRow("blanks and sign") << "  +1700000000 " << November2023 << utc;
        // The limit itself does not count as above, so this is read as seconds. That lies some
        // 31,700 years after 1970, beyond the last year, and gives the minimum.
        QTest::newRow("exactly 1e12 is seconds beyond 9999")
            << "1000000000000" << qint64(0) << unmarked;
        // One more and the number is milliseconds, each worth 10,000 ticks, which lands in 2001.
        QTest::newRow("just above 1e12 is milliseconds")
            << "1000000000001" << qint64(DateTime::UnixEpochTicks + 1'000'000'000'001 * 10'000)
            << utc;
        // Again the limit belongs to the smaller range: 1e9 ticks are 100 seconds after the start
        // of year 1.
        QTest::newRow("exactly 1e9 is ticks") << "1000000000" << qint64(1'000'000'000) << utc;
        QTest::newRow("smallest tick count") << "1" << qint64(1) << utc;
        // The value marks the beginning of the last millisecond, so 9,999 of its 10,000 ticks are
        // still to come before MaxTicks.
        QTest::newRow("last millisecond of 9999")
            << "253402300799999" << qint64(DateTime::MaxTicks - 9'999) << utc;
        QTest::newRow("after 9999 in milliseconds") << "253402300800000" << qint64(0) << unmarked;
        QTest::newRow("last second of 9999")
            << "253402300799" << qint64(DateTime::MaxTicks - 9'999'999) << utc;
        QTest::newRow("after 9999 in seconds") << "253402300800" << qint64(0) << unmarked;
        // Both this and a real tick count of 0 would have 0 ticks; the unmarked kind shows that
        // zero is refused, while 1 is accepted as UTC.
        QTest::newRow("zero") << "0" << qint64(0) << unmarked;
        QTest::newRow("negative") << "-1700000000" << qint64(0) << unmarked;
        // Twenty digits do not fit in a signed 64-bit integer, whose largest value has 19.
        QTest::newRow("more than 19 digits") << "12345678901234567890" << qint64(0) << unmarked;
        // Only whole numbers are taken as counts; a fraction or an exponent is not rounded, even
        // when its value is whole.
        QTest::newRow("decimal point") << "1700000000000.0" << qint64(0) << unmarked;
        QTest::newRow("exponent") << "1.7e12" << qint64(0) << unmarked;
        QTest::newRow("word") << "yesterday" << qint64(0) << unmarked;
        QTest::newRow("empty") << "" << qint64(0) << unmarked;
        QTest::newRow("blanks") << " \t " << qint64(0) << unmarked;
        QTest::newRow("null") << QString() << qint64(0) << unmarked;
    }
    void parseTimestamp() {
        QFETCH(QString, text);
        QFETCH(qint64, utcTicks);
        QFETCH(int, kind);
        const DateTime parsed = OperationLogRepository::ParseTimestampOrMin(text);
        QCOMPARE(int(parsed.GetKind()), kind);
        // A local result depends on the zone of the machine, so it is brought to UTC first. An
        // unmarked one has no zone, and its clock ticks are compared as they are.
        const DateTime instant =
            parsed.GetKind() == DateTime::Kind::Unspecified ? parsed : parsed.ToUniversalTime();
        QCOMPARE(instant.Ticks(), utcTicks);
    }

    void guidOrEmpty_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUuid>("id");
        const QString text = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        // The expected value is parsed by Qt itself, so it does not depend on the function under
        // test.
        const QUuid id = QUuid::fromString(text);
        QTest::newRow("hyphenated") << text << id;
        QTest::newRow("upper case") << text.toUpper() << id;
        QTest::newRow("braces with blanks") << " {" + text + "} " << id;
        QTest::newRow("parentheses") << "(" + text + ")" << id;
        QTest::newRow("digits only") << QString(text).remove(QLatin1Char('-')) << id;
        // The same 16 bytes written as one 32-bit, two 16-bit and eight 8-bit hexadecimal numbers.
        QTest::newRow("record form")
            << "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}" << id;
        // The opening and closing signs must belong together. Text that cannot be read gives the
        // null QUuid and no exception.
        QTest::newRow("mismatched brackets") << "{" + text + ")" << QUuid();
        QTest::newRow("integer id of an older layout") << "42" << QUuid();
        QTest::newRow("empty") << "" << QUuid();
        QTest::newRow("null") << QString() << QUuid();
    }
    void guidOrEmpty() {
        QFETCH(QString, text);
        QFETCH(QUuid, id);
        QCOMPARE(OperationLogRepository::TryParseGuidOrEmpty(text), id);
    }

    void addedEntryReadsBack() {
        Fixture f;
        // The extra 1234567 ticks show that all seven decimals survive the way through the text
        // column.
        OperationLog log = Entry(QStringLiteral("op.add_account"), November2023 + 1234567);
        // Null on purpose: Target and Details must be stored as empty text, which quote() below
        // shows as '' and not as NULL.
        log.Target = QString();
        log.Details = QString();
        OperationLog full = Entry(QStringLiteral("op.edit"), November2023 - TicksPerSecond);
        full.Target = QStringLiteral("GitHub:alice");
        full.Details = QStringLiteral("a=1; b=2\nsecond line\ttab");
        f.repository.AddAsync(log);
        f.repository.AddAsync(full);

        // The time is stored as UTC text with a fixed number of digits, so that sorting the text
        // also sorts by time.
        QCOMPARE(RawSql::Column(f.context, QStringLiteral("SELECT Timestamp || '|' || "
                                                          "quote(Target) FROM OperationLogs "
                                                          "ORDER BY Timestamp DESC")),
                 (QStringList{"2023-11-14T22:13:20.1234567Z|''",
                              "2023-11-14T22:13:19.0000000Z|'GitHub:alice'"}));
        // The newer entry was added first, so finding it at the front proves the sort by time;
        // insertion order reversed would give the other one.
        const OperationLogList read = f.repository.GetAllAsync();
        QCOMPARE(read.size(), size_t(2));
        QCOMPARE(read[0].Id, log.Id);
        QCOMPARE(read[0].Timestamp.GetKind(), DateTime::Kind::Local);
        QCOMPARE(read[0].Timestamp.ToUniversalTime().Ticks(), log.Timestamp.Ticks());
        QCOMPARE(read[0].Operation, log.Operation);
        // Comparing with a null QString would not do, because Qt treats null and empty strings as
        // equal.
        QVERIFY(!read[0].Target.isNull() && read[0].Target.isEmpty());
        QVERIFY(!read[0].Details.isNull() && read[0].Details.isEmpty());
        QCOMPARE(read[1].Id, full.Id);
        QCOMPARE(read[1].Target, full.Target);
        QCOMPARE(read[1].Details, full.Details);
    }

    void refusedAddWritesNothing() {
        Fixture f;
        const OperationLog log = Entry(QStringLiteral("op.x"), November2023);
        f.repository.AddAsync(log);
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.AddAsync(log)); // same Id
        // Operation is mandatory: unlike a null Target it is not turned into empty text, and the
        // insert fails.
        OperationLog noOperation;
        noOperation.Operation = QString();
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.AddAsync(noOperation));
        // Neither refused entry left a row behind, so only the first one counts.
        QCOMPARE(f.repository.GetCountAsync(), 1);
    }

    void recentEntries_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("operations");
        QTest::newRow("more than stored") << 5 << QStringList{"c", "b", "a"};
        QTest::newRow("fewer than stored") << 2 << QStringList{"c", "b"};
        QTest::newRow("zero") << 0 << QStringList{};
        // SQLite would read a negative limit as "all rows".
        QTest::newRow("negative") << -1 << QStringList{};
    }
    void recentEntries() {
        QFETCH(int, count);
        QFETCH(QStringList, operations);
        Fixture f;
        // Inserted out of order: the list follows the time stamps.
        f.repository.AddAsync(Entry(QStringLiteral("b"), November2023 + 1));
        // The three times are one tick apart and differ only in the seventh decimal, so the order
        // holds only if none of it is lost.
        f.repository.AddAsync(Entry(QStringLiteral("c"), November2023 + 2));
        f.repository.AddAsync(Entry(QStringLiteral("a"), November2023));
        QCOMPARE(Operations(f.repository.GetRecentAsync(count)), operations);
    }

    // The count covers the whole table, while the list stops at 1000 entries. The 1500 rows come
    // from one recursive statement, where i = 1499 gets the time 00:24:59.
    void countIsNotCapped() {
        Fixture f;
        RawSql::Execute(
            f.context,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 1499) INSERT INTO OperationLogs (Id, Timestamp, Operation) "
                           "SELECT printf('%08d-0000-0000-0000-000000000000', i), "
                           "printf('2024-01-01T00:%02d:%02d.0000000Z', i / 60, i % 60), "
                           "'op' || i FROM n"));
        QCOMPARE(f.repository.GetCountAsync(), 1500);
        const OperationLogList all = f.repository.GetAllAsync();
        QCOMPARE(all.size(), size_t(1000));
        // The cap drops the oldest rows: the 1000 newest of 0 to 1499 run from 1499 down to 500.
        QCOMPARE(all.front().Operation, QStringLiteral("op1499"));
        QCOMPARE(all.back().Operation, QStringLiteral("op500"));
    }

    void logIdLayout() {
        Fixture f;
        // CreatedOn has no declared type, so SQLite stores the numbers below as given and does not
        // turn them into text.
        f.UseLayout(QStringLiteral("LogID INTEGER PRIMARY KEY, CreatedOn, Action TEXT, Entity "
                                   "TEXT, Message TEXT"));
        RawSql::Execute(f.context,
                        QStringLiteral("INSERT INTO OperationLogs VALUES (1, 1600000000, 'older', "
                                       "'e1', 'm1'), (2, 1700000000000, 'newer', NULL, 'm2')"));
        const OperationLogList read = f.repository.GetAllAsync();
        // The sort uses the raw stored numbers: 1700000000000 comes before 1600000000, although
        // one is in milliseconds and the other in seconds.
        QCOMPARE(Operations(read), (QStringList{"newer", "older"}));
        // The LogID column is read, but an integer such as 2 is no GUID and becomes the null Id.
        QCOMPARE(read[0].Id, QUuid());
        QCOMPARE(read[0].Timestamp.GetKind(), DateTime::Kind::Utc);
        QCOMPARE(read[0].Timestamp.Ticks(), November2023);
        QCOMPARE(read[1].Timestamp.Ticks(),
                 DateTime::UnixEpochTicks + 1'600'000'000 * TicksPerSecond);
        // The stored NULL comes back as an empty text.
        QCOMPARE(read[0].Target, QStringLiteral(""));
        QCOMPARE(read[1].Target, QStringLiteral("e1"));
        QCOMPARE(read[0].Details, QStringLiteral("m2"));
        // No Id column to delete by.
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.DeleteAsync(QUuid()));
    }

    // The layout is learnt once, but a table changed by another connection meanwhile reads by
    // its new columns on the next read: a renamed column, a better one added, a dropped one.
    void layoutChangedBetweenReads() {
        Fixture f;
        f.repository.AddAsync(Entry(QStringLiteral("op.first"), November2023));
        // This first read teaches the repository the layout that the following statements change.
        QCOMPARE(Operations(f.repository.GetRecentAsync(5)), QStringList{"op.first"});

        RawSql::Execute(f.context,
                        QStringLiteral("ALTER TABLE OperationLogs RENAME COLUMN Operation TO Op"));
        // A statement remembered from before would still name Operation; the value must now come
        // from Op.
        QCOMPARE(Operations(f.repository.GetAllAsync()), QStringList{"op.first"});

        // Op still exists, so the remembered statement would run without any error and go on
        // giving op.first. The default fills the existing row with added, which shows that the
        // preferred column was read.
        RawSql::Execute(f.context, QStringLiteral("ALTER TABLE OperationLogs ADD COLUMN "
                                                  "Operation TEXT NOT NULL DEFAULT 'added'"));
        QCOMPARE(Operations(f.repository.GetRecentAsync(5)), QStringList{"added"});

        // A column that disappears gives empty text, and the other fields are still read.
        RawSql::Execute(f.context, QStringLiteral("ALTER TABLE OperationLogs DROP COLUMN Details"));
        const OperationLogList read = f.repository.GetAllAsync();
        QCOMPARE(Operations(read), QStringList{"added"});
        QCOMPARE(read[0].Details, QStringLiteral(""));
    }

    void layoutWithoutTime() {
        Fixture f;
        f.UseLayout(QStringLiteral("Id TEXT, Operation TEXT"));
        RawSql::Execute(f.context, QStringLiteral("INSERT INTO OperationLogs VALUES ('x', 'a'), "
                                                  "('y', 'b'), ('z', 'c')"));
        const OperationLogList read = f.repository.GetAllAsync();
        // With no time to sort by, the rows come in reverse order of insertion.
        QCOMPARE(Operations(read), (QStringList{"c", "b", "a"}));
        for (const OperationLog& log : read) {
            // The missing time reads as the minimum value, and x, y and z are no GUIDs, so the
            // entries cannot be told apart by Id.
            QCOMPARE(log.Timestamp.Ticks(), DateTime::MinValue().Ticks());
            QCOMPARE(log.Id, QUuid());
        }
    }

    // The log has an index on its time, so that reading the newest entries sorts nothing; a
    // start on a log table of an older layout, with or without the time column, still opens.
    void newestEntriesUseTheTimeIndex_data() {
        // An empty layout leaves the table as the Fixture made it; the others replace it.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("current") << QString() << true;
        QTest::newRow("older with time") << "Id TEXT, Timestamp TEXT, Operation TEXT" << true;
        QTest::newRow("older without time") << "Id TEXT, Operation TEXT" << false;
    }
    void newestEntriesUseTheTimeIndex() {
        QFETCH(QString, layout);
        QFETCH(bool, indexed);
        Fixture f;
        if (!layout.isEmpty()) {
            f.UseLayout(layout);
            // Stands for the next start on an old store. It has to create the index where a
            // Timestamp column exists and must not fail where there is none.
            f.context.InitializeAsync();
        }
        const QStringList indexes = RawSql::Column(
            f.context, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                      "tbl_name = 'OperationLogs' AND sql IS NOT NULL"));
        QCOMPARE(indexes.contains(QStringLiteral("idx_operationlogs_timestamp")), indexed);
        // Reading must work with and without the index; the table is empty, so no entries come
        // back.
        QCOMPARE(f.repository.GetRecentAsync(5).size(), size_t(0));
    }

    void layoutWithoutKnownColumns() {
        Fixture f;
        f.UseLayout(QStringLiteral("Foo TEXT"));
        RawSql::Execute(f.context,
                        QStringLiteral("INSERT INTO OperationLogs VALUES ('1'), ('2'), ('3')"));
        const OperationLogList read = f.repository.GetAllAsync();
        // Each row still gives an entry, with all its fields empty, so the length of the list
        // matches the table.
        QCOMPARE(read.size(), size_t(3));
        QCOMPARE(read[0].Operation, QStringLiteral(""));
        QCOMPARE(read[0].Details, QStringLiteral(""));
        QCOMPARE(read[0].Timestamp.Ticks(), DateTime::MinValue().Ticks());
    }

    void missingTableFails() {
        Fixture f;
        RawSql::Execute(f.context, QStringLiteral("DROP TABLE OperationLogs"));
        SqliteConnection connection = f.context.CreateConnection();
        // Asking for the columns of a missing table is no error and gives an empty list; the reads
        // below fail only when their SQL runs.
        QCOMPARE(OperationLogRepository::GetOperationLogsColumnsAsync(connection), QStringList{});
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.GetAllAsync());
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.GetRecentAsync(5));
        QVERIFY_THROWS_EXCEPTION(SqliteError, f.repository.GetCountAsync());
    }

    void deleteEntries() {
        Fixture f;
        // Deleting from an empty table must pass without an exception, as must the unknown Id
        // below.
        f.repository.DeleteAllAsync(); // empty table
        f.repository.AddAsync(Entry(QStringLiteral("keep"), November2023));
        f.repository.AddAsync(Entry(QStringLiteral("drop"), November2023 + 1));
        f.repository.DeleteAsync(Guid::NewGuid()); // no such row
        QCOMPARE(f.repository.GetCountAsync(), 2);

        // An entry read back carries the Id that finds its row again.
        f.repository.DeleteAsync(f.repository.GetAllAsync().front().Id);
        // The entry named drop is one tick newer, so it was at the front of the list and is the
        // one removed.
        QCOMPARE(Operations(f.repository.GetAllAsync()), QStringList{"keep"});
        f.repository.DeleteAllAsync();
        QCOMPARE(f.repository.GetCountAsync(), 0);
    }
};

// Each test file has its own main function and so builds into a program of its own.
QTEST_GUILESS_MAIN(OperationLogRepositoryTest)
#include "tst_operationlogrepository.moc"
