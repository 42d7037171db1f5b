#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QPointer>
#include <QString>
#include <QWindow>

class AccountRepository;
class BackupService;
class CategoryRepository;
class MainViewModel;
class OperationLogRepository;
class SettingsRepository;

// The backup page: the counts of what a backup would hold and the time of the last backup.
class BackupViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(int AccountCount READ AccountCount NOTIFY AccountCountChanged)
    Q_PROPERTY(int CategoryCount READ CategoryCount NOTIFY CategoryCountChanged)
    Q_PROPERTY(QString LastBackupTime READ LastBackupTime NOTIFY LastBackupTimeChanged)

public:
    // The title and the never-backed-up text start in the current language.
    BackupViewModel(BackupService& backupService, OperationLogRepository& operationLogRepository,
                    AccountRepository& accountRepository, CategoryRepository& categoryRepository,
                    SettingsRepository& settingsRepository, QObject* parent = nullptr);

    // The window that owns the page's dialogs.
    void SetParentWindow(QWindow* window) { _parentWindow = window; }
    // Reloads the other pages after an import.
    void SetMainViewModel(MainViewModel& mainViewModel) { _mainViewModel = &mainViewModel; }

    // Counts the accounts and categories (without reading their rows); a failing repository
    // throws.
    void LoadDataAsync();
    // Redoes the title and the never-backed-up text in the current language.
    void OnLanguageChanged();

    const QString& Title() const { return _title; }
    int AccountCount() const { return _accountCount; }
    int CategoryCount() const { return _categoryCount; }
    const QString& LastBackupTime() const { return _lastBackupTime; }

signals:
    void TitleChanged();
    void AccountCountChanged();
    void CategoryCountChanged();
    void LastBackupTimeChanged();

private:
    BackupService& _backupService;
    OperationLogRepository& _operationLogRepository;
    AccountRepository& _accountRepository;
    CategoryRepository& _categoryRepository;
    SettingsRepository& _settingsRepository;
    QPointer<QWindow> _parentWindow;
    MainViewModel* _mainViewModel = nullptr;
    QString _title;
    int _accountCount = 0;
    int _categoryCount = 0;
    QString _lastBackupTime;
};
