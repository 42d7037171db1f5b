#include "viewmodels/backup/BackupViewModel.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "viewmodels/UiText.h"

BackupViewModel::BackupViewModel(BackupService& backupService,
                                 OperationLogRepository& operationLogRepository,
                                 AccountRepository& accountRepository,
                                 CategoryRepository& categoryRepository,
                                 SettingsRepository& settingsRepository, QObject* parent)
    : ViewModelBase(parent), _backupService(backupService),
      _operationLogRepository(operationLogRepository), _accountRepository(accountRepository),
      _categoryRepository(categoryRepository), _settingsRepository(settingsRepository),
      _title(UiText::Get(QStringLiteral("Lang.Backup.PageTitle"))),
      _lastBackupTime(UiText::Get(QStringLiteral("Lang.Backup.NeverBackedUp"))) {}

void BackupViewModel::LoadDataAsync() {
    const int accountCount = _accountRepository.GetCountAsync();
    const int categoryCount = _categoryRepository.GetCountAsync();
    SetField(_accountCount, accountCount, QStringLiteral("AccountCount"));
    SetField(_categoryCount, categoryCount, QStringLiteral("CategoryCount"));
}

void BackupViewModel::OnLanguageChanged() {
    SetField(_title, UiText::Get(QStringLiteral("Lang.Backup.PageTitle")), QStringLiteral("Title"));
    SetField(_lastBackupTime, UiText::Get(QStringLiteral("Lang.Backup.NeverBackedUp")),
             QStringLiteral("LastBackupTime"));
}
