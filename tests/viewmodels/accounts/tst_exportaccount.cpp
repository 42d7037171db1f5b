/*
 * Runs the account export from the ticked rows to the files on disk. FakeDialogHost takes the
 * place of the pickers and message boxes: a case sets the path it should answer with, then reads
 * what was asked from PathPicks and Messages. Writing goes on after OnExportClick returns, so
 * cases that reach it wait with the QTRY macros, which keep the event loop running. Files go to a
 * temporary folder, and single exports are read back and compared with the link of the account.
 */
#include "services/AccountExporter.h"
#include "utils/OtpUrlGenerator.h"
#include "utils/QrCodeDecoder.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/accounts/AccountPageFakes.h"
#include "viewmodels/accounts/ExportAccountDialogModel.h"
#include "viewmodels/accounts/ExportAccountViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The accounts share one secret and, unless told otherwise, one issuer. The issuer does not show
// up in the suggested file names, which are built from the account name.
AccountPtr MakeAccount(const QString& name, const QString& issuer = QStringLiteral("Mail")) {
    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(issuer);
    account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
    return account;
}

AccountList Accounts(const QStringList& names) {
    AccountList accounts;
    for (const QString& name : names)
        accounts.push_back(MakeAccount(name));
    return accounts;
}

// Every property change of `object`, in order, by name.
class ChangeLog : public QObject {
public:
    // The connection uses this object as its context, so it ends when the log is destroyed. The
    // log does not own the watched object.
    explicit ChangeLog(ViewModelBase* object) {
        connect(object, &ViewModelBase::PropertyChanged, this,
                [this](const QString& name) { Names.append(name); });
    }
    // Public so that a case can clear it between two steps.
    QStringList Names;
};

} // namespace

// Only the application object is shared; every case builds its own view model or dialog. The host
// is declared before the dialogs that use it and so outlives them, as locals are destroyed in
// reverse order.
class ExportAccountTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;

private slots:
    void initTestCase() {
        _app = std::make_unique<UiApplication>();
        // Messages, picker titles and status lines are compared word for word in English.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
    }
    void cleanupTestCase() { _app.reset(); }

    // The limit is 30 characters: a text of 30 stays whole, and one of 31 is cut to its first 30
    // with "..." added.
    void rowsStartTickedAndShortenTheirTexts() {
        auto thirty = MakeAccount(QString(30, u'n'), QString());
        thirty->SetIssuer(QString());
        const AccountList accounts{thirty, MakeAccount(QString(31, u'm'), QString(31, u'i'))};
        ExportAccountViewModel vm(accounts);
        QCOMPARE(vm.Accounts().size(), 2);
        QCOMPARE(vm.SelectedCount(), 2);
        // All rows start ticked, and the selection keeps the order of the accounts passed in.
        QCOMPARE(vm.GetSelectedAccounts(), accounts);
        ExportAccountItem* first = vm.Accounts().at(0);
        QCOMPARE(first->DisplayName(), QString(30, u'n'));
        // Checked apart from the next line because QCOMPARE treats null and empty strings as
        // equal. The account's null issuer has to reach the row as an empty string that is not
        // null.
        QVERIFY(!first->Issuer().isNull());
        QCOMPARE(first->Issuer(), QString());
        QCOMPARE(first->DisplayIssuer(), QString());
        ExportAccountItem* second = vm.Accounts().at(1);
        QCOMPARE(second->DisplayName(), QString(30, u'm') + "...");
        QCOMPARE(second->DisplayIssuer(), QString(30, u'i') + "...");
        // The view model itself starts in single mode even with two accounts; the choice by number
        // of accounts is made by ExportAccountDialogModel.
        QCOMPARE(vm.ExportMode(), ExportMode::Single);
        QCOMPARE(vm.SelectedFormat(), ExportFormat::QrCode);
        QVERIFY(!vm.IsBusy());
        QVERIFY(vm.StatusMessage().isNull());

        ExportAccountViewModel empty({});
        QCOMPARE(empty.SelectedCount(), 0);
        QVERIFY(empty.GetSelectedAccounts().empty());
    }

    void tickingAnnouncesTheRowThenTheCount() {
        ExportAccountViewModel vm(Accounts({"a", "b", "c"}));
        ExportAccountItem* row = vm.Accounts().at(1);
        ChangeLog rowChanges(row);
        ChangeLog changes(&vm);
        QSignalSpy count(&vm, &ExportAccountViewModel::SelectedCountChanged);
        // The row is ticked already, so setting it again must announce nothing.
        row->SetIsSelected(true);
        QVERIFY(rowChanges.Names.isEmpty());
        QVERIFY(changes.Names.isEmpty());
        row->SetIsSelected(false);
        QCOMPARE(rowChanges.Names, QStringList{"IsSelected"});
        // The view model listens to its rows and reports only the count; the row reports its own
        // tick.
        QCOMPARE(changes.Names, QStringList{"SelectedCount"});
        QCOMPARE(count.size(), 1);
        QCOMPARE(vm.SelectedCount(), 2);
        // A list taken earlier does not follow later ticks.
        const AccountList taken = vm.GetSelectedAccounts();
        vm.Accounts().at(0)->SetIsSelected(false);
        QCOMPARE(taken.size(), size_t(2));
        // Rows 0 and 1 are unticked by now, which leaves the third account alone.
        QCOMPARE(vm.GetSelectedAccounts(), AccountList{vm.Accounts().at(2)->Account()});
    }

    // Opening picks the mode from the number of accounts; a batch offers QR pictures only, and
    // the format stays QR when the mode turns back.
    void modeAndFormatTransitions() {
        FakeDialogHost host;
        ExportAccountDialogModel one(Accounts({"a"}), host);
        ExportAccountViewModel& single = *one.ViewModel();
        QVERIFY(single.IsSingleMode());
        QVERIFY(single.CanSelectFormat());
        one.OnUrlFormatClick();
        QVERIFY(single.IsUrlFormat());
        one.OnQrCodeFormatClick();
        QVERIFY(single.IsQrCodeFormat());

        ExportAccountDialogModel three(Accounts({"a", "b", "c"}), host);
        ExportAccountViewModel& batch = *three.ViewModel();
        QVERIFY(batch.IsBatchMode());
        QVERIFY(!batch.CanSelectFormat());
        QVERIFY(batch.IsQrCodeFormat());
        QCOMPARE(batch.SelectedCount(), 3);
        // The click is ignored in batch mode, so the format stays QR.
        three.OnUrlFormatClick();
        QVERIFY(batch.IsQrCodeFormat());

        ExportAccountViewModel vm(Accounts({"a"}));
        // Set to Url first, so that the change to batch mode has a format to force back and the
        // last three names appear in the log.
        vm.SetSelectedFormat(ExportFormat::Url);
        ChangeLog changes(&vm);
        vm.SetExportMode(ExportMode::Batch);
        // The order is part of the check: first the mode and what depends on it, then the format
        // and its two flags.
        QCOMPARE(changes.Names,
                 (QStringList{"ExportMode", "IsSingleMode", "IsBatchMode", "CanSelectFormat",
                              "SelectedFormat", "IsQrCodeFormat", "IsUrlFormat"}));
        QVERIFY(vm.IsQrCodeFormat());
        vm.SetExportMode(ExportMode::Single);
        QVERIFY(vm.IsQrCodeFormat());
        QVERIFY(vm.CanSelectFormat());
        // Emptied so that the repeated mode below can be seen to announce nothing.
        changes.Names.clear();
        vm.SetExportMode(ExportMode::Single);
        QVERIFY(changes.Names.isEmpty());

        // An empty list opens in batch mode, like the one with three accounts; single mode is for
        // exactly one.
        ExportAccountDialogModel emptyDialog({}, host);
        QVERIFY(emptyDialog.ViewModel()->IsBatchMode());

        // The view model's own commands.
        vm.SetBatchModeCommand()->Execute();
        QVERIFY(vm.IsBatchMode());
        vm.SetSingleModeCommand()->Execute();
        QVERIFY(vm.IsSingleMode());
        QSignalSpy count(&vm, &ExportAccountViewModel::SelectedCountChanged);
        // This command announces the count even though no tick has changed.
        vm.NotifySelectionChangedCommand()->Execute();
        QCOMPARE(count.size(), 1);
    }

    void selectAllAndDeselectAll() {
        FakeDialogHost host;
        ExportAccountDialogModel dialog(Accounts({"a", "b"}), host);
        QSignalSpy count(dialog.ViewModel(), &ExportAccountViewModel::SelectedCountChanged);
        // Both rows start ticked, so both change here and the signals add up to 2 + 1 = 3. A row
        // that was already unticked would not announce itself.
        dialog.OnDeselectAllClick();
        QCOMPARE(dialog.ViewModel()->SelectedCount(), 0);
        // One per row that changed, and one more at the end.
        QCOMPARE(count.size(), 3);
        dialog.OnSelectAllClick();
        QCOMPARE(dialog.ViewModel()->SelectedCount(), 2);
    }

    // The check for an empty selection comes before the picker and before the busy state, so
    // neither is touched.
    void nothingTickedShowsTheMessageOnly() {
        FakeDialogHost host;
        ExportAccountDialogModel dialog(Accounts({"a", "b"}), host);
        dialog.OnDeselectAllClick();
        dialog.OnExportClick();
        // The host records a message as title and text with a bar between them.
        QCOMPARE(host.Messages, QStringList{"Export Account|Please select at least one account"});
        QVERIFY(host.PathPicks.isEmpty());
        QVERIFY(!dialog.ViewModel()->IsBusy());
        QVERIFY(dialog.ViewModel()->StatusMessage().isNull());
    }

    // A cancelled picker ends the export quietly and leaves the dialog idle.
    void aCancelledPickerLeavesTheDialogIdle_data() {
        // The pick column is the request as the host records it: kind and title, and for a file
        // also the suggested name, the filter label and the pattern.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("url");
        QTest::addColumn<QString>("pick");
        // The slash cannot stay in a file name and becomes an underscore, so "Mail/work" suggests
        // Mail_work_QR.png.
        QTest::newRow("one QR") << QStringList{"Mail/work"} << false
                                << "save|Save QR Code|Mail_work_QR.png|PNG Image|*.png";
        // An empty account name leaves just the ending, "_OTP.txt".
        QTest::newRow("one link") << QStringList{""} << true
                                  << "save|Save URL|_OTP.txt|Text File|*.txt";
        QTest::newRow("batch") << QStringList{"a", "b"} << false << "folder|Select Save Folder";
    }
    void aCancelledPickerLeavesTheDialogIdle() {
        QFETCH(QStringList, names);
        QFETCH(bool, url);
        QFETCH(QString, pick);
        // No path is set on the host, which makes its picker answer as cancelled.
        FakeDialogHost host;
        ExportAccountDialogModel dialog(Accounts(names), host);
        if (url)
            dialog.OnUrlFormatClick();
        QSignalSpy closed(&dialog, &ExportAccountDialogModel::CloseRequested);
        QSignalSpy busy(dialog.ViewModel(), &ExportAccountViewModel::IsBusyChanged);
        dialog.OnExportClick();
        QCOMPARE(host.PathPicks, QStringList{pick});
        // Busy goes on and off again, two signals, and all of it before OnExportClick returns, so
        // no waiting is needed.
        QCOMPARE(busy.size(), 2);
        QVERIFY(!dialog.ViewModel()->IsBusy());
        QVERIFY(dialog.ViewModel()->StatusMessage().isNull());
        QVERIFY(host.Messages.isEmpty());
        QVERIFY(closed.isEmpty());
    }

    // One ticked account goes through the save picker, even from a batch dialog.
    void oneFileExport_data() {
        QTest::addColumn<bool>("url");
        QTest::newRow("QR picture") << false;
        QTest::newRow("link file") << true;
    }
    void oneFileExport() {
        QFETCH(bool, url);
        QTemporaryDir dir;
        FakeDialogHost host;
        // The name has no extension; the file is expected under exactly the path the picker
        // returned.
        host.SavePath = dir.filePath("chosen");
        const AccountList accounts = Accounts({"a", "b"});
        ExportAccountDialogModel dialog(accounts, host);
        ExportAccountViewModel& vm = *dialog.ViewModel();
        // Two accounts open the dialog in batch mode; with only "b" left ticked, the export asks
        // for one file and not for a folder.
        vm.Accounts().at(0)->SetIsSelected(false);
        if (url) {
            // Has to come before the format click, which batch mode ignores.
            vm.SetExportMode(ExportMode::Single);
            dialog.OnUrlFormatClick();
        }
        QSignalSpy closed(&dialog, &ExportAccountDialogModel::CloseRequested);
        dialog.OnExportClick();
        // The click returns while the export is still under way, so the result can only be
        // awaited.
        QVERIFY(vm.IsBusy());
        QCOMPARE(host.PathPicks.size(), 1);
        QVERIFY(host.PathPicks.front().contains(url ? "|b_OTP.txt|" : "|b_QR.png|"));
        QTRY_COMPARE(vm.StatusMessage(), QStringLiteral("Export successful!"));
        // The success line shows with the buttons still off, then the dialog closes.
        QVERIFY(vm.IsBusy());
        QVERIFY(closed.isEmpty());
        // The dialog closes a while after the success line appears, so this waits up to 5000
        // milliseconds for the signal.
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        // The signal's argument tells the receiver that the export went through.
        QCOMPARE(closed.front().front().toBool(), true);
        QVERIFY(!vm.IsBusy());

        // Index 1 is "b", the account that was left ticked.
        const QString link = OtpUrlGenerator::Generate(*accounts[1]);
        if (url) {
            QFile file(host.SavePath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The link file is UTF-8 text with a single newline at the end.
            QCOMPARE(file.readAll(), link.toUtf8() + '\n');
        } else {
            // The picture is decoded and its text compared, so size and styling may change without
            // breaking the case. The format is named because the path has no extension.
            QCOMPARE(QrCodeDecoder::DecodeQrTexts(QImage(host.SavePath, "PNG")), QStringList{link});
        }
        QVERIFY(host.Messages.isEmpty());
    }

    void aFailedOneFileExportShowsWhyAndStaysOpen() {
        QTemporaryDir dir;
        FakeDialogHost host;
        // The folder "missing" is never created, so the file cannot be opened for writing.
        host.SavePath = dir.filePath("missing/a_QR.png");
        ExportAccountDialogModel dialog(Accounts({"a"}), host);
        QSignalSpy closed(&dialog, &ExportAccountDialogModel::CloseRequested);
        // Has to be set before the click. It also makes the case fail if the warning does not
        // appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Exporting accounts failed"));
        dialog.OnExportClick();
        QTRY_COMPARE(host.Messages.size(), 1);
        QVERIFY(host.Messages.front().startsWith("Export failed|Cannot write"));
        // An otpauth link carries the key in its "secret=" field, so the error shown must not
        // quote the link.
        QVERIFY(!host.Messages.front().contains("secret="));
        // The dialog is idle and still open, so the export can be tried again.
        QVERIFY(!dialog.ViewModel()->IsBusy());
        QVERIFY(dialog.ViewModel()->StatusMessage().isNull());
        QVERIFY(closed.isEmpty());
    }

    void folderExportCountsTheFilesWritten() {
        QTemporaryDir dir;
        FakeDialogHost host;
        host.FolderPath = dir.path();
        // A folder in the way of c's picture.
        QVERIFY(QDir(dir.path()).mkdir("c_QR.png"));
        // "a/b" and "a_b" both turn into the file name a_b, so one gets " (2)" instead of
        // overwriting the other. With c blocked by the folder, 2 of 3 are written.
        ExportAccountDialogModel dialog(Accounts({"a/b", "a_b", "c"}), host);
        QSignalSpy closed(&dialog, &ExportAccountDialogModel::CloseRequested);
        QString statusBehindSummary;
        // Reads the status while the summary message is up, as that is the moment at which both
        // should show the same text.
        host.WhileMessageShows = [&] { statusBehindSummary = dialog.ViewModel()->StatusMessage(); };
        // A file that cannot be written is logged and skipped, and the others are still exported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Skipped the QR picture c_QR.png"));
        dialog.OnExportClick();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(host.PathPicks, QStringList{"folder|Select Save Folder"});
        QCOMPARE(host.Messages, QStringList{"Export Account|Successfully exported 2/3 accounts"});
        QCOMPARE(statusBehindSummary, QStringLiteral("Successfully exported 2/3 accounts"));
        // A partly successful batch still closes the dialog with true.
        QCOMPARE(closed.front().front().toBool(), true);
        QVERIFY(!dialog.ViewModel()->IsBusy());
        // QDir::Files leaves out the folder c_QR.png. Sorted by name, the space in "a_b (2)" comes
        // before the underscore in "a_b_QR.png".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"a_b (2)_QR.png", "a_b_QR.png"}));
    }
};

// Generates a main of its own, so this test has to be built as a separate executable from others
// that use QTEST_MAIN.
QTEST_MAIN(ExportAccountTest)
#include "tst_exportaccount.moc"
