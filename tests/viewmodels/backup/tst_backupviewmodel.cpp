/*
 * Runs whole exports and imports through BackupViewModel, on a store from StoreFixture and with
 * files on disk. FakeDialogHost stands in for the windows: it keeps each dialog model and picker
 * callback the page hands over, and the test answers them in the order a user would. Fixture ties
 * store, service, page and host together, and its Export and Import helpers walk a flow up to its
 * last answer. Work may go on after a callback returns, so the helpers wait on dialog counts and
 * IsBusy while events keep running. Tests of failed or cancelled flows compare a Snapshot from
 * before with one from after.
 */
#include "data/CategoryRepository.h"
#include "services/BackupJsonContext.h"
#include "services/BackupService.h"
#include "support/RawSql.h"
#include "support/SmallFileSystem.h"
#include "support/StoreFixture.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/backup/BackupMessageViewModel.h"
#include "viewmodels/backup/BackupViewModel.h"
#include "viewmodels/backup/ExportBackupDialogViewModel.h"
#include "viewmodels/backup/ImportBackupDialogViewModel.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used wherever a flow should succeed. At 15 characters it passes the export dialog's minimum of
// eight; a shorter one would stop Export at the dialog.
const QString Password = QStringLiteral("backup password");

// Records what the page opens and lets the test close it: a dialog with its result, a picker
// with its answer.
class FakeDialogHost : public IDialogHost {
public:
    // Entries stay in the list after Closed has been called, so a test can still read the model of
    // a dialog that is long answered.
    struct Dialog {
        QString View;
        std::unique_ptr<QObject> Model;
        std::function<void(const QVariant&)> Closed;
    };
    // One shape for both kinds of picker: an open picker leaves SuggestedName empty, and a save
    // picker has exactly one filter. An empty list passed to Done means cancelled.
    struct Picker {
        QString Title;
        QList<FileTypeFilter> Filters;
        QString SuggestedName;
        std::function<void(const QStringList&)> Done;
    };

    // Both lists only grow, so back() is the latest entry and a rise in size shows that something
    // new was opened.
    std::vector<Dialog> Dialogs;
    std::vector<Picker> Pickers;

    // Takes ownership of the raw model pointer: it is deleted with its entry, when the host goes.
    bool ShowDialog(const QString& view, QObject* model,
                    std::function<void(const QVariant&)> closed) override {
        Dialogs.push_back({view, std::unique_ptr<QObject>(model), std::move(closed)});
        return true;
    }
    // QFAIL marks the running test as failed but returns from this override only, so the test body
    // carries on after it.
    void ShowMessage(const QString&, const QString&, std::function<void()>) override {
        QFAIL("The backup page shows its own message window");
    }
    void ShowConfirm(const QString&, const QString&, std::function<void(bool)>) override {
        QFAIL("The backup page asks nothing");
    }
    void PickOpenFiles(const QString& title, const QList<FileTypeFilter>& filters, bool multiple,
                       std::function<void(const QStringList&)> done) override {
        QVERIFY(!multiple);
        Pickers.push_back({title, filters, QString(), std::move(done)});
    }
    void PickSaveFile(const QString& title, const QString& suggestedName,
                      const FileTypeFilter& type,
                      std::function<void(const QString&)> done) override {
        // The page expects a single path here, while Done takes a list for both pickers. The
        // wrapper passes on the first path, or a null string when the list is empty, which is how
        // a cancelled save reaches the page.
        Pickers.push_back({title, {type}, suggestedName, [done](const QStringList& paths) {
                               done(paths.isEmpty() ? QString() : paths.first());
                           }});
    }
    void PickFolder(const QString&, std::function<void(const QString&)>) override {
        QFAIL("The backup page picks no folder");
    }

    // The messages shown so far, as "title|text".
    QStringList Messages() const {
        QStringList messages;
        for (const Dialog& dialog : Dialogs) {
            // The cast gives null for the export and import dialogs, so they are passed over and
            // only message models count.
            if (const auto* m = qobject_cast<const BackupMessageViewModel*>(dialog.Model.get())) {
                // QCOMPARE returns without a value on failure, which does not compile in a
                // function that returns a list; QTEST_ASSERT stops the program instead.
                QTEST_ASSERT(m->ButtonText() == u"OK");
                messages.append(m->Title() + QLatin1Char('|') + m->Message());
            }
        }
        return messages;
    }
};

// Members are built from top to bottom, and each takes references to those above it or to the
// StoreFixture base: the service needs the categories, the page needs the service. Keep this order
// when adding one.
struct Fixture : StoreFixture {
    CategoryRepository categories{context};
    BackupService backup{accounts, categories, settings, logs, security};
    BackupViewModel vm{backup, accounts, categories};
    FakeDialogHost host;

    Fixture() {
        settings.PreloadAsync();
        // The page opens nothing until it has a host, so this must come before any flow;
        // withoutHostNothingOpens covers the other case.
        vm.SetDialogHost(host);
    }

    // A name in the home folder; a full path stays as it is.
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }

    // Three accounts and two categories: the counts 3 and 2 expected in summaries, log details and
    // metadata come from here.
    void Seed() {
        for (const char* name : {"alice", "bob", "carol"}) {
            Account account;
            account.SetName(QString::fromLatin1(name));
            account.SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
            store.AddAccountAsync(account);
        }
        for (const char* name : {"Work", "Home"}) {
            Category category;
            category.SetName(QString::fromLatin1(name));
            categories.AddAsync(category);
        }
    }

    // Every stored row.
    QStringList Snapshot() const {
        // Settings and operation logs are read as well as accounts and categories, so equal
        // snapshots also show that no last-backup time and no log entry was written.
        QStringList all =
            RawSql::Column(context, QStringLiteral("SELECT Id||Name||Secret FROM Accounts"));
        all += RawSql::Column(context, QStringLiteral("SELECT Id||Name FROM Categories"));
        all += RawSql::Column(context, QStringLiteral("SELECT Key||Value FROM Settings"));
        all += RawSql::Column(context, QStringLiteral("SELECT Id||Operation FROM OperationLogs"));
        return all;
    }

    // Replaces a file that already exists. The content is flushed when QFile goes out of scope, so
    // it is on disk once this returns.
    void WriteFile(const QString& name, const QByteArray& content) const {
        QFile file(PathOf(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Runs the export up to the save picker and answers it with `name` (none: cancelled).
    void Export(const QString& name, bool includeLogs = false) {
        // The dialog is expected at once, with no wait before back() is read. If the page is still
        // busy from an earlier flow, it opens nothing and back() is an old entry.
        vm.ExportBackupAsync();
        QCOMPARE(host.Dialogs.back().View, QStringLiteral("backup/ExportBackupDialog"));
        auto* dialog = qobject_cast<ExportBackupDialogViewModel*>(host.Dialogs.back().Model.get());
        QVERIFY(dialog);
        dialog->SetIncludeLogs(includeLogs);
        // Counted before the dialog closes, because the picker may open during that call or later
        // from the event loop; waiting for one more covers both.
        const size_t pickers = host.Pickers.size();
        host.Dialogs.back().Closed(dialog->OnExportClick(Password, Password));
        QTRY_COMPARE(host.Pickers.size(), pickers + 1);
        // The page is idle while the picker waits for an answer. Callers read the messages and the
        // file right after this helper, so the write has to be finished when Done returns.
        QVERIFY(!vm.IsBusy());
        host.Pickers.back().Done(name.isEmpty() ? QStringList() : QStringList{PathOf(name)});
    }

    // Picks the file `name`, and when the import dialog opens confirms it with `password`.
    void Import(const QString& name, const QString& password = Password, bool merge = true) {
        vm.ImportBackupAsync();
        QCOMPARE(host.Pickers.back().Title, QStringLiteral("Select Backup File"));
        // Taken before the file is picked. Reading the file ends in one new dialog either way: the
        // import dialog, or a message when the file cannot be used.
        const size_t dialogs = host.Dialogs.size();
        host.Pickers.back().Done({PathOf(name)});
        QTRY_COMPARE(host.Dialogs.size(), dialogs + 1);
        QTRY_VERIFY(!vm.IsBusy());
        auto* dialog = qobject_cast<ImportBackupDialogViewModel*>(host.Dialogs.back().Model.get());
        if (dialog == nullptr)
            return; // a message instead
        // The conflict strategy stays at index 0, Skip, so in a merge the entries that already
        // exist are left alone.
        dialog->SetIsMergeMode(merge);
        host.Dialogs.back().Closed(dialog->OnImportClick(password));
        // The import dialog was the first new entry and the closing message is the second, whether
        // the import succeeded or failed.
        QTRY_COMPARE(host.Dialogs.size(), dialogs + 2);
        QVERIFY(!vm.IsBusy());
    }
};

} // namespace

// The backup page's two flows, driven through a fake dialog host: what each step writes, logs and
// shows, and that cancelling or failing anywhere leaves nothing half done.
class BackupViewModelTest : public QObject {
    Q_OBJECT

private slots:
    // A time stored by an earlier run is not shown: the setting holds a 2024 date, yet the page
    // says "Never backed up" until it has made an export itself. After that, a language change or
    // a reload must keep the time shown.
    void lastBackupTimeIsThisRunsOnly() {
        Fixture f;
        f.Seed();
        f.settings.SetValueAsync(QStringLiteral("LastBackupTime"),
                                 QStringLiteral("2024-01-01T00:00:00.0000000+00:00"));
        QCOMPARE(f.vm.Title(), QStringLiteral("Backup & Restore"));
        QCOMPARE(f.vm.LastBackupTime(), QStringLiteral("Never backed up"));
        f.vm.LoadDataAsync();
        QCOMPARE(f.vm.AccountCount(), 3);
        QCOMPARE(f.vm.CategoryCount(), 2);
        QCOMPARE(f.vm.LastBackupTime(), QStringLiteral("Never backed up"));

        f.Export(QStringLiteral("a.tolvanebackup"));
        const QString shown = f.vm.LastBackupTime();
        // Only the shape is checked, such as "2025-03-02 14:05:09", since the moment of the export
        // is not known beforehand.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                     .match(shown)
                     .hasMatch(),
                 qPrintable(shown));
        f.vm.OnLanguageChanged();
        f.vm.LoadDataAsync();
        QCOMPARE(f.vm.LastBackupTime(), shown);
    }

    void exportWritesTheFileThenRecordsIt() {
        Fixture f;
        f.Seed();
        f.Export(QStringLiteral("mine.tolvanebackup"), true);
        const FakeDialogHost::Picker& picker = f.host.Pickers.back();
        QCOMPARE(picker.Title, QStringLiteral("Save Backup File"));
        QVERIFY(picker.SuggestedName.startsWith(QStringLiteral("Tolvane_Backup_")));
        QCOMPARE(picker.Filters.size(), 1);
        QCOMPARE(picker.Filters[0].Name, QStringLiteral("Tolvane 备份文件"));
        QCOMPARE(picker.Filters[0].Patterns, QStringList{QStringLiteral("*.tolvanebackup")});

        const QString path = f.PathOf(QStringLiteral("mine.tolvanebackup"));
        QCOMPARE(f.host.Messages(), QStringList{QStringLiteral("Export Successful|Backup file "
                                                               "saved to:\n") +
                                                path});
        // For the owner alone, UTF-8 without a byte-order mark or final line break.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        const QString text = BackupJsonContext::ReadFileText(path);
        QVERIFY(text.startsWith(QStringLiteral("{\n  \"version\": \"1.0\",")));
        QVERIFY(text.endsWith(QLatin1Char('}')));
        const auto file = BackupJsonContext::DeserializeBackupFile(text);
        QCOMPARE(file->Metadata->AccountCount, 3);
        QVERIFY(file->Metadata->HasLogs);

        // The stored time must parse and lie within 60'000 ms, one minute, of now, which leaves
        // room for a slow machine.
        const DateTime stored =
            *DateTime::TryParse(f.settings.GetValueAsync(QStringLiteral("LastBackupTime")));
        QVERIFY(qAbs(stored.ToUnixMilliseconds() - DateTime::UtcNow().ToUnixMilliseconds()) <
                60'000);
        // The newest entry must be the export. Its target is the bare file name, while the message
        // shows the full path.
        const OperationLog log = f.logs.GetRecentAsync(1).front();
        QCOMPARE(log.Operation, QStringLiteral("op.export_backup"));
        QCOMPARE(log.Target, QStringLiteral("mine.tolvanebackup"));
        QCOMPARE(log.Details, QStringLiteral("Accounts=3; Categories=2"));

        // What was written restores.
        Fixture other;
        // This second store is empty, so nothing conflicts under Skip and all three accounts count
        // as imported.
        const ImportResult result =
            other.backup.ImportAsync(*file, Password, ImportMode::Merge, ConflictStrategy::Skip);
        QVERIFY2(result.Success, qPrintable(result.ErrorMessage));
        QCOMPARE(result.AccountsImported, 3);
    }

    // Cancels at three points: the export dialog closed without a result, the save picker left
    // without a path, and the open picker left without a file.
    void cancellingEndsQuietly() {
        Fixture f;
        f.Seed();
        const QStringList before = f.Snapshot();
        f.vm.ExportBackupAsync();
        f.host.Dialogs.back().Closed(QVariant());
        // There is no signal to wait for when nothing should happen; 20 ms of running events gives
        // a wrongly opened picker the chance to appear.
        QTest::qWait(20);
        QVERIFY(f.host.Pickers.empty());

        f.Export(QString());
        f.vm.ImportBackupAsync();
        f.host.Pickers.back().Done({});
        QTest::qWait(20);
        QCOMPARE(f.host.Messages(), QStringList());
        QCOMPARE(f.Snapshot(), before);
        QCOMPARE(f.vm.LastBackupTime(), QStringLiteral("Never backed up"));
        QVERIFY(QDir(f.home.Path()).entryList({QStringLiteral("*.tolvanebackup")}).isEmpty());
    }

    void exportFailuresAreShown() {
        Fixture f;
        f.Seed();
        // A planted link is not followed: the file it points to stays as it was.
        f.WriteFile(QStringLiteral("target"), "keep");
        QVERIFY(QFile::link(f.PathOf(QStringLiteral("target")),
                            f.PathOf(QStringLiteral("link.tolvanebackup"))));
        const QStringList before = f.Snapshot();
        // The path is a link to the target file, so the export must refuse at the write, after
        // dialog and picker have gone through normally.
        f.Export(QStringLiteral("link.tolvanebackup"));
        QCOMPARE(f.host.Messages().size(), 1);
        QVERIFY2(f.host.Messages()[0].startsWith(
                     QStringLiteral("Export Failed|Error exporting backup:\nRefusing to write")),
                 qPrintable(f.host.Messages()[0]));
        QFile target(f.PathOf(QStringLiteral("target")));
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("keep"));
        QCOMPARE(f.Snapshot(), before);
        QCOMPARE(f.vm.LastBackupTime(), QStringLiteral("Never backed up"));

        // Once locked, the export dialog still opens; the failure comes when its result is handed
        // over, before any save picker. The message is read without waiting, so it must be there
        // when Closed returns.
        f.security.LockAsync();
        f.vm.ExportBackupAsync();
        auto* dialog =
            qobject_cast<ExportBackupDialogViewModel*>(f.host.Dialogs.back().Model.get());
        f.host.Dialogs.back().Closed(dialog->OnExportClick(Password, Password));
        QCOMPARE(f.host.Messages().last(),
                 QStringLiteral("Export Failed|Error exporting backup:\nLocked"));
        QVERIFY(!f.vm.IsBusy());
    }

    // A disk that is full fails the export: the earlier backup stays whole, and neither the
    // last-backup time nor the log counts a backup as made.
    void fullDiskFailsTheExport() {
        Fixture f;
        const SmallFileSystem disk;
        // Where the small disk cannot be set up, the test is skipped with the reason and not
        // counted as failed.
        if (!disk.Failure().isEmpty())
            QSKIP(qPrintable(disk.Failure()));
        f.Seed();
        const QString path = disk.FilePath(QStringLiteral("full.tolvanebackup"));
        // The earlier backup has to be written before Fill uses up the space. PathOf leaves the
        // absolute path alone, so the file lands on the small disk and not in the home folder.
        f.WriteFile(path, "the earlier backup");
        QVERIFY(disk.Fill());
        const QStringList before = f.Snapshot();
        f.Export(path);
        // The system's own text for ENOSPC is looked up at run time, so the comparison does not
        // depend on its wording.
        QCOMPARE(f.host.Messages(),
                 QStringList{QStringLiteral("Export Failed|Error exporting backup:\nCannot write "
                                            "'%1': %2")
                                 .arg(path, qt_error_string(ENOSPC))});
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("the earlier backup"));
        QCOMPARE(f.Snapshot(), before);
        QCOMPARE(f.vm.LastBackupTime(), QStringLiteral("Never backed up"));
        QVERIFY(!f.vm.IsBusy());
    }

    // Two kinds of failure: JSON that parses but lacks a required part gives the fixed "Invalid
    // backup file format", while a file that cannot be read or parsed gives the reason after a
    // common opening.
    void unreadableFilesAreShown_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Import Failed|Invalid backup file format");
        const QString error = QStringLiteral("Import Failed|Error importing backup:\n");
        QTest::newRow("no signature")
            << QByteArray(R"({"version": "1.0", "encryptedData": "a:b:c:d"})") << invalid;
        QTest::newRow("no encrypted data") << QByteArray(R"({"signature": "s"})") << invalid;
        // Valid JSON, but no object: it has to end in the format message, like a file with missing
        // fields.
        QTest::newRow("null") << QByteArray("null") << invalid;
        QTest::newRow("not JSON") << QByteArray("PK\x03\x04")
                                  << error + "Invalid JSON at position 0: unexpected character";
        // The byte 0xFF occurs nowhere in valid UTF-8, so decoding fails before the JSON is looked
        // at.
        QTest::newRow("not UTF-8")
            << QByteArray("{\"version\": \"\xFF\"}") << error + "The text is not valid UTF-8.";
        // Empty content is a marker: the test then grows the file past the size limit, so the
        // table need not hold 64 MiB.
        QTest::newRow("too large") << QByteArray()
                                   << error + "The file is larger than 64 MiB; no backup is that "
                                              "large.";
    }
    void unreadableFilesAreShown() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Fixture f;
        f.Seed();
        f.WriteFile(QStringLiteral("bad.tolvanebackup"), content);
        // One byte over MaxFileBytes is the smallest size that must be refused. Resizing extends
        // the file without the test building that content in memory.
        if (content.isEmpty())
            QVERIFY(QFile::resize(f.PathOf(QStringLiteral("bad.tolvanebackup")),
                                  BackupJsonContext::MaxFileBytes + 1));
        const QStringList before = f.Snapshot();
        f.Import(QStringLiteral("bad.tolvanebackup"));
        QCOMPARE(f.host.Messages(), QStringList{message});
        QCOMPARE(f.Snapshot(), before);
    }

    // A pipe would block the read for good, and the page with it.
    void pipeIsRefused() {
        Fixture f;
        const QString path = f.PathOf(QStringLiteral("pipe.tolvanebackup"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Should the read wait after all, a writer that comes and goes ends it, so the test ends.
        const auto release = qScopeGuard([&] {
            // Opening a pipe for writing with O_NONBLOCK fails at once when nobody is reading, so
            // this cannot hang: the result is -1 and there is nothing to close. If a read is
            // waiting, the open succeeds and the close gives it end of file.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        });
        f.Import(QStringLiteral("pipe.tolvanebackup"));
        QCOMPARE(f.host.Messages(),
                 QStringList{QStringLiteral("Import Failed|Error importing backup:\nCannot read "
                                            "'%1': it is missing, unreadable or not a regular "
                                            "file.")
                                 .arg(path)});
    }

    void wrongPasswordShowsTheServiceMessage() {
        Fixture f;
        f.Seed();
        f.Export(QStringLiteral("b.tolvanebackup"));
        f.vm.LoadDataAsync();
        const QStringList before = f.Snapshot();
        // The import dialog lets any password through that is not blank, so the wrong one is
        // refused only by the service, whose own message must be shown.
        f.Import(QStringLiteral("b.tolvanebackup"), QStringLiteral("not the password"));
        QCOMPARE(f.host.Messages().last(),
                 QStringLiteral("Import Failed|") + BackupService::SignatureFailedMessage);
        QCOMPARE(f.Snapshot(), before);
        QCOMPARE(f.vm.AccountCount(), 3);
    }

    // In the merge row all three accounts and both categories already exist, so they are skipped.
    // Overwriting first deletes four accounts, the three seeded ones and the one added after the
    // export, then imports the file's three; the categories are not part of that 4.
    void importReportsItsCounts_data() {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("reloadOthers");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("details");
        QTest::newRow("merge") << true << true
                               << "Import completed!\n\nAccounts: imported 0, updated 0, skipped "
                                  "3\nCategories: imported 0, skipped 2"
                               << "Imported=0; Categories=0; Skipped=3; Updated=0";
        QTest::newRow("overwrite") << false << true
                                   << "Import completed!\n\nAccounts: imported 3, updated 0, "
                                      "skipped 0\nCategories: imported 2, skipped 0\ndeleted: 4"
                                   << "Imported=3; Categories=2; Skipped=0; Updated=0";
        QTest::newRow("only this page reloads")
            << false << false
            << "Import completed!\n\nAccounts: imported 3, updated 0, skipped 0\nCategories: "
               "imported 2, skipped 0\ndeleted: 4"
            << "Imported=3; Categories=2; Skipped=0; Updated=0";
    }
    void importReportsItsCounts() {
        QFETCH(bool, merge);
        QFETCH(bool, reloadOthers);
        QFETCH(QString, summary);
        QFETCH(QString, details);
        Fixture f;
        f.Seed();
        int reloads = 0;
        // The last row sets no callback, to show that an import also completes when there are no
        // other pages to reload.
        if (reloadOthers)
            f.vm.SetReloadOtherPages([&] {
                ++reloads;
                return QtFuture::makeReadyFuture();
            });
        f.Export(QStringLiteral("c.tolvanebackup"));
        // Added after the export, so the file does not know it: a merge keeps it and ends with 4
        // accounts, an overwrite drops it and ends with 3.
        Account extra;
        extra.SetName(QStringLiteral("added later"));
        f.store.AddAccountAsync(extra);
        f.Import(QStringLiteral("c.tolvanebackup"), Password, merge);
        QCOMPARE(f.host.Messages().last(), QStringLiteral("Import Successful|") + summary);
        const OperationLog log = f.logs.GetRecentAsync(1).front();
        QCOMPARE(log.Operation, QStringLiteral("op.import_backup"));
        QCOMPARE(log.Target, QStringLiteral("c.tolvanebackup"));
        QCOMPARE(log.Details, details);
        // The test never calls LoadDataAsync, so the import itself must have refreshed the page's
        // count.
        QCOMPARE(f.vm.AccountCount(), merge ? 4 : 3);
        QCOMPARE(reloads, reloadOthers ? 1 : 0);
        // The import dialog showed what the file says of itself.
        const auto* dialog = qobject_cast<ImportBackupDialogViewModel*>(
            f.host.Dialogs[f.host.Dialogs.size() - 2].Model.get());
        // The entry before the closing message is the import dialog. It shows 3, the file's own
        // count, although the store held four accounts when it opened.
        QCOMPARE(dialog->AccountCount(), QStringLiteral("3"));
        QCOMPARE(dialog->CategoryCount(), QStringLiteral("2"));
    }

    // Settings under keys the program does not use are left out, and the summary says how many.
    void summaryCountsSkippedSettings() {
        Fixture f;
        BackupData data;
        data.Settings->Set(QStringLiteral("Plugin.Colour"), QStringLiteral("blue"));
        data.Settings->Set(QStringLiteral("Theme"), QStringLiteral("Dark"));
        // The file is built by hand so that it can hold a key of the test's choosing. Sealing it
        // with Password lets it take the ordinary import path.
        f.WriteFile(QStringLiteral("s.tolvanebackup"),
                    BackupJsonContext::Serialize(f.backup.SealBackupData(data, Password)).toUtf8());
        f.Import(QStringLiteral("s.tolvanebackup"));
        QCOMPARE(f.host.Messages().last(),
                 QStringLiteral("Import Successful|Import completed!\n\nAccounts: imported 0, "
                                "updated 0, skipped 0\nCategories: imported 0, skipped 0\n"
                                "Settings skipped (not used by this version): 1"));
        QCOMPARE(f.settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));
        // The unknown key must be absent from the store as well as counted; a null string means no
        // value is stored.
        QVERIFY(f.settings.GetValueAsync(QStringLiteral("Plugin.Colour")).isNull());
    }

    // A restore of many accounts or settings writes for a while: not on the UI thread.
    void restoreWritesOffTheUiThread() {
        Fixture f;
        f.Seed();
        f.Export(QStringLiteral("w.tolvanebackup"));
        // Atomic because the slot may set it on another thread while this one reads it.
        std::atomic<QThread*> writer = nullptr;
        // Connected directly: the slot runs on the thread that writes the category.
        QObject::connect(&f.categories, &CategoryRepository::CategoriesChanged,
                         [&writer] { writer = QThread::currentThread(); });
        // Overwrite mode matters here: in a merge both categories would be skipped, none would be
        // written and the signal would not report a thread.
        f.Import(QStringLiteral("w.tolvanebackup"), Password, false);
        QVERIFY(f.host.Messages().last().startsWith(QStringLiteral("Import Successful|")));
        // Checked first, since a null pointer also differs from the current thread and would let
        // the next check pass with nothing written.
        QVERIFY(writer != nullptr);
        QVERIFY(writer != QThread::currentThread());
    }

    // The data is in by then: a failing reload is told beside the summary, not as a failed import.
    void failedReloadAfterImportIsToldApart_data() {
        QTest::addColumn<bool>("failsLater");
        QTest::newRow("at once") << false;
        QTest::newRow("later") << true;
    }
    void failedReloadAfterImportIsToldApart() {
        Fixture f;
        f.Seed();
        QFETCH(bool, failsLater);
        // The reload runs partly off the UI thread: its failure may come before it returns or
        // after.
        f.vm.SetReloadOtherPages([failsLater]() -> QFuture<void> {
            const auto failure = std::make_exception_ptr(std::runtime_error("the dashboard broke"));
            // Thrown out of the callback itself, before the page has a future to wait on; the
            // other case reports the same error through the future.
            if (!failsLater)
                std::rethrow_exception(failure);
            // The promise must outlive this callback until the timer fires, so the timer's lambda
            // shares ownership of it.
            auto loading = std::make_shared<QPromise<void>>();
            loading->start();
            QTimer::singleShot(0, [loading, failure] {
                // The exception is stored first; finish then completes the future, and whoever
                // waits on it receives the error.
                loading->setException(failure);
                loading->finish();
            });
            return loading->future();
        });
        f.Export(QStringLiteral("d.tolvanebackup"));
        // With the accounts gone but the categories kept, the merge imports 3 accounts and skips 2
        // categories, which shows that data was really restored before the reload failed.
        f.accounts.DeleteAllAsync();
        f.Import(QStringLiteral("d.tolvanebackup"));
        QCOMPARE(f.host.Messages().last(),
                 QStringLiteral("Import Successful|Import completed!\n\nAccounts: imported 3, "
                                "updated 0, skipped 0\nCategories: imported 0, skipped 2\n\nThe "
                                "backup was restored, but refreshing the pages failed:\nthe "
                                "dashboard broke"));
        QCOMPARE(f.accounts.GetCountAsync(), 3);
        // The import is logged although the reload failed.
        QCOMPARE(f.logs.GetRecentAsync(1).front().Operation, QStringLiteral("op.import_backup"));
    }

    // The summary tells of pages that already show the restored accounts.
    void summaryWaitsForTheOtherPages() {
        Fixture f;
        f.Seed();
        QPromise<void> loading;
        // Hands the page a future that stays open until the test finishes the promise, holding the
        // import at its reload step.
        f.vm.SetReloadOtherPages([&] {
            loading.start();
            return loading.future();
        });
        f.Export(QStringLiteral("e.tolvanebackup"));
        f.vm.ImportBackupAsync();
        f.host.Pickers.back().Done({f.PathOf(QStringLiteral("e.tolvanebackup"))});
        // Three entries by now: the export dialog, the export's success message and the import
        // dialog.
        QTRY_COMPARE(f.host.Dialogs.size(), size_t(3));
        auto* dialog =
            qobject_cast<ImportBackupDialogViewModel*>(f.host.Dialogs.back().Model.get());
        QTRY_VERIFY(!f.vm.IsBusy());
        f.host.Dialogs.back().Closed(dialog->OnImportClick(Password));
        QTRY_VERIFY(loading.future().isStarted());
        // Gives a summary that does not wait the time to show up. The page must still be busy,
        // with no fourth dialog, until the promise is finished.
        QTest::qWait(20);
        QVERIFY(f.vm.IsBusy());
        QCOMPARE(f.host.Dialogs.size(), size_t(3));
        loading.finish();
        QTRY_COMPARE(f.host.Dialogs.size(), size_t(4));
        QVERIFY(f.host.Messages().last().startsWith(QStringLiteral("Import Successful|")));
        QVERIFY(!f.vm.IsBusy());
    }

    void busyWhileWorkingAndDeaf() {
        Fixture f;
        f.Seed();
        QSignalSpy busy(&f.vm, &BackupViewModel::IsBusyChanged);
        f.vm.ExportBackupAsync();
        auto* dialog =
            qobject_cast<ExportBackupDialogViewModel*>(f.host.Dialogs.back().Model.get());
        f.host.Dialogs.back().Closed(dialog->OnExportClick(Password, Password));
        QVERIFY(f.vm.IsBusy());
        // Both calls come while the export is still working and must be dropped, not queued: the
        // dialog count stays at 1, and at the end the save picker is the only picker.
        f.vm.ImportBackupAsync();
        f.vm.ExportBackupAsync();
        QCOMPARE(f.host.Dialogs.size(), size_t(1));
        QTRY_VERIFY(!f.vm.IsBusy());
        // One signal for becoming busy and one for becoming idle; the two ignored calls add none.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(f.host.Pickers.size(), size_t(1));
    }

    void withoutHostNothingOpens() {
        // Built from StoreFixture by hand, because Fixture would set a host in its constructor.
        StoreFixture store;
        CategoryRepository categories{store.context};
        BackupService backup{store.accounts, categories, store.settings, store.logs,
                             store.security};
        BackupViewModel vm{backup, store.accounts, categories};
        vm.ExportBackupAsync();
        vm.ImportBackupAsync();
        // A page that marked itself busy before finding no host would stay so and ignore every
        // later call.
        QVERIFY(!vm.IsBusy());
    }
};

// Creates a QCoreApplication without a GUI, which is enough for the event loop that the QTRY waits
// and the timers rely on.
QTEST_GUILESS_MAIN(BackupViewModelTest)
#include "tst_backupviewmodel.moc"
