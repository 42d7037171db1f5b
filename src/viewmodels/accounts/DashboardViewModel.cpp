/*
 * Gathers the figures and texts of a start page from the repositories, the settings and a clock.
 * LoadAsync runs the parts one after another and holds back the first failure until all have had
 * their turn. The reminder and activity loads also run alone after a language change, because they
 * store finished text. Ages and the greeting are worked out from tick counts in local time. The
 * quick actions only forward to the navigation, which has to be set first.
 */
#include "viewmodels/accounts/DashboardViewModel.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "models/DateTime.h"
#include "services/ITimeProvider.h"
#include "viewmodels/INavigation.h"
#include "viewmodels/OperationLogText.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"

#include <QDate>

#include <exception>

namespace {

constexpr int RecentActivityCount = 5;
// A backup up to this many days old needs no reminder.
constexpr qint64 BackupReminderDays = 45;
// Beyond this many days the reminder no longer counts them.
constexpr qint64 BackupReminderLongDays = 365;

constexpr int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
constexpr int64_t TicksPerDay = 24 * TicksPerHour;

// Lives as long as the program, because view models keep a pointer to it.
const SystemTimeProvider SystemClock{};

// The calendar date of a clock value.
QDate DateOf(const DateTime& time) {
    // Tick 0 is the start of 1 January of year 1. The integer division drops the time of day, so
    // one and a half days of ticks give 2 January.
    return QDate(1, 1, 1).addDays(time.Ticks() / TicksPerDay);
}

DateTime LocalNow(const ITimeProvider& clock) {
    return clock.UtcNow().ToLocalTime();
}

} // namespace

DashboardViewModel::DashboardViewModel(IAccountService& accountService,
                                       AccountRepository& accountRepository,
                                       CategoryRepository& categoryRepository,
                                       OperationLogRepository& operationLogRepository,
                                       SettingsRepository& settingsRepository, QObject* parent)
    : ViewModelBase(parent), _accountService(accountService), _accountRepository(accountRepository),
      _categoryRepository(categoryRepository), _operationLogRepository(operationLogRepository),
      _settingsRepository(settingsRepository), _clock(&SystemClock),
      _recentActivities(new QStringListModel(this)),
      _addAccountCommand(new RelayCommand(
          [this] {
              // The pointer is read when the command runs, not when it is built, so navigation may
              // be set after construction. Until then the command does nothing.
              if (_navigation != nullptr)
                  _navigation->NavigateTo(QStringLiteral("Lang.Nav.AllAccounts"));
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
                  _navigation->NavigateTo(QStringLiteral("Lang.Nav.Backup"));
          },
          nullptr, this)) {}

PageEntry DashboardViewModel::Page() const {
    // The glyph: a clock face inside a counter-clockwise arrow.
    return {QStringLiteral("Lang.Nav.Dashboard"), QStringLiteral("仪表盘"),
            QStringLiteral("M4.4 12A8.6 8.6 0 1 1 6.92 18.08L8.19 16.81A6.8 6.8 0 1 0 6.2 12zM2.2 "
                           "12L8.4 12L5.3 15.6zM12.2 7.6H13.8V13H12.2zM13.8 11.4H16.6V13H13.8z"),
            ModuleViewUrl(QStringLiteral("accounts/DashboardPage"))};
}

// The counts and greeting flags hold no text, so they are not reloaded here.
void DashboardViewModel::OnLanguageChanged() {
    StartUnobserved("Loading the backup reminder", [this] { LoadSecurityRemindersAsync(); });
    StartUnobserved("Loading the recent activity", [this] { LoadRecentActivitiesAsync(); });
}

void DashboardViewModel::LoadAsync() {
    // Each part loads on its own, so that one failing read leaves the others shown. The first
    // failure reaches the caller, which reports it; a later one mostly has the same cause (a
    // store not yet open) and goes to the log's details.
    std::exception_ptr firstFailure;
    // Runs one part and swallows its exception, so the calls after it still happen. It captures
    // firstFailure by reference and must not outlive LoadAsync.
    const auto load = [&firstFailure](const char* what, auto&& work) {
        try {
            work();
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
            else
                qCInfo(lcUnobserved).noquote()
                    << what << "failed as well:" << FailureText(std::current_exception());
        }
    };
    load("Loading the counts", [this] { LoadCounts(); });

    // The remainder leaves the ticks since local midnight, and the division turns them into whole
    // hours: 14:30 gives 14.
    const int hour = static_cast<int>(LocalNow(*_clock).Ticks() % TicksPerDay / TicksPerHour);
    // Exactly one of the three flags ends up true: hours 0 to 11 are morning, 12 to 17 afternoon
    // and 18 to 23 evening.
    SetField(_isMorning, hour < 12, QStringLiteral("IsMorning"));
    SetField(_isAfternoon, hour >= 12 && hour < 18, QStringLiteral("IsAfternoon"));
    SetField(_isEvening, hour >= 18, QStringLiteral("IsEvening"));

    load("Loading the backup reminder", [this] { LoadSecurityRemindersAsync(); });
    load("Loading the recent activity", [this] { LoadRecentActivitiesAsync(); });
    // Thrown only here, after the last part has run. The exception keeps its original type for the
    // caller.
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

void DashboardViewModel::LoadCounts() {
    // All three reads come before the first SetField, so a throw in the third one cannot leave two
    // new counts beside an old one.
    const int accountCount = _accountRepository.GetCountAsync();
    const int categoryCount = _categoryRepository.GetCountAsync();
    const int logCount = _operationLogRepository.GetCountAsync();
    SetField(_accountCount, accountCount, QStringLiteral("AccountCount"));
    SetField(_categoryCount, categoryCount, QStringLiteral("CategoryCount"));
    SetField(_logCount, logCount, QStringLiteral("LogCount"));
}

// Chooses between no reminder, one that counts the days and one that does not. In the branches
// that show it, the text is set before the flag, so the reminder does not appear with the text of
// an earlier load.
void DashboardViewModel::LoadSecurityRemindersAsync() {
    std::optional<DateTime> lastBackup;
    try {
        lastBackup = _settingsRepository.Find(SettingKeys::LastBackupTime);
    } catch (...) {
        // An earlier load may have left the reminder showing, so it is hidden before the failure
        // goes on to the caller.
        SetField(_showBackupWarning, false, QStringLiteral("ShowBackupWarning"));
        throw;
    }
    const QString daysText =
        UiText::GetOr(QStringLiteral("Lang.Dashboard.BackupWarning"),
                      QStringLiteral("No backup for {0} days, backup recommended"));
    const QString longText =
        UiText::GetOr(QStringLiteral("Lang.Dashboard.BackupWarningLong"),
                      QStringLiteral("No backup for a long time, backup recommended immediately"));
    // With no stored backup time there are no days to count, so the text without a number is used.
    if (!lastBackup) {
        SetField(_backupWarningText, longText, QStringLiteral("BackupWarningText"));
        SetField(_showBackupWarning, true, QStringLiteral("ShowBackupWarning"));
        return;
    }
    // A backup time in the future counts as today.
    const qint64 days = std::max<qint64>(0, DateOf(*lastBackup).daysTo(DateOf(LocalNow(*_clock))));
    // Both limits are inclusive: 45 days show nothing, 46 to 365 show the number, and 366 switches
    // to the long text. The old text stays in place while the reminder is hidden.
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
    // The old rows go before the read, so a throwing read cannot leave outdated activity on the
    // page.
    _recentActivities->removeRows(0, _recentActivities->rowCount());
    const OperationLogList entries = _operationLogRepository.GetRecentAsync(RecentActivityCount);
    // Taken once, so that all lines measure their age against the same moment.
    const DateTime now = LocalNow(*_clock);
    for (const OperationLog& entry : entries) {
        // A line reads: bullet, age, operation and, if there is one, the target in quotes.
        QString line = QStringLiteral("• ") + GetTimeAgo(entry.Timestamp, now) + u' ' +
                       OperationLogText::TranslateDashboardOperation(entry.Operation);
        const QString target =
            OperationLogText::TranslateDashboardTarget(entry.Operation, entry.Target);
        if (!target.isEmpty())
            line += QStringLiteral(" \"") + target + u'"';
        // A string list model inserts blank rows, so each line takes two steps: add a row at the
        // end, then set its text.
        const int row = _recentActivities->rowCount();
        _recentActivities->insertRows(row, 1);
        _recentActivities->setData(_recentActivities->index(row), line);
    }
}

// Tries the units from small to large and uses the first one that fits. For an age of 90 minutes,
// 90 is not below 60, but 1.5 hours is below 24, so the result says 1 hour. A time later than
// `now` gives a negative difference and counts as just now.
QString DashboardViewModel::GetTimeAgo(const DateTime& time, const DateTime& now) {
    // The clock values' plain difference, whatever their zones.
    const double ticks = static_cast<double>(now.Ticks() - time.Ticks());
    // The cast cuts off the fraction instead of rounding: 119 seconds are 1 minute. The fallback
    // is used when the language has no text for the key.
    const auto ago = [](double amount, const char* key, const char16_t* fallback) {
        return QString::number(static_cast<qint64>(amount)) + u' ' +
               UiText::GetOr(QString::fromLatin1(key), QString::fromUtf16(fallback));
    };
    if (ticks / TicksPerMinute < 1)
        return UiText::GetOr(QStringLiteral("Lang.Dashboard.JustNow"), QStringLiteral("刚刚"));
    if (ticks / TicksPerMinute < 60)
        return ago(ticks / TicksPerMinute, "Lang.Dashboard.MinutesAgo", u"分钟前");
    if (ticks / TicksPerHour < 24)
        return ago(ticks / TicksPerHour, "Lang.Dashboard.HoursAgo", u"小时前");
    // An age of 29 days and 23 hours still reads as 29 days; exactly 30 days falls through to the
    // date.
    if (ticks / TicksPerDay < 30)
        return ago(ticks / TicksPerDay, "Lang.Dashboard.DaysAgo", u"天前");
    return DateOf(time).toString(u"yyyy-MM-dd");
}
