/*
 * Checks that QML bindings on the language, the theme and a view model's flag re-evaluate when the
 * C++ side changes. Each test creates a small QML object from inline source, makes the change
 * through AppAppearance, the palette or the view model, and reads the property back from the same
 * object. Since the object is not recreated in between, a new value can only come from its
 * binding. Create keeps the engine in a member, as the object it returns needs the engine for as
 * long as it lives.
 */
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/UiText.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

namespace {

// A view model with one flag, as the account list has for its selection button.
class SelectionViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool IsSelectionMode READ IsSelectionMode NOTIFY IsSelectionModeChanged)

public:
    bool IsSelectionMode() const { return _isSelectionMode; }
    // The notification goes by name, so the string must match the Q_PROPERTY above; with another
    // name, bindings on the flag would stay at the old value.
    void SetIsSelectionMode(bool value) { SetField(_isSelectionMode, value, "IsSelectionMode"); }

signals:
    void IsSelectionModeChanged();

private:
    bool _isSelectionMode = false;
};

} // namespace

class QmlBindingsTest : public QObject {
    Q_OBJECT

private:
    // Builds `qml` (which imports QtQuick and Tolvane) in a fresh engine.
    std::unique_ptr<QObject> Create(const QByteArray& qml) {
        // Replaces the engine of an earlier call, so an object from that call must be gone first.
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\n" + qml, QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errors();
        return object;
    }

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<QQmlEngine> _engine;

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
    }
    void cleanup() {
        // The engine goes before the application object, the reverse of init's order; the objects
        // the tests create are locals and are gone by now.
        _engine.reset();
        _app.reset();
    }

    void textBoundToKeyFollowsLanguageSwitch() {
        // Lang.get is a plain call, which a binding can't track. Reading Lang.revision in the same
        // expression gives it something to depend on, so a language switch evaluates it again.
        const auto item = Create(R"(Text {
            textFormat: Text.PlainText
            text: Lang.revision >= 0 ? Lang.get("Lang.Settings.Language") : ""
            property string missing: Lang.revision >= 0 ? Lang.get("Lang.NoSuchKey") : ""
        })");
        QVERIFY(item);
        // Chinese until a language is applied.
        QCOMPARE(item->property("text").toString(), UiText::Get("Lang.Settings.Language"));
        QVERIFY(item->property("text").toString() != QStringLiteral("Language"));

        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        const QString english = item->property("text").toString();
        QCOMPARE(english, UiText::Get("Lang.Settings.Language"));

        AppAppearance::ApplyLanguage(QStringLiteral("de-DE"));
        // Compared with the English text first: had the binding stuck after one switch, this would
        // catch it.
        QVERIFY(item->property("text").toString() != english);
        QCOMPARE(item->property("text").toString(), UiText::Get("Lang.Settings.Language"));

        // An unknown key shows nothing rather than the key.
        QCOMPARE(item->property("missing").toString(), QString());
    }

    void themedColourFollowsThemeSwitch() {
        const auto item = Create(R"(Rectangle {
            color: Theme.semiColorBackground0
            property color text: Theme.semiColorText0
            property string family: Theme.fontFamily
        })");
        QVERIFY(item);
        AppAppearance::ApplyTheme(QStringLiteral("Light"));
        const QColor lightBackground = item->property("color").value<QColor>();
        const QColor lightText = item->property("text").value<QColor>();
        // Compares lightness rather than exact colours, so the palette can be retuned without
        // touching the test: light theme, background lighter than text; dark theme, the reverse.
        QVERIFY(lightBackground.lightness() > lightText.lightness());

        AppAppearance::ApplyTheme(QStringLiteral("Dark"));
        const QColor darkBackground = item->property("color").value<QColor>();
        QVERIFY(darkBackground != lightBackground);
        QVERIFY(darkBackground.lightness() < item->property("text").value<QColor>().lightness());

        // Theme names are case-sensitive: "dark" does not select the dark theme, and the colour
        // returns to the light one.
        AppAppearance::ApplyTheme(QStringLiteral("dark"));
        QCOMPARE(item->property("color").value<QColor>(), lightBackground);
        QCOMPARE(item->property("family").toString(), QStringLiteral("Inter"));
    }

    void defaultVariantFollowsSystemPalette() {
        const auto item = Create("Item { property bool dark: Theme.dark }");
        QVERIFY(item);
        QCOMPARE(_app->RequestedThemeVariant(), UiApplication::ThemeVariant::Default);
        // The palette belongs to the whole process, so it is kept here and put back at the end for
        // the tests that follow.
        const QPalette original = QGuiApplication::palette();
        QVERIFY(!item->property("dark").toBool());

        QPalette darkPalette = original;
        darkPalette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        QGuiApplication::setPalette(darkPalette);
        QVERIFY(item->property("dark").toBool());

        // A requested variant wins over the system's.
        AppAppearance::ApplyTheme(QStringLiteral("Light"));
        QVERIFY(!item->property("dark").toBool());
        QGuiApplication::setPalette(original);
    }

    void converterCaptionFollowsFlagNotification() {
        // Declared before the item so that it is destroyed after it; the item's binding refers to
        // this object.
        SelectionViewModel vm;
        const auto item = Create(R"(Item {
            property QtObject vm
            SelectButtonTextConverter { id: selectButtonText }
            property string caption: selectButtonText.Convert(vm ? vm.IsSelectionMode : null)
        })");
        QVERIFY(item);
        // With no view model the converter gets null and answers with a fixed English word, even
        // though no language has been applied yet.
        QCOMPARE(item->property("caption").toString(), QStringLiteral("Select"));
        item->setProperty("vm", QVariant::fromValue<QObject*>(&vm));
        QCOMPARE(item->property("caption").toString(), UiText::Get("Lang.Select"));

        vm.SetIsSelectionMode(true);
        QCOMPARE(item->property("caption").toString(), UiText::Get("Lang.CancelSelect"));

        // After a language switch the caption changes once the flag is announced again.
        const QString chinese = item->property("caption").toString();
        // The caption's binding reads only `vm` and its flag, not the language, so the switch
        // alone leaves the old text. Raising the notification with the flag unchanged is enough to
        // run Convert again.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        QCOMPARE(item->property("caption").toString(), chinese);
        vm.RaisePropertyChanged(QStringLiteral("IsSelectionMode"));
        QCOMPARE(item->property("caption").toString(), UiText::Get("Lang.CancelSelect"));
        QVERIFY(item->property("caption").toString() != chinese);
    }
};

QTEST_MAIN(QmlBindingsTest)
#include "tst_qmlbindings.moc"
