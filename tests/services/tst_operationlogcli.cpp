/*
 * Checks the two command line switches of OperationLogCli: one adds a test entry to the operation
 * log, the other dumps the log to a text file in the data folder. Most tests call TryRun in this
 * process, which gives 0 for success, 1 for failure and nullopt when no switch is present; one
 * test starts the built program instead. A TempDataHome comes first in each test, because
 * DatabaseContext is given no path and the files are looked for below that home. The dump is a
 * count line followed by tab-separated entries, newest first.
 */
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "services/OperationLogCli.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QString DumpPath(const TempDataHome& home) {
    return QDir(home.DataFolder()).filePath(QStringLiteral("operationlogs_cli.txt"));
}

// A missing or unreadable file gives an empty array, the same as an empty file; tests that care
// about the difference ask QFileInfo.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly cuts an existing file to nothing first. The file is closed on return, so
// the code under test sees the whole content. A failed QVERIFY leaves only this helper, not the
// test that called it.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Adds `count` entries one second apart; entry i is "op<i>", the last one the newest.
void AddEntries(int count) {
    // One statement builds all rows, which keeps 1500 entries quick. The recursion starts at 0 and
    // stops at count - 1, so count = 3 gives op0, op1 and op2. Its first row comes without a
    // condition: count must be at least 1, since 0 would still insert op0.
    const DatabaseContext context;
    context.InitializeAsync();
    RawSql::Execute(
        context,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details) "
                       "SELECT printf('%08d-0000-0000-0000-000000000000', i), "
                       "strftime('%Y-%m-%dT%H:%M:%S.0000000Z', 1700000000 + i, 'unixepoch'), "
                       "'op' || i, 't' || i, 'd' || i FROM n")
            .arg(count - 1));
}

// Capture 1 is the time stamp in local time, which carries a numeric offset even where that is
// +00:00. Capture 2 is the Details field, a UTC time ending in Z. The anchors rule out further
// fields.
const QRegularExpression TestEntryLine(
    QStringLiteral(R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}[+-]\d\d:\d\d)\top\.test_log\tCLI\t)"
                   R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z)$)"));

} // namespace

class OperationLogCliTest : public QObject {
    Q_OBJECT

private slots:
    // A switch counts when a whole argument equals it, in any letter case and at any position.
    // Text before or after it, or a missing hyphen, makes it a different argument.
    void switches_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("requested");
        QTest::newRow("dump") << QStringList{"--dump-operationlogs"} << true;
        QTest::newRow("add") << QStringList{"--add-test-operationlog"} << true;
        QTest::newRow("capitals") << QStringList{"--DUMP-OPERATIONLOGS"} << true;
        QTest::newRow("mixed case among others")
            << QStringList{"--verbose", "--Add-Test-OperationLog", "x"} << true;
        QTest::newRow("appended text") << QStringList{"--dump-operationlogs=1"} << false;
        QTest::newRow("single hyphen") << QStringList{"-dump-operationlogs"} << false;
        QTest::newRow("leading blank") << QStringList{" --dump-operationlogs"} << false;
        QTest::newRow("no arguments") << QStringList{} << false;
    }
    void switches() {
        QFETCH(QStringList, args);
        QFETCH(bool, requested);
        TempDataHome home;
        QCOMPARE(OperationLogCli::IsRequested(args), requested);
        // Rows with a real switch stop at IsRequested. For the others TryRun must return nullopt,
        // which is distinct from the status 0 of a finished run.
        if (!requested) {
            QCOMPARE(OperationLogCli::TryRun(args), std::nullopt);
            QVERIFY(!QFileInfo::exists(home.DataFolder())); // nothing was opened
        }
    }

    // Through the built program, as a script would run it.
    void programAddsAndDumps() {
        TempDataHome home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child process finds its data through this variable, so it works in the temporary
        // home and not in the user's own data.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.Path());
        // A run must end normally with code 0 and print nothing: the result goes to the file
        // alone.
        const auto run = [&](const QStringList& args) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(TOLVANE_BINARY_DIR "/src/tolvane"), args);
            QVERIFY2(program.waitForFinished(), qPrintable(program.errorString()));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(program.readAllStandardOutput(), QByteArray());
            QCOMPARE(program.readAllStandardError(), QByteArray());
        };

        const DateTime before = DateTime::UtcNow();
        // Both switches in one run: the entry has to be added before the dump is written, or the
        // count below would be 0.
        run({QStringLiteral("--add-test-operationlog"), QStringLiteral("--dump-operationlogs")});
        const DateTime after = DateTime::UtcNow();

        const DatabaseContext context;
        QVERIFY(QFileInfo(context.DatabasePath()).isFile());
        QCOMPARE(RawSql::Value(context, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                       "type = 'table'")),
                 QStringLiteral("5"));
        const QByteArray dump = ReadFile(DumpPath(home));
        // UTF-8 without a byte order mark.
        QVERIFY(!dump.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(dump).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3); // two lines, each ended by a line feed
        QCOMPARE(lines[0], QStringLiteral("OperationLogs.Count=1"));
        const QRegularExpressionMatch entry = TestEntryLine.match(lines[1]);
        QVERIFY2(entry.hasMatch(), qPrintable(lines[1]));
        // Details is the time the entry was made, taken after its time stamp.
        const DateTime stamp = DateTime::TryParse(entry.captured(1))->ToUniversalTime();
        const DateTime details = DateTime::TryParse(entry.captured(2))->ToUniversalTime();
        // The two times around the run enclose both recorded ones. All four are in UTC here, so
        // the comparison does not depend on the local offset.
        QVERIFY(before <= stamp && stamp <= details && details <= after);

        // A second run replaces the file instead of adding to it.
        WriteFile(DumpPath(home), QByteArray(10000, 'x'));
        run({QStringLiteral("--dump-operationlogs")});
        QCOMPARE(ReadFile(DumpPath(home)), dump);
    }

    void dumpShape_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("countShown");
        QTest::addColumn<int>("linesShown");
        QTest::newRow("empty log") << 0 << 0 << 0;
        QTest::newRow("70 entries") << 70 << 70 << 50;
        // Two limits apply: at most 1000 entries are read, which is the count shown, and at most
        // 50 of them are written.
        QTest::newRow("1500 entries, read capped at 1000") << 1500 << 1000 << 50;
    }
    void dumpShape() {
        QFETCH(int, entries);
        QFETCH(int, countShown);
        QFETCH(int, linesShown);
        TempDataHome home;
        // AddEntries cannot add zero rows. Without it the dump starts with no database at all and
        // must still write its count line.
        if (entries > 0)
            AddEntries(entries);

        QCOMPARE(OperationLogCli::TryRun({QStringLiteral("--dump-operationlogs")}), 0);

        QStringList lines = QString::fromUtf8(ReadFile(DumpPath(home))).split(QLatin1Char('\n'));
        // The text after the final line feed is empty and would otherwise count as a line.
        QCOMPARE(lines.takeLast(), QString()); // ends with a line feed
        QCOMPARE(lines.size(), 1 + linesShown);
        QCOMPARE(lines[0], QStringLiteral("OperationLogs.Count=%1").arg(countShown));
        if (linesShown > 0) {
            // Newest first: the time as read back (local, with its offset), then the fields.
            const int newest = entries - 1;
            const DateTime stamp(DateTime::UnixEpochTicks +
                                     (1'700'000'000LL + newest) * DateTime::TicksPerSecond,
                                 DateTime::Kind::Utc);
            QCOMPARE(lines[1], QStringLiteral("%1\top%2\tt%2\td%2")
                                   .arg(stamp.ToLocalTime().ToRoundTripString())
                                   .arg(newest));
            // Fifty lines from the newest down end at newest - 49: op20 for 70 entries, op1450 for
            // 1500. The tabs on both sides keep op20 from matching op200.
            QVERIFY(lines.last().contains(QStringLiteral("\top%1\t").arg(newest - 49)));
        }
    }

    // Fields go out as they are: a null Target leaves two tabs in a row, and a line feed in
    // Details splits the entry over two lines. A reader of the dump therefore cannot take one line
    // for one entry.
    void fieldsAreWrittenUnescaped() {
        TempDataHome home;
        const DatabaseContext context;
        context.InitializeAsync();
        OperationLog log;
        log.Operation = QStringLiteral("op.edit");
        log.Target = QString();
        log.Details = QStringLiteral("first\nsecond\tthird \u00e9");
        OperationLogRepository(context).AddAsync(log);

        QCOMPARE(OperationLogCli::TryRun({QStringLiteral("--dump-operationlogs")}), 0);

        const QString expected =
            QStringLiteral("OperationLogs.Count=1\n%1\top.edit\t\tfirst\nsecond\tthird \u00e9\n")
                .arg(log.Timestamp.ToLocalTime().ToRoundTripString());
        QCOMPARE(QString::fromUtf8(ReadFile(DumpPath(home))), expected);
    }

    // The dump names accounts: nobody but the owner reads it, also when an older dump was
    // open to others.
    void dumpIsOwnerOnly_data() {
        QTest::addColumn<bool>("olderDump");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a readable one") << true;
    }
    void dumpIsOwnerOnly() {
        QFETCH(bool, olderDump);
        TempDataHome home;
        if (olderDump) {
            QVERIFY(QDir().mkpath(home.DataFolder()));
            WriteFile(DumpPath(home), "old");
            QVERIFY(QFile::setPermissions(DumpPath(home), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ReadGroup | QFile::ReadOther));
        }
        QCOMPARE(OperationLogCli::TryRun({QStringLiteral("--dump-operationlogs")}), 0);
        // The mask keeps the owner, group and other bits. QFile also reports what the current user
        // may do, in bits of its own, which would upset the comparison.
        QCOMPARE(QFile::permissions(DumpPath(home)) &
                     (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                      QFile::ExeOther),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void addAloneWritesNoDump() {
        TempDataHome home;
        QCOMPARE(OperationLogCli::TryRun({QStringLiteral("--ADD-TEST-OPERATIONLOG")}), 0);
        QVERIFY(!QFileInfo::exists(DumpPath(home)));
        const DatabaseContext context;
        QCOMPARE(
            RawSql::Value(context,
                          QStringLiteral("SELECT Operation || '|' || Target FROM OperationLogs")),
            QStringLiteral("op.test_log|CLI"));
    }

    // The dump path is a link to a file outside the data folder. The run must fail and leave both
    // the target's content and the link itself as they were.
    void plantedSymlinkIsNotFollowed() {
        TempDataHome home;
        QVERIFY(QDir().mkpath(home.DataFolder()));
        const QString victim = QDir(home.Path()).filePath(QStringLiteral("victim.txt"));
        WriteFile(victim, "precious");
        QVERIFY(QFile::link(victim, DumpPath(home)));

        QCOMPARE(OperationLogCli::TryRun({QStringLiteral("--dump-operationlogs")}), 1);

        QCOMPARE(ReadFile(victim), QByteArray("precious"));
        QVERIFY(QFileInfo(DumpPath(home)).isSymLink());
    }

    void failureEndsWithErrorStatus() {
        TempDataHome home;
        // A file where the data folder should be.
        WriteFile(home.DataFolder(), "not a folder");
        const QStringList args{QStringLiteral("--dump-operationlogs")};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 OperationLogCli::RunOperationLogCliAsync(args));
        QCOMPARE(OperationLogCli::TryRun(args), 1);
    }
};

QTEST_GUILESS_MAIN(OperationLogCliTest)
#include "tst_operationlogcli.moc"
