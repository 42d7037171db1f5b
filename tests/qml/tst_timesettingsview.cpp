/*
 * Puts the time settings view in a window, bound to a real view model over a temporary database
 * and a fake network clock, and checks that input reaches the view model and its state comes back
 * to the items. The fixture is built from storage up to the window and taken down the other way
 * round, as each layer uses the ones below it. Tests act through Click, a signal invoked by hand
 * or a setter on the view model. The clock and the message service are plain members shared by all
 * tests, so a changed clock has to be put back in init.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "data/DatabaseContext.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/IMessageService.h"
#include "services/INtpTimeProvider.h"
#include "support/FailOnWarnings.h"
#include "support/TempDataHome.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"
#include "viewmodels/time/TimeSettingsViewModel.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

// A server that answers every query with 2024-01-01T00:00:00Z, or none while `Silent`.
class AnsweringNtpTimeProvider : public INtpTimeProvider {
public:
    bool Silent = false;

    // Ignores the server and the number, so the answer is the same for any address and no network
    // is touched.
    std::optional<DateTime> GetNetworkTimeAsync(const QString&, int) override {
        if (Silent)
            return {};
        // The literal is well formed, so the parse result is used without a check.
        // addAndTestACustomServer looks for this very time in the result text.
        return DateTime::TryParse(QStringLiteral("2024-01-01T00:00:00Z"))->ToUniversalTime();
    }
    std::optional<int64_t> GetTimeOffsetAsync(const QString&, int) override { return {}; }
};

} // namespace

// The time page as a user meets it, offscreen: the server card follows the time source, the
// custom box follows the selection, and the buttons reach the view model.
class TimeSettingsViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataHome> _home;
    std::unique_ptr<DatabaseContext> _database;
    std::unique_ptr<SettingsRepository> _settings;
    std::unique_ptr<UiApplication> _app;
    // This and the clock are handed to the view model by reference, so they are declared before it
    // and outlive it.
    MessageService _messages;
    AnsweringNtpTimeProvider _ntp;
    std::unique_ptr<TimeSettingsViewModel> _vm;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;

    QQuickItem* Find(const char* name) {
        QQuickItem* item = _window->findChild<QQuickItem*>(QLatin1String(name));
        if (item == nullptr)
            qWarning("No item named %s", name);
        return item;
    }

    // Takes the item rather than its name, so a failed Find passed straight in ends at the null
    // check.
    void Click(QQuickItem* item) {
        QVERIFY(item != nullptr);
        QVERIFY(QQuickTest::qWaitForPolish(_window.get()));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // Waits past the double-click interval first, so the click is not joined with the one
        // before.
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre.toPoint(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
    }

private slots:
    void init() {
        FailOnWarnings();
        // The database is given no path, so the temporary home has to exist before it is opened.
        _home = std::make_unique<TempDataHome>();
        _database = std::make_unique<DatabaseContext>();
        _database->InitializeAsync();
        _settings = std::make_unique<SettingsRepository>(*_database);
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        // A data row may have silenced the clock, and the object survives from test to test.
        _ntp.Silent = false;
        _vm = std::make_unique<TimeSettingsViewModel>(*_settings, _ntp, _messages);
        // Loads before the view exists, so the first bindings already see the loaded settings.
        _vm->LoadSettingsAsync();
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        // The name has to be in the root context before the document is created, because its vm
        // binding looks up timeVm at once.
        _engine->rootContext()->setContextProperty("timeVm", _vm.get());
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\nAppWindow { width: 900; height: 800; "
                          "TimeSettingsView { anchors.fill: parent; vm: timeVm } }",
                          QUrl());
        // A failed creation and a root that is no window both end as null here, and the next line
        // stops the test.
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(_window, qPrintable(component.errorString()));
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }
    void cleanup() {
        _window.reset();
        _engine.reset();
        _vm.reset();
        _app.reset();
        _settings.reset();
        _database.reset();
        _home.reset();
    }

    void serverCardFollowsTheTimeSource() {
        QQuickItem* card = Find("ServerCard");
        QVERIFY(card);
        // Nothing has been stored yet, so this is the default state: system time, with the server
        // card disabled.
        QVERIFY(!card->isEnabled());
        QVERIFY(!Find("TestConnectionButton")->isEnabled());

        Click(Find("UseNtpTimeButton"));
        QVERIFY(_vm->UseNtpTime());
        // The choice is already in the repository after the click, with no separate save step.
        QCOMPARE(_settings->GetValueAsync(SettingKeys::TimeSource.Key), QStringLiteral("Ntp"));
        QVERIFY(card->isEnabled());
        QVERIFY(Find("TestConnectionButton")->isEnabled());

        Click(Find("UseSystemTimeButton"));
        QVERIFY(!_vm->UseNtpTime());
        QVERIFY(!card->isEnabled());
    }

    void addAndTestACustomServer() {
        // Switches the source directly; while the card is disabled, clicks on its controls would
        // have no effect.
        _vm->SetUseNtpTime(true);
        QQuickItem* box = Find("ServerBox");
        QQuickItem* panel = Find("CustomServerPanel");
        QCOMPARE(box->property("currentIndex").toInt(), 0);
        QVERIFY(!panel->isVisible());

        // Picking the custom entry in the drop-down shows the custom box.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 5));
        // The signal was invoked directly with index 5, without opening the drop-down. The call is
        // synchronous, so the selection can be checked at once.
        QCOMPARE(_vm->SelectedNtpServer()->IsCustom(), true);
        QVERIFY(panel->isVisible());

        // The click also gives the field focus, which the key events below depend on.
        Click(Find("CustomServerField"));
        for (const char key : QByteArrayLiteral("ntp.example.org"))
            QTest::keyClick(_window.get(), key);
        QCOMPARE(_vm->CustomNtpServer(), QStringLiteral("ntp.example.org"));

        Click(Find("AddServerButton"));
        QCOMPARE(_vm->SelectedNtpServer()->Address(), QStringLiteral("ntp.example.org"));
        // Index 5 now stands for the added server, and the box shows its address after the prefix.
        QCOMPARE(box->property("currentIndex").toInt(), 5);
        QCOMPARE(box->property("displayText").toString(),
                 QStringLiteral("Custom: ntp.example.org"));
        QVERIFY(!panel->isVisible());
        QCOMPARE(Find("CustomServerField")->property("text").toString(), QString());

        QQuickItem* result = Find("TestResultText");
        QVERIFY(!result->isVisible());
        Click(Find("TestConnectionButton"));
        // Waits for the test to end before its result is read.
        QTRY_VERIFY(!_vm->IsTesting());
        QVERIFY(result->isVisible());
        // Comparing with the view model proves the binding; the check after it proves that the
        // fake clock's answer got into the text.
        QCOMPARE(result->property("text").toString(), _vm->TestResult());
        QVERIFY(_vm->TestResult().contains(QStringLiteral("2024-01-01 00:00:00")));

        // The result and the names follow a language switch.
        AppAppearance::ApplyLanguage(QStringLiteral("zh-CN"));
        // The view model is told of the switch explicitly, so that it renews its texts.
        _vm->OnLanguageChanged();
        QCOMPARE(result->property("text").toString(), _vm->TestResult());
        QVERIFY(box->property("displayText").toString().startsWith(QStringLiteral("自定义")));
        // Renewing the names must not lose the selection.
        QCOMPARE(box->property("currentIndex").toInt(), 5);
    }

    // An answer shows in the success colour, no answer in the danger colour.
    void theResultIsColouredByHowTheTestWent_data() {
        // Each row runs the test once, with its own init and cleanup. The colour column holds the
        // name of a theme colour, not its value.
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QByteArray>("colour");
        QTest::newRow("answered") << false << QByteArray("semiColorSuccess");
        QTest::newRow("no answer") << true << QByteArray("semiColorDanger");
    }
    void theResultIsColouredByHowTheTestWent() {
        QFETCH(bool, silent);
        QFETCH(QByteArray, colour);
        // Has to be set before the click that asks the clock. In the "no answer" row
        // GetNetworkTimeAsync then returns an empty optional, and the text must take the danger
        // colour.
        _ntp.Silent = silent;
        _vm->SetUseNtpTime(true);
        Click(Find("TestConnectionButton"));
        QTRY_VERIFY(!_vm->IsTesting());
        // The expected colour is looked up in the running theme, so a changed palette does not
        // break the test.
        QCOMPARE(Find("TestResultText")->property("color").value<QColor>(),
                 ThemeColour(*_engine, colour));
    }
};

QTEST_MAIN(TimeSettingsViewTest)
#include "tst_timesettingsview.moc"
