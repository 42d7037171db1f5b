/*
 * Runs the dashboard page in a real QML engine and window, with the view model on a fixture
 * database, a fixed clock and a fake navigation. Before each test function, init builds a fresh
 * set of these and cleanup tears it down; the test then loads data if it needs any, calls Show,
 * and looks items up by object name. Find and Click work on the window Show made, so Show has to
 * come first.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "support/RawSql.h"
#include "viewmodels/accounts/DashboardFakes.h"
#include "viewmodels/accounts/DashboardViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/ShellFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

// The dashboard in an offscreen window: what it shows of its view model, and where its quick
// actions lead.
class DashboardPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // Declared in dependency order: the view model is built from the store's members, and the
    // window from the engine and the view model.
    std::unique_ptr<ShellFixture> _store;
    std::unique_ptr<DashboardViewModel> _vm;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    FixedClock _clock;
    FakeNavigation _navigation;

    void Show(int width) {
        _window = ShowPage(*_engine, QStringLiteral("DashboardPage"), _vm.get(), width, 700);
        QVERIFY(_window);
    }

    QQuickItem* Find(const char* name) {
        return _window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    void Click(QQuickItem* item) {
        QVERIFY(item);
        ClickItem(*_window, *item);
    }

private slots:
    // Runs once, before the first init. With local time pinned to UTC, the hour that picks the
    // greeting doesn't depend on the machine's time zone.
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
    }
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _store = std::make_unique<ShellFixture>();
        _store->InitializeDatabase();
        _vm = std::make_unique<DashboardViewModel>(_store->AccountService, _store->Accounts,
                                                   _store->Categories, _store->Logs,
                                                   _store->Settings);
        _clock.Now = DateTime::TryParse(QStringLiteral("2025-06-30T19:00:00Z"))->ToUniversalTime();
        _vm->SetClock(_clock);
        // One test object serves all test functions, so a fresh fake drops the calls an earlier
        // test recorded.
        _navigation = FakeNavigation();
        _vm->SetNavigation(_navigation);
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
    }
    void cleanup() {
        // Users go before what they use: the window before its engine and view model, the view
        // model before the store it was built from.
        _window.reset();
        _engine.reset();
        _vm.reset();
        _store.reset();
        _app.reset();
    }

    void beforeTheFirstLoad() {
        Show(1100);
        QVERIFY(!Find("Greeting")->isVisible());
        QVERIFY(!Find("BackupReminder")->isVisible());
        QVERIFY(Find("NoRecentActivity")->isVisible());
    }

    void showsTheLoadedDashboard() {
        _store->Logs.AddAsync(OperationLog{});
        _vm->LoadAsync();
        Show(1100);
        // The clock stands at 19:00 UTC, which is also 19:00 local time here, hence the evening
        // greeting.
        QCOMPARE(Find("Greeting")->property("text").toString(), QStringLiteral("Good evening!"));
        // No backup was ever made.
        QVERIFY(Find("BackupReminder")->isVisible());
        QCOMPARE(Find("BackupReminderText")->property("text").toString(),
                 QStringLiteral("No backup for a long time, backup recommended immediately"));
        QCOMPARE(Find("RecentActivities")->property("count").toInt(), 1);
        QVERIFY(!Find("NoRecentActivity")->isVisible());

        // The last line goes, the no-activity text comes.
        RawSql::Execute(_store->Database, QStringLiteral("DELETE FROM OperationLogs"));
        _vm->LoadRecentActivitiesAsync();
        // Runs the event loop for 20 ms so the page can take up the reloaded list before it is
        // checked.
        QTest::qWait(20);
        QCOMPARE(Find("RecentActivities")->property("count").toInt(), 0);
        QVERIFY(Find("NoRecentActivity")->isVisible());
    }

    void quickActionsReachTheirPages() {
        Show(1100);
        // The spy must exist before the click, since it only counts signals emitted after its
        // creation.
        QSignalSpy adds(Find("Page"), SIGNAL(addAccountClicked()));
        Click(Find("AddAccountAction"));
        QCOMPARE(adds.count(), 1);
        Click(Find("ScanQrAction"));
        Click(Find("ImportBackupAction"));
        // Adding an account is a signal of the page, while the other two go through navigation;
        // the list also checks their order.
        QCOMPARE(_navigation.Calls, (QStringList{"qr", "backup"}));
    }

    // On a narrow window the quick actions wrap onto further rows, each at least 140 wide.
    void quickActionsWrap() {
        // Three actions of 140 would take all 420, so any margin or spacing pushes the last one to
        // a lower row.
        Show(420);
        QQuickItem* first = Find("AddAccountAction");
        QQuickItem* last = Find("ImportBackupAction");
        QVERIFY(first->width() >= 140);
        QVERIFY(last->width() >= 140);
        QVERIFY(last->y() > first->y());
    }
};

QTEST_MAIN(DashboardPageTest)
#include "tst_dashboardpage.moc"
