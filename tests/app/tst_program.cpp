#include "data/DatabaseContext.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The real program, started as a user would on a fresh installation.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnAFreshInstallationAndShowsItsWindow() {
        const TempDataHome home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.Path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TOLVANE_BINARY_DIR "/src/tolvane"), {});
        QVERIFY(program.waitForStarted());

        // Start-up runs once the window is shown; it seeds the built-in service providers, so
        // they tell that the window has been shown.
        const QString database =
            QDir(home.DataFolder()).filePath(DatabaseContext::DatabaseFileName);
        QTRY_VERIFY_WITH_TIMEOUT(
            program.state() != QProcess::Running ||
                (QFileInfo::exists(database) &&
                 RawSql::Value(DatabaseContext(),
                               "SELECT COUNT(*) FROM sqlite_master WHERE name = 'ServiceProviders'")
                         .toInt() == 1 &&
                 RawSql::Value(DatabaseContext(), "SELECT COUNT(*) FROM ServiceProviders").toInt() >
                     0),
            20000);
        QCOMPARE(program.state(), QProcess::Running);

        program.kill();
        QVERIFY(program.waitForFinished());
        const QByteArray errors = program.readAllStandardError();
        // QML reports broken views on standard error; nothing else should appear there but
        // the platform's own notes.
        for (const QByteArray& line : errors.split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith("QStandardPaths:") ||
                         line.startsWith("This plugin does not support"),
                     line.constData());
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
