#include "RegisterUiTypes.h"
#include "services/ITimeProvider.h"
#include "support/RawSql.h"
#include "viewmodels/INavigation.h"
#include "viewmodels/accounts/DashboardViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/ShellFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

class FixedClock : public ITimeProvider {
public:
    DateTime Now;
    DateTime UtcNow() const override { return Now; }
};

class FakeNavigation : public INavigation {
public:
    QStringList Calls;
    void NavigateToAccountList() override { Calls << QStringLiteral("accounts"); }
    void NavigateToBackup() override { Calls << QStringLiteral("backup"); }
    void NavigateToTimeSettings() override { Calls << QStringLiteral("time"); }
    void RequestQrImport() override { Calls << QStringLiteral("qr"); }
};

} // namespace

// The dashboard in an offscreen window: what it shows of its view model, and where its quick
// actions lead.
class DashboardPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<ShellFixture> _store;
    std::unique_ptr<DashboardViewModel> _vm;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    FixedClock _clock;
    FakeNavigation _navigation;

    void Show(int width) {
        _engine->rootContext()->setContextProperty(QStringLiteral("dashboardVm"), _vm.get());
        QQmlComponent component(_engine.get());
        component.setData(QStringLiteral("import QtQuick\nimport Tolvane\n"
                                         "AppWindow { width: %1; height: 700\n"
                                         "DashboardPage { objectName: \"Page\"; "
                                         "anchors.fill: parent; anchors.margins: 32; "
                                         "vm: dashboardVm } }")
                              .arg(width)
                              .toUtf8(),
                          QUrl());
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(_window, qPrintable(component.errorString()));
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        QTest::qWait(50);
    }

    QQuickItem* Find(const char* name) {
        return _window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    void Click(QQuickItem* item) {
        QVERIFY(item);
        const QPoint centre =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre);
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
    }
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _store = std::make_unique<ShellFixture>();
        _store->InitializeDatabase();
        _vm = std::make_unique<DashboardViewModel>(_store->AccountService, _store->Accounts,
                                                   _store->Categories, _store->Logs,
                                                   _store->Settings);
        _clock.Now = DateTime::TryParse(QStringLiteral("2025-06-30T19:00:00Z"))->ToUniversalTime();
        _vm->SetClock(_clock);
        _navigation = FakeNavigation();
        _vm->SetNavigation(_navigation);
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
    }
    void cleanup() {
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
        QTest::qWait(20);
        QCOMPARE(Find("RecentActivities")->property("count").toInt(), 0);
        QVERIFY(Find("NoRecentActivity")->isVisible());
    }

    void quickActionsReachTheirPages() {
        Show(1100);
        QSignalSpy adds(Find("Page"), SIGNAL(addAccountClicked()));
        Click(Find("AddAccountAction"));
        QCOMPARE(adds.count(), 1);
        Click(Find("ScanQrAction"));
        Click(Find("ImportBackupAction"));
        QCOMPARE(_navigation.Calls, (QStringList{"qr", "backup"}));
    }

    // On a narrow window the quick actions wrap onto further rows, each at least 140 wide.
    void quickActionsWrap() {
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
