#pragma once

#include "models/DateTime.h"
#include "viewmodels/IPage.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>
#include <QStringListModel>

class AccountRepository;
class CategoryRepository;
class IAccountService;
class INavigation;
class ITimeProvider;
class OperationLogRepository;
class SettingsRepository;

// The dashboard page: counts, a greeting, the backup reminder and the recent activity.
class DashboardViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    Q_PROPERTY(int AccountCount READ AccountCount NOTIFY AccountCountChanged)
    Q_PROPERTY(int CategoryCount READ CategoryCount NOTIFY CategoryCountChanged)
    Q_PROPERTY(int LogCount READ LogCount NOTIFY LogCountChanged)
    Q_PROPERTY(bool IsMorning READ IsMorning NOTIFY IsMorningChanged)
    Q_PROPERTY(bool IsAfternoon READ IsAfternoon NOTIFY IsAfternoonChanged)
    Q_PROPERTY(bool IsEvening READ IsEvening NOTIFY IsEveningChanged)
    Q_PROPERTY(QString BackupWarningText READ BackupWarningText NOTIFY BackupWarningTextChanged)
    Q_PROPERTY(bool ShowBackupWarning READ ShowBackupWarning NOTIFY ShowBackupWarningChanged)
    // One line per recent log entry, newest first (role "display").
    Q_PROPERTY(QStringListModel* RecentActivities READ RecentActivities CONSTANT)
    Q_PROPERTY(RelayCommand* AddAccountCommand READ AddAccountCommand CONSTANT)
    Q_PROPERTY(RelayCommand* ScanQrCodeCommand READ ScanQrCodeCommand CONSTANT)
    Q_PROPERTY(RelayCommand* ImportBackupCommand READ ImportBackupCommand CONSTANT)

public:
    DashboardViewModel(IAccountService& accountService, AccountRepository& accountRepository,
                       CategoryRepository& categoryRepository,
                       OperationLogRepository& operationLogRepository,
                       SettingsRepository& settingsRepository, QObject* parent = nullptr);

    PageEntry Page() const override;
    // Reloads the page (LoadAsync); a failure throws.
    QFuture<void> Load() override {
        LoadAsync();
        return QtFuture::makeReadyFuture();
    }
    // Starts the reminder's and the activities' reloads, each failure logged, for their texts are
    // built in code.
    void OnLanguageChanged() override;

    // The navigation that the quick actions use.
    void SetNavigation(INavigation& navigation) { _navigation = &navigation; }
    // The clock of the greeting, the reminder and the activities' ages; the system's until set.
    void SetClock(const ITimeProvider& clock) { _clock = &clock; }

    // Counts and greeting, then the reminder and the activities, each part on its own: a failing
    // read leaves its own part as its load does (the counts as they were) and the other parts
    // loaded, then the first failure throws.
    void LoadAsync();
    // The backup reminder in the current language, from the calendar days in the local zone since
    // the stored "LastBackupTime". A failing settings read hides the reminder and throws.
    void LoadSecurityRemindersAsync();
    // The newest log entries as lines in the current language; a failing read leaves the list
    // empty and throws.
    void LoadRecentActivitiesAsync();

    // How long ago `time` was at `now` (both local clock values): "just now", whole minutes, hours
    // or days, and from 30 days on the date.
    static QString GetTimeAgo(const DateTime& time, const DateTime& now);

    int AccountCount() const { return _accountCount; }
    int CategoryCount() const { return _categoryCount; }
    int LogCount() const { return _logCount; }
    bool IsMorning() const { return _isMorning; }
    bool IsAfternoon() const { return _isAfternoon; }
    bool IsEvening() const { return _isEvening; }
    const QString& BackupWarningText() const { return _backupWarningText; }
    bool ShowBackupWarning() const { return _showBackupWarning; }
    QStringListModel* RecentActivities() const { return _recentActivities; }
    RelayCommand* AddAccountCommand() const { return _addAccountCommand; }
    RelayCommand* ScanQrCodeCommand() const { return _scanQrCodeCommand; }
    RelayCommand* ImportBackupCommand() const { return _importBackupCommand; }

signals:
    void AccountCountChanged();
    void CategoryCountChanged();
    void LogCountChanged();
    void IsMorningChanged();
    void IsAfternoonChanged();
    void IsEveningChanged();
    void BackupWarningTextChanged();
    void ShowBackupWarningChanged();

private:
    // The three counts, all or none: a failing repository throws and leaves them as they were.
    void LoadCounts();

    IAccountService& _accountService;
    AccountRepository& _accountRepository;
    CategoryRepository& _categoryRepository;
    OperationLogRepository& _operationLogRepository;
    SettingsRepository& _settingsRepository;
    INavigation* _navigation = nullptr;
    const ITimeProvider* _clock;
    int _accountCount = 0;
    int _categoryCount = 0;
    int _logCount = 0;
    bool _isMorning = false;
    bool _isAfternoon = false;
    bool _isEvening = false;
    QString _backupWarningText = QStringLiteral("");
    bool _showBackupWarning = false;
    QStringListModel* _recentActivities;
    RelayCommand* _addAccountCommand;
    RelayCommand* _scanQrCodeCommand;
    RelayCommand* _importBackupCommand;
};
