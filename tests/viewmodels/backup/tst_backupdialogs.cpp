/*
 * Tests the two backup dialog view models on their own: a test sets options, calls the click
 * method with a password and reads the QVariant that comes back. An invalid QVariant means
 * refused, with the reason in ErrorMessage; a valid one holds the ExportBackupResult or
 * ImportBackupResult. Each table row gets a fresh view model, so no message or option carries over
 * from the row before. Signal spies check that setting a value announces real changes only.
 */
#include "viewmodels/backup/ExportBackupDialogViewModel.h"
#include "viewmodels/backup/ImportBackupDialogViewModel.h"

#include <QSignalSpy>
#include <QTest>

// The export and import dialogs' rules: which password passes, which message the first failing
// rule shows, and what the result carries.
class BackupDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Fixes the local zone before any time is converted: importDialogDescribesTheFile expects
    // Berlin time, which would otherwise depend on the machine.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    // The rules apply in a fixed order, blank, then length, then match, and rows that break
    // several pin it: "1234567" with "x" is both too short and mismatched, and expects the length
    // message.
    void exportPasswordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error"); // empty: accepted
        const QString empty = QStringLiteral("备份密码不能为空");
        const QString tooShort = QStringLiteral("密码至少需要8个字符");
        const QString mismatch = QStringLiteral("两次输入的密码不一致");
        QTest::newRow("empty") << ""
                               << "" << empty;
        QTest::newRow("empty, confirmation filled") << ""
                                                    << "password" << empty;
        // Long enough for the length rule and equal to its confirmation, so only the blank check
        // can refuse it.
        QTest::newRow("eight spaces") << "        "
                                      << "        " << empty;
        // U+3000 is the ideographic space, outside ASCII. A blank check that knew ASCII spaces
        // only would pass these four characters on to the length rule, which shows another
        // message.
        QTest::newRow("white space of all kinds") << " \t\n\u3000"
                                                  << " \t\n\u3000" << empty;
        QTest::newRow("seven characters") << "1234567"
                                          << "1234567" << tooShort;
        QTest::newRow("seven characters, confirmation differs") << "1234567"
                                                                << "x" << tooShort;
        QTest::newRow("eight characters") << "12345678"
                                          << "12345678"
                                          << "";
        // Length counts QString units, not visible characters: six digits plus an emoji stored as
        // a surrogate pair make 6 + 2 = 8.
        QTest::newRow("eight UTF-16 units") << "123456😀"
                                            << "123456😀"
                                            << "";
        QTest::newRow("letter case differs") << "Password"
                                             << "password" << mismatch;
        QTest::newRow("confirmation missing") << "password"
                                              << "" << mismatch;
        QTest::newRow("spaces kept") << "  pass word  "
                                     << "  pass word  "
                                     << "";
        // Trimming before the comparison would make these two equal and let the row pass.
        QTest::newRow("spaces differ") << "  pass word  "
                                       << "pass word" << mismatch;
    }
    void exportPasswordRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        ExportBackupDialogViewModel vm;
        QSignalSpy changed(&vm, &ExportBackupDialogViewModel::ErrorMessageChanged);
        const QVariant result = vm.OnExportClick(password, confirmation);
        QCOMPARE(vm.ErrorMessage(), error);
        QCOMPARE(result.isValid(), error.isEmpty());
        // The message starts out empty, so an accepted password changes nothing and emits nothing.
        // A refused one emits once, for the new text, with no extra signal for clearing an empty
        // message.
        QCOMPARE(changed.count(), error.isEmpty() ? 0 : 1);
        if (result.isValid()) {
            // Exactly as typed: never trimmed.
            QCOMPARE(result.value<ExportBackupResult>().Password, password);
        }
    }

    void exportOptionsReachTheResult() {
        ExportBackupDialogViewModel vm;
        QVERIFY(vm.IncludeSettings());
        QVERIFY(!vm.IncludeLogs());
        auto result = vm.OnExportClick("password", "password").value<ExportBackupResult>();
        QVERIFY(result.IncludeSettings);
        QVERIFY(!result.IncludeLogs);

        QSignalSpy settings(&vm, &ExportBackupDialogViewModel::IncludeSettingsChanged);
        vm.SetIncludeSettings(false);
        vm.SetIncludeSettings(false);
        vm.SetIncludeLogs(true);
        QCOMPARE(settings.count(), 1);
        // The same view model is clicked a second time: the result follows the options as they
        // stand at the click.
        result = vm.OnExportClick("password", "password").value<ExportBackupResult>();
        QVERIFY(!result.IncludeSettings);
        QVERIFY(result.IncludeLogs);
    }

    // A new attempt clears the old message first, so a valid one leaves none behind.
    void retryClearsTheMessage() {
        ExportBackupDialogViewModel vm;
        QVERIFY(!vm.OnExportClick("short", "short").isValid());
        QVERIFY(!vm.ErrorMessage().isEmpty());
        QVERIFY(vm.OnExportClick("long enough", "long enough").isValid());
        QCOMPARE(vm.ErrorMessage(), QStringLiteral(""));

        // Import refuses a blank password but sets no minimum length: one character, too short for
        // an export, passes here.
        ImportBackupDialogViewModel import;
        QVERIFY(!import.OnImportClick(" ").isValid());
        QCOMPARE(import.ErrorMessage(), QStringLiteral("备份密码不能为空"));
        QVERIFY(import.OnImportClick("x").isValid());
        QCOMPARE(import.ErrorMessage(), QStringLiteral(""));
    }

    // Indexes 0, 1 and 2 stand for Skip, Overwrite and Rename, and an index outside that range
    // falls back to Skip. The refused row's strategy is a filler, as the test returns before
    // comparing it.
    void importChoicesMapToTheResult_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("mode"); // -1: refused
        QTest::addColumn<int>("strategy");
        const int merge = int(ImportMode::Merge);
        const int overwrite = int(ImportMode::Overwrite);
        QTest::newRow("defaults") << "pw" << true << 0 << merge << int(ConflictStrategy::Skip);
        QTest::newRow("one character") << "x" << true << 0 << merge << int(ConflictStrategy::Skip);
        QTest::newRow("overwrite strategy")
            << "pw" << true << 1 << merge << int(ConflictStrategy::Overwrite);
        QTest::newRow("rename strategy")
            << "pw" << true << 2 << merge << int(ConflictStrategy::Rename);
        QTest::newRow("index past the list")
            << "pw" << true << 3 << merge << int(ConflictStrategy::Skip);
        QTest::newRow("no selection") << "pw" << true << -1 << merge << int(ConflictStrategy::Skip);
        // In overwrite mode the chosen index still reaches the result: 2 gives Rename and is not
        // reset to Skip.
        QTest::newRow("overwrite mode keeps the hidden strategy")
            << "pw" << false << 2 << overwrite << int(ConflictStrategy::Rename);
        QTest::newRow("spaces kept")
            << " pw " << false << 0 << overwrite << int(ConflictStrategy::Skip);
        QTest::newRow("blank") << "\t " << true << 0 << -1 << 0;
    }
    void importChoicesMapToTheResult() {
        QFETCH(QString, password);
        QFETCH(bool, merge);
        QFETCH(int, index);
        QFETCH(int, mode);
        QFETCH(int, strategy);
        ImportBackupDialogViewModel vm;
        vm.SetIsMergeMode(merge);
        vm.SetConflictStrategyIndex(index);
        const QVariant result = vm.OnImportClick(password);
        QCOMPARE(result.isValid(), mode >= 0);
        if (!result.isValid())
            return;
        const auto choice = result.value<ImportBackupResult>();
        QCOMPARE(choice.Password, password);
        QCOMPARE(int(choice.Mode), mode);
        QCOMPARE(int(choice.ConflictStrategy), strategy);
    }

    void importDialogDescribesTheFile() {
        ImportBackupDialogViewModel empty;
        QCOMPARE(empty.BackupTimestamp(), QStringLiteral(""));
        QCOMPARE(empty.AccountCount(), QStringLiteral("0"));
        QCOMPARE(empty.CategoryCount(), QStringLiteral("0"));
        QCOMPARE(empty.AppVersion(), QStringLiteral(""));
        QVERIFY(empty.IsMergeMode());
        QCOMPARE(empty.ConflictStrategyIndex(), 0);

        BackupFile file;
        // The fraction is cut, not rounded: 09.9 seconds show as 09. Berlin is one hour ahead of
        // UTC in early March, so 13:05 becomes 14:05.
        file.Timestamp = *DateTime::TryParse(QStringLiteral("2025-03-02T13:05:09.9Z"));
        file.Timestamp = file.Timestamp.ToUniversalTime();
        file.AppVersion = QStringLiteral("2.1.0");
        file.Metadata = BackupMetadata{12, 3, true, true};
        const ImportBackupDialogViewModel vm(file);
        // UTC written, local time shown.
        QCOMPARE(vm.BackupTimestamp(), QStringLiteral("2025-03-02 14:05:09"));
        QCOMPARE(vm.AccountCount(), QStringLiteral("12"));
        QCOMPARE(vm.CategoryCount(), QStringLiteral("3"));
        QCOMPARE(vm.AppVersion(), QStringLiteral("2.1.0"));

        // Metadata is optional; without it both counts fall back to "0", as in a dialog given no
        // file.
        file.Metadata.reset();
        const ImportBackupDialogViewModel withoutMetadata(file);
        QCOMPARE(withoutMetadata.AccountCount(), QStringLiteral("0"));
        QCOMPARE(withoutMetadata.CategoryCount(), QStringLiteral("0"));
    }

    void importChoicesAnnounceTheirChanges() {
        ImportBackupDialogViewModel vm;
        QSignalSpy mode(&vm, &ImportBackupDialogViewModel::IsMergeModeChanged);
        QSignalSpy index(&vm, &ImportBackupDialogViewModel::ConflictStrategyIndexChanged);
        // Merge mode and index 0 are the starting values, so the first call to each setter is
        // silent and only the second one counts.
        vm.SetIsMergeMode(true);
        vm.SetIsMergeMode(false);
        vm.SetConflictStrategyIndex(0);
        vm.SetConflictStrategyIndex(2);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(index.count(), 1);
    }
};

QTEST_GUILESS_MAIN(BackupDialogsTest)
#include "tst_backupdialogs.moc"
