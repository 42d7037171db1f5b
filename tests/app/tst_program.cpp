#include "app/SingleInstance.h"
#include "data/DatabaseContext.h"
#include "services/OperationLogCli.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

namespace {

// The real program on the data folder of `home`, started as a user would, with the instance
// notes on standard error.
void Start(QProcess& program, const TempDataHome& home, const QStringList& args = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.Path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("tolvane.instance.info=true"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOLVANE_BINARY_DIR "/src/tolvane"), args);
}

// Start-up runs once the window is shown; it seeds the built-in service providers, so they tell
// that the window has been shown (and its program answers later starts). False when the program
// did not start or ended first.
bool WaitUntilShown(QProcess& program) {
    if (!program.waitForStarted())
        return false;
    const QString database =
        QDir(DatabaseContext().DataFolder()).filePath(DatabaseContext::DatabaseFileName);
    const bool settled = QTest::qWaitFor(
        [&] {
            return program.state() != QProcess::Running ||
                   (QFileInfo::exists(database) &&
                    RawSql::Value(DatabaseContext(), "SELECT COUNT(*) FROM sqlite_master WHERE "
                                                     "name = 'ServiceProviders'")
                            .toInt() == 1 &&
                    RawSql::Value(DatabaseContext(), "SELECT COUNT(*) FROM ServiceProviders")
                            .toInt() > 0);
        },
        20000);
    return settled && program.state() == QProcess::Running;
}

// The process id the data folder's lock file names; empty without one.
QByteArray LockHolder(const TempDataHome& home) {
    QFile lock(QDir(home.DataFolder()).filePath(SingleInstance::LockFileName));
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    return lock.readLine().trimmed();
}

QByteArray Pid(const QProcess& program) {
    return QByteArray::number(program.processId());
}

// Ends the program as a crash would.
void Kill(QProcess& program) {
    program.kill();
    program.waitForFinished();
}

int LogCount() {
    return RawSql::Value(DatabaseContext(), "SELECT COUNT(*) FROM OperationLogs").toInt();
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnAFreshInstallationAndShowsItsWindow() {
        const TempDataHome home;
        QProcess program;
        Start(program, home);
        QVERIFY(WaitUntilShown(program));

        Kill(program);
        const QByteArray errors = program.readAllStandardError();
        // QML reports broken views on standard error; nothing else should appear there but
        // the platform's own notes.
        for (const QByteArray& line : errors.split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith("QStandardPaths:") ||
                         line.startsWith("This plugin does not support"),
                     line.constData());
    }

    // A second start on a data folder whose window is open never opens the store: the window's
    // start brings that window forward and ends; the command line refuses, changing nothing.
    void secondStartOnTheSameDataFolder_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("window") << QStringList() << 0
                                << QByteArray("its window was asked to come forward");
        QTest::newRow("test log entry") << QStringList{OperationLogCli::AddTestSwitch} << 1
                                        << QByteArray("Tolvane is running on this data folder");
        QTest::newRow("log dump") << QStringList{OperationLogCli::DumpSwitch} << 1
                                  << QByteArray("Tolvane is running on this data folder");
    }
    void secondStartOnTheSameDataFolder() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, says);
        const TempDataHome home;
        QProcess first;
        Start(first, home);
        QVERIFY(WaitUntilShown(first));
        const int logged = LogCount();

        QProcess second;
        Start(second, home, args);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), exitCode);
        const QByteArray errors = second.readAllStandardError();
        QVERIFY2(errors.contains(says), errors.constData());

        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(LockHolder(home), Pid(first));
        QCOMPARE(LogCount(), logged);
        QVERIFY(
            !QFileInfo::exists(QDir(home.DataFolder()).filePath(OperationLogCli::DumpFileName)));
        if (args.isEmpty()) {
            QByteArray firstErrors;
            QTRY_VERIFY((firstErrors += first.readAllStandardError())
                            .contains("A later start asked for the window"));
        }
        Kill(first);
    }

    // A folder held by a program that does not answer (here this test): the start says that
    // Tolvane is already running, and opens no store.
    void startOnAFolderHeldByAnotherProgramOpensNoStore() {
        const TempDataHome home;
        QLockFile held(QDir(DatabaseContext().DataFolder()).filePath(SingleInstance::LockFileName));
        QVERIFY(held.tryLock(0));
        QProcess program;
        Start(program, home);
        QVERIFY(program.waitForStarted());
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT(
            (errors += program.readAllStandardError()).contains("no window of it answers"), 20000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(
            QDir(home.DataFolder()).filePath(DatabaseContext::DatabaseFileName)));
        Kill(program);
    }

    // The lock of a program that was killed is taken over by the next start.
    void staleLockAfterAKillDoesNotBlockTheNextStart() {
        const TempDataHome home;
        QProcess killed;
        Start(killed, home);
        QVERIFY(WaitUntilShown(killed));
        const QByteArray killedPid = Pid(killed);
        Kill(killed);
        QCOMPARE(LockHolder(home), killedPid);

        QProcess next;
        Start(next, home);
        QVERIFY(next.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(LockHolder(home), Pid(next), 20000);
        QCOMPARE(next.state(), QProcess::Running);
        Kill(next);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
