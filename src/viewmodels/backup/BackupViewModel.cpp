/*
 * Runs the backup page's two flows as chains of callbacks, each step starting the next. Export
 * goes from the options dialog through Export, SaveBackup and WriteBackup; import goes from the
 * file picker through ReadBackup, AskImportOptions, Restore and FinishImport to ShowImportSummary.
 * Slow work goes to _background with copies of what it needs, and its outcome is opened inside
 * RunStep, so a failure on the pool ends in the same message as one on the UI thread. Callbacks
 * from dialogs and pickers hold a QPointer to the page and do nothing once it is gone.
 */
#include "viewmodels/backup/BackupViewModel.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "services/BackupJsonContext.h"
#include "services/BackupService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/backup/BackupMessageViewModel.h"
#include "viewmodels/backup/BackupText.h"
#include "viewmodels/backup/ExportBackupDialogViewModel.h"
#include "viewmodels/backup/ImportBackupDialogViewModel.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcBackup, "tolvane.backup")

QString L(const char* name, const char* fallback) {
    // The key is the fixed prefix plus the name: "PageTitle" looks up "Lang.Backup.PageTitle".
    return BackupText::Get(QStringLiteral("Lang.Backup.") + QLatin1String(name),
                           QString::fromUtf8(fallback));
}

FileTypeFilter BackupFileType() {
    // Export and import share this one filter, a star followed by the service's extension, so the
    // import picker offers the files that export names.
    return {BackupViewModel::FileTypeName,
            {QStringLiteral("*") + BackupService::BackupFileExtension}};
}

// A dialog's result of type T, or nothing (Cancel, the window closed, another value).
template <typename T> std::optional<T> ResultOf(const QVariant& result) {
    // The types must match exactly, with no conversion tried. An empty QVariant, which the dialogs
    // return when validation fails, has no type and so gives nothing too.
    if (result.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return result.value<T>();
}

} // namespace

BackupViewModel::BackupViewModel(BackupService& backupService, AccountRepository& accountRepository,
                                 CategoryRepository& categoryRepository, QObject* parent)
    : ViewModelBase(parent), _backupService(backupService), _accountRepository(accountRepository),
      _categoryRepository(categoryRepository),
      _lastBackupTime(L("NeverBackedUp", "Never backed up")),
      _title(L("PageTitle", "Backup & Restore")) {
    // IsBusy is read straight from the runner and has no field here, so the runner's signal has to
    // be passed on for bindings to update.
    connect(&_background, &BackgroundRunner::IsBusyChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("IsBusy")); });
}

// The work uses the backup service, which must outlive it.
BackupViewModel::~BackupViewModel() = default;

PageEntry BackupViewModel::Page() const {
    // The glyph: a downward arrow above a bar.
    return {QStringLiteral("Lang.Nav.Backup"), QStringLiteral("数据备份"),
            QStringLiteral("M11 3H13V11.5H11zM6.5 11.5L17.5 11.5L12 17zM5 19H19a1 1 0 0 1 1 "
                           "1V20a1 1 0 0 1 -1 1H5a1 1 0 0 1 -1 -1V20a1 1 0 0 1 1 -1z"),
            ModuleViewUrl(QStringLiteral("backup/BackupView"))};
}

void BackupViewModel::LoadDataAsync() {
    // Both counts are read before either is shown, so a repository that throws leaves the two
    // displayed counts as they were.
    const int accountCount = _accountRepository.GetCountAsync();
    const int categoryCount = _categoryRepository.GetCountAsync();
    SetField(_accountCount, accountCount, QStringLiteral("AccountCount"));
    SetField(_categoryCount, categoryCount, QStringLiteral("CategoryCount"));
    if (!_hasActualBackupTime)
        SetField(_lastBackupTime, L("NeverBackedUp", "Never backed up"),
                 QStringLiteral("LastBackupTime"));
}

void BackupViewModel::OnLanguageChanged() {
    SetField(_title, L("PageTitle", "Backup & Restore"), QStringLiteral("Title"));
    // The placeholder depends on the language, a real backup time does not; the flag keeps this
    // from overwriting the time.
    if (!_hasActualBackupTime)
        SetField(_lastBackupTime, L("NeverBackedUp", "Never backed up"),
                 QStringLiteral("LastBackupTime"));
}

// Guards only what runs while `step` is being called. A callback that fires later is outside this
// try, which is why each later step of a flow is wrapped in a RunStep of its own.
template <typename Step> void BackupViewModel::RunStep(Flow flow, Step step) {
    try {
        step();
    } catch (...) {
        const QString text = FailureText(std::current_exception());
        const bool exporting = flow == Flow::Export;
        qCWarning(lcBackup).noquote()
            << (exporting ? "Exporting" : "Importing") << "a backup failed:" << text;
        ShowMessageAsync(exporting ? L("ExportFailedTitle", "Export Failed")
                                   : L("ImportFailedTitle", "Import Failed"),
                         (exporting ? L("ExportFailedMessage", "Error exporting backup:")
                                    : L("ImportFailedMessage", "Error importing backup:")) +
                             QLatin1Char('\n') + text);
    }
}

void BackupViewModel::ExportBackupAsync() {
    if (_dialogHost == nullptr || IsBusy())
        return;
    // The page may be destroyed while the dialog is open; the QPointer is then null and the answer
    // is dropped.
    _dialogHost->ShowDialog(QStringLiteral("backup/ExportBackupDialog"),
                            new ExportBackupDialogViewModel(),
                            [alive = QPointer(this)](const QVariant& result) {
                                const auto options = ResultOf<ExportBackupResult>(result);
                                if (alive && options)
                                    alive->Export(*options);
                            });
}

void BackupViewModel::Export(const ExportBackupResult& options) {
    RunStep(Flow::Export, [&] {
        // The data is collected here, on the UI thread, before the work starts. The worker gets
        // that data, the password and a service pointer by value and never touches the page, and
        // `options` need not outlive this call.
        BackupData data =
            _backupService.CollectBackupData(options.IncludeSettings, options.IncludeLogs);
        // The steps after the work catch what they throw and show it, the work's failure too.
        _background.Run(
            [service = &_backupService, data = std::move(data), password = options.Password] {
                return service->SealBackupData(data, password);
            },
            [this](const BackgroundOutcome<BackupFile>& sealed) {
                // Get throws the work's failure, so it has to be called inside the step and not
                // before it.
                RunStep(Flow::Export, [&] { SaveBackup(sealed.Get()); });
            });
    });
}

// The picker's callback keeps its own copy of the backup, because the reference belongs to the
// outcome of the finished work.
void BackupViewModel::SaveBackup(const BackupFile& backupFile) {
    // The backup is made before the user picks where it goes; cancelling the picker drops it.
    _dialogHost->PickSaveFile(
        L("SaveBackupFileTitle", "Save Backup File"), BackupService::GenerateBackupFileName(),
        BackupFileType(), [alive = QPointer(this), backupFile](const QString& path) {
            if (alive && !path.isEmpty())
                alive->RunStep(Flow::Export, [&] { alive->WriteBackup(backupFile, path); });
        });
}

void BackupViewModel::WriteBackup(const BackupFile& backupFile, const QString& path) {
    // If saving throws, the lines below are skipped: the flag and the shown time stay unchanged
    // and RunStep reports the failure.
    const DateTime now = _backupService.SaveBackupFile(backupFile, path);
    // From now on LoadDataAsync and OnLanguageChanged leave the time alone.
    _hasActualBackupTime = true;
    SetField(_lastBackupTime, now.ToQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QStringLiteral("LastBackupTime"));
    ShowMessageAsync(L("ExportSuccessTitle", "Export Successful"),
                     L("ExportSuccessMessage", "Backup file saved to:") + QLatin1Char('\n') +
                         QDir::toNativeSeparators(path));
}

void BackupViewModel::ImportBackupAsync() {
    if (_dialogHost == nullptr || IsBusy())
        return;
    _dialogHost->PickOpenFiles(L("SelectBackupFileTitle", "Select Backup File"), {BackupFileType()},
                               false, [alive = QPointer(this)](const QStringList& paths) {
                                   if (alive && !paths.isEmpty())
                                       alive->ReadBackup(paths.first());
                               });
}

// Reading and parsing both happen on the pool. The outcome is a parsed file, an empty optional or
// an exception; AskImportOptions deals with the first two and RunStep with the last.
void BackupViewModel::ReadBackup(const QString& path) {
    _background.Run(
        [path] {
            return BackupJsonContext::DeserializeBackupFile(BackupJsonContext::ReadFileText(path));
        },
        [this, path](const BackgroundOutcome<std::optional<BackupFile>>& read) {
            RunStep(Flow::Import, [&] { AskImportOptions(read.Get(), path); });
        });
}

void BackupViewModel::AskImportOptions(const std::optional<BackupFile>& backupFile,
                                       const QString& path) {
    // Everything below dereferences the optional, so this check has to come first and must turn
    // away an empty one.
    if (!BackupService::ValidateBackupFile(backupFile)) {
        qCWarning(lcBackup) << "The chosen file is no backup";
        ShowMessageAsync(L("ImportFailedTitle", "Import Failed"),
                         L("InvalidBackupFileMessage", "Invalid backup file format"));
        return;
    }
    // The dialog is built from the file's unencrypted facts before a password is known. The
    // callback copies the file and the path, since both references may end before the user
    // answers.
    _dialogHost->ShowDialog(
        QStringLiteral("backup/ImportBackupDialog"), new ImportBackupDialogViewModel(*backupFile),
        [alive = QPointer(this), backupFile = *backupFile, path](const QVariant& result) {
            const auto options = ResultOf<ImportBackupResult>(result);
            if (alive && options)
                alive->Restore(backupFile, path, *options);
        });
}

void BackupViewModel::Restore(const BackupFile& backupFile, const QString& path,
                              const ImportBackupResult& options) {
    // Checking and writing alike: a restore of many accounts or settings takes its time.
    _background.Run(
        [service = &_backupService, backupFile, options] {
            // The password, mode and conflict strategy are copies of the dialog's answers, so the
            // restore does not depend on the dialog still existing.
            return service->ImportAsync(backupFile, options.Password, options.Mode,
                                        options.ConflictStrategy);
        },
        [this, path](const BackgroundOutcome<ImportResult>& restored) {
            RunStep(Flow::Import, [&] { FinishImport(restored.Get(), path); });
        });
}

void BackupViewModel::FinishImport(const ImportResult& result, const QString& path) {
    // A restore can fail in two ways: by throwing, which RunStep reports, or by returning a result
    // without Success, whose own message is shown here.
    if (!result.Success) {
        qCWarning(lcBackup).noquote() << "Restoring a backup failed:" << result.ErrorMessage;
        ShowMessageAsync(L("ImportFailedTitle", "Import Failed"), result.ErrorMessage);
        return;
    }
    // Built before the refresh so that each path below, failed or not, has the same text to show.
    const QString summary = ImportSummary(result);
    // The data is restored and committed by now: what fails from here on is told beside the
    // summary, not as a failed import.
    QFuture<void> otherPages;
    // This method itself runs inside RunStep, which would title an exception "Import Failed"; the
    // local try keeps refresh errors from getting there.
    try {
        // The order matters when something throws: a failure to record skips both reloads, and a
        // failure of this page's counts skips the other pages.
        _backupService.RecordRestore(result, path);
        LoadDataAsync();
        if (!_reloadOtherPages) {
            ShowImportSummary(summary, nullptr);
            return;
        }
        // The hook can fail twice over: a throw from the call itself lands in the catch below,
        // while a failure carried by the future arrives as loaded.Failure.
        otherPages = _reloadOtherPages();
    } catch (...) {
        ShowImportSummary(summary, std::current_exception());
        return;
    }
    // The summary comes once the pages show what was restored; the page stays busy until then.
    _background.Await(otherPages, [this, summary](const BackgroundOutcome<void>& loaded) {
        ShowImportSummary(summary, loaded.Failure);
    });
}

// The summary is taken by value so the error text can be appended to it. A null refreshError means
// nothing failed; the title reports success either way, because the restore itself is done.
void BackupViewModel::ShowImportSummary(QString summary, const std::exception_ptr& refreshError) {
    if (refreshError) {
        const QString text = FailureText(refreshError);
        qCWarning(lcBackup).noquote() << "Refreshing after a restore failed:" << text;
        summary +=
            QStringLiteral("\n\n") +
            L("RefreshFailedMessage", "The backup was restored, but refreshing the pages failed:") +
            QLatin1Char('\n') + text;
    }
    ShowMessageAsync(L("ImportSuccessTitle", "Import Successful"), summary);
}

// With the built-in texts, 3 accounts imported, 1 updated and none skipped gives "Accounts:
// imported 3, updated 1, skipped 0", followed by a similar line for categories, which have no
// updated count.
QString BackupViewModel::ImportSummary(const ImportResult& result) {
    const QString imported = L("ImportedLabel", "imported");
    const QString skipped = L("SkippedLabel", "skipped");
    QString summary = L("ImportCompletedMessage", "Import completed!") + QStringLiteral("\n\n") +
                      L("AccountsLabel", "Accounts:") + u' ' + imported + u' ' +
                      QString::number(result.AccountsImported) + QStringLiteral(", ") +
                      L("UpdatedLabel", "updated") + u' ' +
                      QString::number(result.AccountsUpdated) + QStringLiteral(", ") + skipped +
                      u' ' + QString::number(result.AccountsSkipped) + u'\n' +
                      L("CategoriesLabel", "Categories:") + u' ' + imported + u' ' +
                      QString::number(result.CategoriesImported) + QStringLiteral(", ") + skipped +
                      u' ' + QString::number(result.CategoriesSkipped);
    // Deleted accounts and skipped settings get a line only when their count is above zero.
    if (result.AccountsDeleted > 0)
        summary += u'\n' + L("DeletedLabel", "deleted") + QStringLiteral(": ") +
                   QString::number(result.AccountsDeleted);
    if (result.SettingsSkipped > 0)
        summary += u'\n' +
                   L("SettingsSkippedLabel", "Settings skipped (not used by this version)") +
                   QStringLiteral(": ") + QString::number(result.SettingsSkipped);
    return summary;
}

void BackupViewModel::ShowMessageAsync(const QString& title, const QString& message) {
    if (_dialogHost == nullptr)
        return;
    // The callback is empty because a message is the end of its flow and its answer changes
    // nothing.
    _dialogHost->ShowDialog(QStringLiteral("backup/BackupMessageWindow"),
                            new BackupMessageViewModel(title, message, L("ConfirmButton", "OK")),
                            [](const QVariant&) {});
}
