/*
 * Sends messages through a real ToastController to a Toast in a QML window and reads back the
 * colours and the glyph path its items end up with. The window is not shown, since bindings update
 * without rendering. One test crosses two themes with four kinds into eight rows, and each row
 * shows another kind first so that a look left unchanged is noticed. The other test sends a value
 * outside those kinds.
 */
#include "RegisterUiTypes.h"
#include "services/IMessageService.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/shell/ToastController.h"
#include "viewmodels/shell/UiApplication.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Lets MessageType be stored in a QVariant, which addColumn and QFETCH require. It has to stand at
// global scope, before its first use.
Q_DECLARE_METATYPE(MessageType)

// The toast view draws each kind of notice in its own box colour, glyph and glyph colour, in
// either theme, and keeps the look it has for a kind it does not know.
class ToastViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<ToastController> _toast;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;

    // A missing item gives an invalid variant, which turns into an invalid colour or an empty
    // string, so the colour checks fail instead of crashing.
    QVariant Drawn(const char* item, const char* property) const {
        auto* found = _window->findChild<QQuickItem*>(QLatin1String(item));
        return found ? found->property(property) : QVariant();
    }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        // The callback handed to this function is dropped, so work the controller defers through
        // it does not run and cannot change the toast between Show and the checks.
        _toast = std::make_unique<ToastController>([](int, std::function<void()>) {});
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        _engine->rootContext()->setContextProperty("toastVm", _toast.get());
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\n"
                          "Window { width: 400; height: 100; Toast { controller: toastVm } }",
                          QUrl());
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(_window, qPrintable(component.errorString()));
    }
    // The window goes first because its bindings read the controller, which the engine's context
    // also points to.
    void cleanup() {
        _window.reset();
        _engine.reset();
        _toast.reset();
        _app.reset();
    }

    void eachKindHasItsOwnLook_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<MessageType>("type");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("iconColor");
        // Both themes expect the same colours: "info, light" and "info, dark" each want #E3F2FD
        // behind #2196F3.
        for (const char* theme : {"light", "dark"}) {
            QTest::addRow("info, %s", theme) << theme << MessageType::Info << "#E3F2FD"
                                             << "#2196F3";
            QTest::addRow("success, %s", theme) << theme << MessageType::Success << "#F1F8E9"
                                                << "#4CAF50";
            QTest::addRow("warning, %s", theme) << theme << MessageType::Warning << "#FFF8E1"
                                                << "#F57C00";
            QTest::addRow("error, %s", theme) << theme << MessageType::Error << "#FFEBEE"
                                              << "#F44336";
        }
    }
    void eachKindHasItsOwnLook() {
        QFETCH(QString, theme);
        QFETCH(MessageType, type);
        QFETCH(QString, background);
        QFETCH(QString, iconColor);
        _app->SetRequestedThemeVariant(theme == u"dark" ? UiApplication::ThemeVariant::Dark
                                                        : UiApplication::ThemeVariant::Light);
        // Start from another kind's look, so that each kind shows its own.
        _toast->Show(
            {QString(), type == MessageType::Info ? MessageType::Error : MessageType::Info});
        // Kept for the last check: an Info row compares its glyph with the Error one, the other
        // rows compare theirs with Info.
        const QString otherIcon = Drawn("MessageIcon", "path").toString();
        _toast->Show({QStringLiteral("x"), type});
        // Compared as colours, so the spelling of the hex string does not matter.
        QCOMPARE(Drawn("ToastBox", "color").value<QColor>(), QColor(background));
        QCOMPARE(Drawn("MessageIcon", "color").value<QColor>(), QColor(iconColor));
        // Without this check an empty path would pass the next one, as it differs from the other
        // glyph.
        QVERIFY(!Drawn("MessageIcon", "path").toString().isEmpty());
        QVERIFY(Drawn("MessageIcon", "path").toString() != otherIcon);
    }

    void unknownKindKeepsThePreviousLook() {
        _toast->Show({QStringLiteral("a"), MessageType::Success});
        // 7 is none of the four kinds tested above. The box was just set to the success colour,
        // #F1F8E9, and has to stay so.
        _toast->Show({QStringLiteral("b"), static_cast<MessageType>(7)});
        QCOMPARE(Drawn("ToastBox", "color").value<QColor>(), QColor("#F1F8E9"));
    }
};

QTEST_MAIN(ToastViewTest)
#include "tst_toast.moc"
