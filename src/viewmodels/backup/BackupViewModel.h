#pragma once

#include "models/BackupRecords.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/IPage.h"
#include "viewmodels/ViewModelBase.h"

#include <QFuture>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class AccountRepository;
class BackupService;
class CategoryRepository;
class IDialogHost;
struct ExportBackupResult;
struct ImportBackupResult;
struct ImportResult;

// The backup page: the counts of what a backup would hold, the time of the last backup made in
// this run, and the two flows, export and import. Each flow goes from dialog to picker to file to
// message window through the dialog host; reading the file, the key derivations and cipher work
// and the restore's writes run on the thread pool while the page is busy, everything else on the
// UI thread. Every outcome is shown in the page's message window; nothing is thrown to the caller.
class BackupViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(int AccountCount READ AccountCount NOTIFY AccountCountChanged)
    Q_PROPERTY(int CategoryCount READ CategoryCount NOTIFY CategoryCountChanged)
    Q_PROPERTY(QString LastBackupTime READ LastBackupTime NOTIFY LastBackupTimeChanged)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)

public:
    // The file type both pickers offer.
    static inline const QString FileTypeName = QStringLiteral("Tolvane 备份文件");

    // The title and the never-backed-up text start in the current language.
    BackupViewModel(BackupService& backupService, AccountRepository& accountRepository,
                    CategoryRepository& categoryRepository, QObject* parent = nullptr);
    // Waits for work still running on the thread pool.
    ~BackupViewModel() override;

    // Where the dialogs, pickers and message windows open; without one the flows do nothing.
    void SetDialogHost(IDialogHost& host) override { _dialogHost = &host; }
    // Reloads the other pages after an import, finishing when they are loaded and carrying what
    // a load threw; without it only this page reloads.
    void SetReloadOtherPages(std::function<QFuture<void>()> reload) {
        _reloadOtherPages = std::move(reload);
    }

    // Counts the accounts and categories (without reading their rows); a failing repository
    // throws.
    void LoadDataAsync();
    // Redoes the title and the never-backed-up text in the current language.
    void OnLanguageChanged() override;

    PageEntry Page() const override;
    // LoadDataAsync.
    QFuture<void> Load() override {
        LoadDataAsync();
        return QtFuture::makeReadyFuture();
    }

    // The export flow: options, encryption, save picker, file, message. Does nothing while busy.
    Q_INVOKABLE void ExportBackupAsync();
    // The import flow: open picker, file, options, restore, reloads, message. Does nothing while
    // busy.
    Q_INVOKABLE void ImportBackupAsync();

    const QString& Title() const { return _title; }
    int AccountCount() const { return _accountCount; }
    int CategoryCount() const { return _categoryCount; }
    const QString& LastBackupTime() const { return _lastBackupTime; }
    bool IsBusy() const { return _background.IsBusy(); }

signals:
    void TitleChanged();
    void AccountCountChanged();
    void CategoryCountChanged();
    void LastBackupTimeChanged();
    void IsBusyChanged();

private:
    enum class Flow { Export, Import };

    // Runs a step of `flow`; a failure ends the flow with the flow's failure message.
    template <typename Step> void RunStep(Flow flow, Step step);

    void Export(const ExportBackupResult& options);
    void SaveBackup(const BackupFile& backupFile);
    void WriteBackup(const BackupFile& backupFile, const QString& path);
    void ReadBackup(const QString& path);
    void AskImportOptions(const std::optional<BackupFile>& backupFile, const QString& path);
    void Restore(const BackupFile& backupFile, const QString& path,
                 const ImportBackupResult& options);
    void FinishImport(const ImportResult& result, const QString& path);
    void ShowImportSummary(QString summary, const std::exception_ptr& refreshError);

    // A modal message over the main window; nothing without a dialog host.
    void ShowMessageAsync(const QString& title, const QString& message);
    static QString ImportSummary(const ImportResult& result);

    BackupService& _backupService;
    AccountRepository& _accountRepository;
    CategoryRepository& _categoryRepository;
    IDialogHost* _dialogHost = nullptr;
    std::function<QFuture<void>()> _reloadOtherPages;
    int _accountCount = 0;
    int _categoryCount = 0;
    QString _lastBackupTime;
    // Set once an export has written its file in this run; from then on the time stays.
    bool _hasActualBackupTime = false;
    QString _title;
    // Runs the file and cipher work and the restore one at a time, with the page busy; last, so
    // that it goes first and waits for the work, which uses the backup service.
    BackgroundRunner _background{BackgroundRunner::Order::OneAtATime};
};
