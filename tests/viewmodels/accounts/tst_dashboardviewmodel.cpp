/*
 * Runs DashboardViewModel over a real database and checks the greeting, the counts, the backup
 * reminder and the recent activity lines. Tests put rows or settings into the store, call a load
 * method and read the properties back. Every result that depends on time comes from a fixed clock
 * and a fixed zone, eight hours ahead of UTC, so days and hours are exact. Later tests drop tables
 * to see which parts survive a failed read.
 */
#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "models/Category.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"
#include "viewmodels/accounts/DashboardFakes.h"
#include "viewmodels/accounts/DashboardViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/ShellFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

// A local clock time of the test's zone ("2025-06-30T00:10:00").
DateTime Local(const QString& text) {
    // The offset is added to the text before parsing, so 2025-06-30T00:10:00 becomes 16:10 UTC on
    // 29 June. The result is dereferenced unchecked, so the text must be a valid time.
    return DateTime::TryParse(text + QStringLiteral("+08:00"))->ToUniversalTime();
}

constexpr int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;

} // namespace

class DashboardViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // Owns the database and the repositories the view model is built on, so it has to outlive _vm.
    std::unique_ptr<ShellFixture> _store;
    std::unique_ptr<DashboardViewModel> _vm;
    // The view model keeps using this object, so a test can change Now after SetClock and the next
    // load sees it. It must therefore stay alive until cleanup has reset _vm.
    FixedClock _clock;

    DashboardViewModel& Vm() { return *_vm; }

    QStringList Lines() const { return _vm->RecentActivities()->stringList(); }

    // Writes the row with plain SQL so that a test can choose the stored time, even an unreadable
    // one. The values are pasted between quotes and must contain no single quote. Without a column
    // list, they have to follow the table's column order.
    void AddLog(const QString& time, const QString& operation, const QString& target) {
        RawSql::Execute(
            _store->Database,
            QStringLiteral("INSERT INTO OperationLogs VALUES ('%1', '%2', '%3', "
                           "'%4', '')")
                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), time, operation, target));
    }
    // The stored text of a UTC time `minutes` before the clock.
    QString MinutesAgo(double minutes) const {
        // Fractions count, so 0.5 gives thirty seconds; a part of a tick is cut off.
        const auto ticks = static_cast<int64_t>(minutes * TicksPerMinute);
        return DateTime(_clock.Now.Ticks() - ticks, DateTime::Kind::Utc).ToRoundTripString();
    }

private slots:
    // Runs once, before any test reads the local time. Local() has +08:00 written into it, so the
    // two must agree.
    void initTestCase() {
        // Local time is eight hours ahead of UTC, with no summer time.
        qputenv("TZ", "Asia/Shanghai");
        // Changing the variable alone is not enough: the C library has to be told to read the zone
        // again.
        tzset();
    }
    void init() {
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _store = std::make_unique<ShellFixture>();
        _store->InitializeDatabase();
        _vm = std::make_unique<DashboardViewModel>(_store->AccountService, _store->Accounts,
                                                   _store->Categories, _store->Logs,
                                                   _store->Settings);
        // Ten minutes past local midnight, while UTC is still on 29 June. Code that took the UTC
        // date would be a day out, which the reminder rows rely on.
        _clock.Now = Local(QStringLiteral("2025-06-30T00:10:00"));
        _vm->SetClock(_clock);
    }
    // Taken down in reverse order of creation, since the view model uses the store's repositories.
    void cleanup() {
        _vm.reset();
        _store.reset();
        _app.reset();
    }

    // The rows sit on both sides of noon and 18:00, one second apart, and at both ends of the day.
    void greeting_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("midnight") << "00:00:00"
                                  << "morning";
        QTest::newRow("11:59") << "11:59:59"
                               << "morning";
        QTest::newRow("12:00") << "12:00:00"
                               << "afternoon";
        QTest::newRow("17:59") << "17:59:59"
                               << "afternoon";
        QTest::newRow("18:00") << "18:00:00"
                               << "evening";
        QTest::newRow("23:59") << "23:59:59"
                               << "evening";
    }
    void greeting() {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        _clock.Now = Local(QStringLiteral("2025-06-30T") + time);
        Vm().LoadAsync();
        // All three flags are checked for each time, so exactly one may be true.
        QCOMPARE(Vm().IsMorning(), shown == u"morning");
        QCOMPARE(Vm().IsAfternoon(), shown == u"afternoon");
        QCOMPARE(Vm().IsEvening(), shown == u"evening");
    }

    void countsAreTheStoresRows() {
        _store->Categories.AddAsync(Category());
        AddLog(MinutesAgo(1), QStringLiteral("op.test_log"), QString());
        AddLog(MinutesAgo(2), QStringLiteral("op.test_log"), QString());
        Vm().LoadAsync();
        QCOMPARE(Vm().AccountCount(), 0);
        QCOMPARE(Vm().CategoryCount(), 1);
        QCOMPARE(Vm().LogCount(), 2);
    }

    // Calendar days in the local zone, with the clock at 2025-06-30 00:10 local time.
    void backupReminder_data() {
        // The limits are in whole days: nothing up to 45, a text with the number from 46 to 365,
        // and the stronger text from 366. From 16 May to 30 June is 15 + 30 = 45 days, and from 15
        // May it is 46.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const QString longText =
            QStringLiteral("No backup for a long time, backup recommended immediately");
        QTest::newRow("45 days") << "2025-05-16T12:00:00.0000000+08:00"
                                 << "";
        QTest::newRow("46 days") << "2025-05-15T12:00:00.0000000+08:00"
                                 << "No backup for 46 days, backup recommended";
        QTest::newRow("46 calendar days, 45 days and 20 minutes ago")
            << "2025-05-15T23:50:00+08:00"
            << "No backup for 46 days, backup recommended";
        // 16:00 UTC on 15 May is midnight on 16 May locally, so 45 days have passed and no
        // reminder shows. Counting from the UTC date would give 46.
        QTest::newRow("the local date, not the UTC one") << "2025-05-15T16:00:00Z"
                                                         << "";
        QTest::newRow("without a zone, local") << "2025-05-15T23:50:00"
                                               << "No backup for 46 days, backup recommended";
        QTest::newRow("365 days") << "2024-06-30T08:00:00+08:00"
                                  << "No backup for 365 days, backup recommended";
        QTest::newRow("366 days") << "2024-06-29T08:00:00+08:00" << longText;
        QTest::newRow("today") << "2025-06-30T00:05:00+08:00"
                               << "";
        QTest::newRow("in the future") << "2025-08-01T00:00:00+08:00"
                                       << "";
        // A null QString means the setting is never written, while the next row stores an empty
        // text. Both, like the unreadable values below, count as no known backup.
        QTest::newRow("missing") << QString() << longText;
        QTest::newRow("empty") << "" << longText;
        QTest::newRow("unreadable") << "last Tuesday" << longText;
        QTest::newRow("no such day") << "2025-02-30T10:00:00Z" << longText;
    }
    void backupReminder() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        if (!stored.isNull())
            _store->Settings.SetValueAsync(QStringLiteral("LastBackupTime"), stored);
        Vm().LoadAsync();
        QCOMPARE(Vm().ShowBackupWarning(), !shown.isEmpty());
        // The text is compared only while the reminder shows, because a hidden one may still hold
        // an earlier text.
        if (!shown.isEmpty())
            QCOMPARE(Vm().BackupWarningText(), shown);
    }

    void aHiddenReminderKeepsItsText() {
        Vm().LoadSecurityRemindersAsync();
        QVERIFY(Vm().ShowBackupWarning());
        const QString text = Vm().BackupWarningText();
        // One day before the clock, well within 45 days, so the second load hides the reminder
        // that the missing setting had raised.
        _store->Settings.SetValueAsync(QStringLiteral("LastBackupTime"),
                                       QStringLiteral("2025-06-29T10:00:00+08:00"));
        Vm().LoadSecurityRemindersAsync();
        QVERIFY(!Vm().ShowBackupWarning());
        QCOMPARE(Vm().BackupWarningText(), text);
    }

    void timeAgo_data() {
        // Amounts are rounded down to the largest unit that fits: 23.9 hours is 1434 minutes and
        // shows as 23 hours. A time in the future counts as just now, and from 30 days on the date
        // itself is shown, here 31 May.
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59 seconds") << 59.0 / 60 << "just now";
        QTest::newRow("in the future") << -5.0 << "just now";
        QTest::newRow("a minute") << 1.0 << "1 minutes ago";
        QTest::newRow("59.9 minutes") << 59.9 << "59 minutes ago";
        QTest::newRow("an hour") << 60.0 << "1 hours ago";
        QTest::newRow("23.9 hours") << 23.9 * 60 << "23 hours ago";
        QTest::newRow("a day") << 24.0 * 60 << "1 days ago";
        QTest::newRow("29.9 days") << 29.9 * 24 * 60 << "29 days ago";
        QTest::newRow("30 days") << 30.0 * 24 * 60 << "2025-05-31";
    }
    void timeAgo() {
        QFETCH(double, minutes);
        QFETCH(QString, shown);
        const DateTime now = DateTime::TryParse(QStringLiteral("2025-06-30T00:10:00")).value();
        // Both times are passed in, so this test needs neither the clock nor the store.
        const DateTime time(now.Ticks() - static_cast<int64_t>(minutes * TicksPerMinute),
                            DateTime::Kind::Local);
        QCOMPARE(DashboardViewModel::GetTimeAgo(time, now), shown);
    }

    void anUnreadableTimeShowsTheFirstDay() {
        // The smallest time stands in for a stored time that could not be read, and it is old
        // enough to be shown as a date.
        QCOMPARE(DashboardViewModel::GetTimeAgo(DateTime::MinValue(), DateTime::Now()),
                 QStringLiteral("0001-01-01"));
    }

    void recentActivity() {
        // Attached before the first load, so it watches the model through every refill and reports
        // broken row signals as test failures.
        QAbstractItemModelTester tester(Vm().RecentActivities());
        Vm().LoadAsync();
        QVERIFY(Lines().isEmpty());

        // Six rows go in but five lines come out. The newest stored times win, so the 40-day-old
        // row is dropped.
        AddLog(MinutesAgo(0.5), QStringLiteral("op.test_log"), QString());
        AddLog(MinutesAgo(5), QStringLiteral("op.update_settings"), QStringLiteral("Security"));
        AddLog(MinutesAgo(125), QStringLiteral("op.add_service_provider"),
               QStringLiteral("Contoso"));
        AddLog(MinutesAgo(3 * 24 * 60 + 1), QStringLiteral("op.add_account"),
               QStringLiteral("Mail / user1"));
        AddLog(MinutesAgo(40 * 24 * 60), QStringLiteral("op.delete_category"),
               QStringLiteral("Old"));
        // Read back as the smallest time; its text sorts it first.
        AddLog(QStringLiteral("garbage"), QStringLiteral("op.export_backup"),
               QStringLiteral("b.tolvanebackup"));
        Vm().LoadAsync();
        // The expected lines also cover the wording: an empty target gets no quotes, the target
        // Security is translated, and an operation with no dictionary text shows its raw key. 125
        // minutes is cut down to 2 hours.
        QCOMPARE(Lines(), (QStringList{
                              "• 0001-01-01 Export Backup \"b.tolvanebackup\"",
                              "• just now Test Log",
                              "• 5 minutes ago Update Settings \"Security Settings\"",
                              "• 2 hours ago op.add_service_provider \"Contoso\"",
                              "• 3 days ago Add Account \"Mail / user1\"",
                          }));

        // A language change rebuilds the lines in the new language.
        AppAppearance::ApplyLanguage(QStringLiteral("zh-CN"));
        // The lines are finished strings, so they change language only when they are built again.
        Vm().LoadRecentActivitiesAsync();
        QCOMPARE(Lines().at(1), QStringLiteral("• 刚刚 测试日志"));
        QCOMPARE(Lines().size(), 5);
    }

    void failedReadsReachTheCaller() {
        Vm().LoadAsync();
        // The reminder and one line are put in place first; otherwise their absence after the
        // failures would prove nothing.
        QVERIFY(Vm().ShowBackupWarning());
        AddLog(MinutesAgo(1), QStringLiteral("op.test_log"), QString());
        Vm().LoadRecentActivitiesAsync();
        QCOMPARE(Lines().size(), 1);

        RawSql::Execute(_store->Database,
                        QStringLiteral("DROP TABLE Settings; DROP TABLE OperationLogs;"));
        QVERIFY_THROWS_EXCEPTION(std::exception, Vm().LoadSecurityRemindersAsync());
        // A failed read must not leave the old answer standing: the reminder is taken down and the
        // lines are emptied, although both calls throw.
        QVERIFY(!Vm().ShowBackupWarning());
        QVERIFY_THROWS_EXCEPTION(std::exception, Vm().LoadRecentActivitiesAsync());
        QVERIFY(Lines().isEmpty());
    }

    // A failing read spoils only its own part of the page; the load still reports it.
    void eachPartLoadsOnItsOwn_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("the reminder setting") << "Settings";
        QTest::newRow("a count") << "Categories";
    }
    void eachPartLoadsOnItsOwn() {
        QFETCH(QString, table);
        _store->Categories.AddAsync(Category());
        AddLog(MinutesAgo(1), QStringLiteral("op.test_log"), QString());
        RawSql::Execute(_store->Database, QStringLiteral("DROP TABLE ") + table);

        // The parts that still work must have finished by the time the exception reaches the
        // caller, as the checks below need their results.
        QVERIFY_THROWS_EXCEPTION(std::exception, Vm().LoadAsync());
        const bool countsFail = table == u"Categories";
        // The counts fail together: without Categories, LogCount stays 0 although the log table is
        // intact and holds a row.
        QCOMPARE(Vm().LogCount(), countsFail ? 0 : 1);
        // With Categories gone the settings can still be read and hold no backup time, so the
        // reminder shows. With Settings gone it stays hidden.
        QCOMPARE(Vm().ShowBackupWarning(), countsFail);
        QVERIFY(Vm().IsMorning());
        QCOMPARE(Lines(), QStringList{QStringLiteral("• 1 minutes ago Test Log")});
    }

    void quickActions() {
        // Nothing to reach before the navigation is set.
        Vm().AddAccountCommand()->Execute();
        Vm().ScanQrCodeCommand()->Execute();
        Vm().ImportBackupCommand()->Execute();

        FakeNavigation navigation;
        // The navigation is local to this test, so no command may be executed once the function
        // has returned.
        Vm().SetNavigation(navigation);
        Vm().AddAccountCommand()->Execute();
        Vm().ScanQrCodeCommand()->Execute();
        Vm().ImportBackupCommand()->Execute();
        // Exactly three calls, so the commands executed before the navigation was set were
        // dropped, not queued.
        QCOMPARE(navigation.Calls, (QStringList{"accounts", "qr", "backup"}));
    }
};

// Needs no window system, since only models and strings are checked.
QTEST_GUILESS_MAIN(DashboardViewModelTest)
#include "tst_dashboardviewmodel.moc"
