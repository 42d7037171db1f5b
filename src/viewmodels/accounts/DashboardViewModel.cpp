#include "viewmodels/accounts/DashboardViewModel.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "models/DateTime.h"
#include "viewmodels/INavigation.h"
#include "viewmodels/UiText.h"

#include <QDateTime>

namespace {

constexpr int RecentActivityCount = 5;
// A backup up to this many days old needs no reminder.
constexpr qint64 BackupReminderDays = 45;
// Beyond this many days the reminder no longer counts them.
constexpr qint64 BackupReminderLongDays = 365;

} // namespace

DashboardViewModel::DashboardViewModel(IAccountService& accountService,
                                       AccountRepository& accountRepository,
                                       CategoryRepository& categoryRepository,
                                       OperationLogRepository& operationLogRepository,
                                       SettingsRepository& settingsRepository, QObject* parent)
    : ViewModelBase(parent), _accountService(accountService), _accountRepository(accountRepository),
      _categoryRepository(categoryRepository), _operationLogRepository(operationLogRepository),
      _settingsRepository(settingsRepository), _addAccountCommand(new RelayCommand(
                                                   [this] {
                                                       if (_navigation != nullptr)
                                                           _navigation->NavigateToAccountList();
                                                   },
                                                   nullptr, this)),
      _scanQrCodeCommand(new RelayCommand(
          [this] {
              if (_navigation != nullptr)
                  _navigation->RequestQrImport();
          },
          nullptr, this)),
      _importBackupCommand(new RelayCommand(
          [this] {
              if (_navigation != nullptr)
                  _navigation->NavigateToBackup();
          },
          nullptr, this)) {}

void DashboardViewModel::LoadAsync() {
    const int accountCount = _accountRepository.GetCountAsync();
    const int categoryCount = _categoryRepository.GetCountAsync();
    const int logCount = _operationLogRepository.GetCountAsync();
    SetField(_accountCount, accountCount, QStringLiteral("AccountCount"));
    SetField(_categoryCount, categoryCount, QStringLiteral("CategoryCount"));
    SetField(_logCount, logCount, QStringLiteral("LogCount"));

    const int hour = QTime::currentTime().hour();
    SetField(_isMorning, hour < 12, QStringLiteral("IsMorning"));
    SetField(_isAfternoon, hour >= 12 && hour < 18, QStringLiteral("IsAfternoon"));
    SetField(_isEvening, hour >= 18, QStringLiteral("IsEvening"));

    LoadSecurityRemindersAsync();
    LoadRecentActivitiesAsync();
}

void DashboardViewModel::LoadSecurityRemindersAsync() {
    const QString stored = _settingsRepository.GetValueAsync(QStringLiteral("LastBackupTime"));
    const QString daysText = UiText::Get(QStringLiteral("Lang.Dashboard.BackupWarning"));
    const QString longText = UiText::Get(QStringLiteral("Lang.Dashboard.BackupWarningLong"));
    const std::optional<DateTime> lastBackup = DateTime::TryParse(stored);
    if (!lastBackup) {
        SetField(_backupWarningText, longText, QStringLiteral("BackupWarningText"));
        SetField(_showBackupWarning, true, QStringLiteral("ShowBackupWarning"));
        return;
    }
    const QDate backupDate = lastBackup->ToLocalTime().ToQDateTime().date();
    const qint64 days = std::max<qint64>(0, backupDate.daysTo(QDate::currentDate()));
    if (days <= BackupReminderDays) {
        SetField(_showBackupWarning, false, QStringLiteral("ShowBackupWarning"));
        return;
    }
    SetField(_backupWarningText,
             days <= BackupReminderLongDays ? UiText::Format(daysText, {QString::number(days)})
                                            : longText,
             QStringLiteral("BackupWarningText"));
    SetField(_showBackupWarning, true, QStringLiteral("ShowBackupWarning"));
}

void DashboardViewModel::LoadRecentActivitiesAsync() {
    QStringList lines;
    for (const OperationLog& entry : _operationLogRepository.GetRecentAsync(RecentActivityCount)) {
        QString line = QStringLiteral("• ") + entry.Operation;
        if (!entry.Target.isEmpty())
            line += QStringLiteral(" \"") + entry.Target + u'"';
        lines.append(line);
    }
    SetField(_recentActivities, lines, QStringLiteral("RecentActivities"));
}
