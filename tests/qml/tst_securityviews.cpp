/*
 * Builds password views from inline QML around real view models, drives them with synthetic keys
 * and clicks, and checks both what the items show and what the view model hands back. A test
 * usually passes its view model through Keep to Show, which stores the window that Find, TextOf,
 * Click and Type then work on. Items are found by objectName, so renaming one in the QML breaks
 * the lookup here. Application, engine and registered types are built anew for each test and torn
 * down in reverse, because live bindings still reach into them.
 */
#include "RegisterUiTypes.h"
#include "services/AppLockCoordinator.h"
#include "support/FailOnWarnings.h"
#include "support/StoreFixture.h"
#include "viewmodels/security/LockScreenViewModel.h"
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

// Stays within Latin-1, since Type sends one Latin-1 key per character, the space included.
const QString Right = QStringLiteral("correct horse");

} // namespace

// The password dialogs and the lock screen as a user meets them, offscreen: typing into the
// masked boxes, the buttons, the error lines, and boxes that are empty once the dialog closes.
class SecurityViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // Members are destroyed in reverse order of declaration, so even without cleanup the window
    // goes before the view model and the engine last of the three.
    std::unique_ptr<QQmlEngine> _engine;
    // Outlives the window, whose bindings read it to the end.
    std::unique_ptr<QObject> _vm;
    std::unique_ptr<QQuickWindow> _window;

    // Takes ownership but returns the concrete type, which the QObject pointer in _vm no longer
    // offers. A second call in one test would delete the first view model.
    template <typename ViewModel> ViewModel* Keep(ViewModel* vm) {
        _vm.reset(vm);
        return vm;
    }

    // Shows `qml` with `vm` as its view model; a view that is no window goes into one.
    QQuickWindow* Show(const QByteArray& qml, QObject* vm) {
        QQmlComponent component(_engine.get());
        // With the imports put in front, a caller passes just the root element, such as
        // "PasswordDialog {}".
        component.setData("import QtQuick\nimport Tolvane\n" + qml, QUrl());
        // Qt crashes when asked to create an object of a component that failed to load.
        if (!component.isReady()) {
            qWarning() << component.errors();
            return nullptr;
        }
        // Initial properties are set before the bindings first run, so the view does not start out
        // with a missing view model.
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("vm"), QVariant::fromValue(vm)}});
        if (object == nullptr) {
            qWarning() << component.errors();
            return nullptr;
        }
        // The cast gives null for a root that is a plain item; such a root is placed in an 800 by
        // 600 window below.
        auto* window = qobject_cast<QQuickWindow*>(object);
        if (window == nullptr) {
            QQmlComponent frame(_engine.get());
            frame.setData("import QtQuick\nimport Tolvane\nAppWindow { width: 800; height: 600 }",
                          QUrl());
            window = qobject_cast<QQuickWindow*>(frame.create());
            auto* item = qobject_cast<QQuickItem*>(object);
            // The visual parent makes the item part of the scene, but does not own it. The QObject
            // parent set below does: it deletes the item with the window and lets findChild reach
            // it.
            item->setParentItem(window->contentItem());
            item->setSize(window->contentItem()->size());
            item->setParent(window);
        }
        // Ownership passes before the wait, so a window that is not exposed in time is still freed
        // by cleanup. The caller then gets null and its QVERIFY fails.
        _window.reset(window);
        _window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    QQuickItem* Find(const char* name) const {
        auto* item = _window->findChild<QQuickItem*>(QLatin1String(name));
        if (item == nullptr)
            qWarning("No item named %s", name);
        return item;
    }
    // Looks the item up anew on each call, so QTRY_COMPARE, which evaluates its expression
    // repeatedly, sees the current text.
    QString TextOf(const char* name) const { return Find(name)->property("text").toString(); }

    void Click(const char* name) {
        QQuickItem* item = Find(name);
        QVERIFY(item != nullptr);
        // Layout runs in the polish step. Without waiting for it, an item that has just moved
        // would be clicked at its old place.
        QVERIFY(QQuickTest::qWaitForPolish(_window.get()));
        // For example, an 80 by 30 button whose corner lies at (100, 200) in the scene is clicked
        // at (140, 215).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // The delay before the click is one millisecond longer than the double-click interval, so
        // two Click calls in a row count as two single clicks.
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre.toPoint(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
    }
    void Type(const char* box, const QString& text) {
        QQuickItem* item = Find(box);
        QVERIFY(item != nullptr);
        // Key events go to the window, which passes them to the item with active focus. They add
        // to the text already there, so a box that is not empty has to be cleared first.
        item->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(_window.get(), c.toLatin1());
    }

private slots:
    // Warnings are armed first so that those raised during setup count too. The language is fixed
    // because the tests compare English texts literally.
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
    }
    // Also runs after a failed test; resetting a pointer that is already empty does nothing.
    void cleanup() {
        _window.reset();
        _vm.reset();
        _engine.reset();
        _app.reset();
    }

    // The views the security settings ask the main window for, where the main window looks.
    void dialogsLoadFromTheirViewPaths() {
        for (const char* view : {"security/PasswordDialog", "security/SetPasswordDialog"}) {
            // Compiles the file without creating an object, so no view model is needed. The first
            // path becomes qrc:/Tolvane/Views/security/PasswordDialog.qml.
            QQmlComponent component(
                _engine.get(),
                QUrl(QStringLiteral("qrc:/Tolvane/Views/%1.qml").arg(QLatin1String(view))));
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        }
    }

    void passwordBoxesAreMaskedAndSensitive() {
        QVERIFY(Show("SetPasswordDialog {}", Keep(new SetPasswordDialogViewModel())));
        for (const char* name : {"NewPasswordBox", "ConfirmPasswordBox"}) {
            QQuickItem* box = Find(name);
            QCOMPARE(box->property("echoMode").toInt(), 2); // TextInput.Password
            QCOMPARE(box->property("passwordCharacter").toString(), QStringLiteral("\u2022"));
            // The flags arrive as a plain integer and are turned back into a flag set; testFlags
            // then demands all three hints, not just one of them.
            const auto hints = Qt::InputMethodHints(box->property("inputMethodHints").toInt());
            QVERIFY(hints.testFlags(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                    Qt::ImhHiddenText));
        }
    }

    // A wrong password empties the box and shows the error; the right one closes the dialog
    // with a result, and the box is empty afterwards.
    void passwordDialogChecksBeforeItCloses() {
        // The callback decides whether a password is accepted, so this test needs no store.
        auto& vm = *Keep(
            new PasswordDialogViewModel([](const QString& password) { return password == Right; }));
        QQuickWindow* window = Show("PasswordDialog {}", &vm);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Master Password"));
        Type("PasswordBox", QStringLiteral("wrong"));
        Click("ConfirmButton");
        // Polls while events are processed, so the outcome need not be there the moment the click
        // returns.
        QTRY_COMPARE(TextOf("ErrorMessage"), QStringLiteral("Incorrect password"));
        QCOMPARE(TextOf("PasswordBox"), QStringLiteral(""));
        QVERIFY(window->isVisible());

        Type("PasswordBox", Right);
        Click("ConfirmButton");
        // Closing only hides the window; _window still owns it, so its result and its boxes can be
        // read below.
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(window->property("result").toBool(), true);
        QCOMPARE(vm.TakePassword()->Text(), Right);
        QCOMPARE(TextOf("PasswordBox"), QStringLiteral(""));
    }

    void cancelClosesWithoutResultAndEmptiesTheBox() {
        auto& vm = *Keep(new PasswordDialogViewModel());
        QQuickWindow* window = Show("PasswordDialog {}", &vm);
        QVERIFY(window);
        Type("PasswordBox", QStringLiteral("typed"));
        Click("CancelButton");
        QTRY_VERIFY(!window->isVisible());
        // An invalid variant means no result was assigned, which differs from a result of false.
        QVERIFY(!window->property("result").isValid());
        QVERIFY(!vm.TakePassword());
        QCOMPARE(TextOf("PasswordBox"), QStringLiteral(""));

        // Item visibility does not depend on the window being shown, so this works on the closed
        // dialog. The button took a click earlier, so it is the setter that hides it.
        vm.SetAllowCancel(false);
        QVERIFY(!Find("CancelButton")->isVisible());
    }

    void setPasswordDialogKeepsTheEntriesAfterAnError() {
        auto& vm = *Keep(new SetPasswordDialogViewModel());
        QQuickWindow* window = Show("SetPasswordDialog {}", &vm);
        QVERIFY(window);
        // The two entries differ only in the case of the first letter, so the comparison has to be
        // case-sensitive to report a mismatch.
        Type("NewPasswordBox", QStringLiteral("Secret"));
        Type("ConfirmPasswordBox", QStringLiteral("secret"));
        Click("ConfirmButton");
        QCOMPARE(TextOf("ErrorMessage"), QStringLiteral("Passwords do not match"));
        QCOMPARE(TextOf("NewPasswordBox"), QStringLiteral("Secret"));
        QCOMPARE(TextOf("ConfirmPasswordBox"), QStringLiteral("secret"));

        // The rejected entry is still in the box; without clearing it, the new keys would be added
        // to "secret".
        Find("ConfirmPasswordBox")->setProperty("text", QString());
        Type("ConfirmPasswordBox", QStringLiteral("Secret"));
        Click("ConfirmButton");
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(vm.TakePassword()->Text(), QStringLiteral("Secret"));
        QCOMPARE(TextOf("NewPasswordBox"), QStringLiteral(""));
        QCOMPARE(TextOf("ConfirmPasswordBox"), QStringLiteral(""));
    }

    // Enter unlocks like the button; the error stays until the user types again.
    void lockScreenUnlocks() {
        StoreFixture store;
        // Password and lock are both in place before the view model is built, so it starts from a
        // locked coordinator.
        store.security.SetMasterPasswordAsync(Right);
        AppLockCoordinator coordinator(store.security);
        coordinator.LockAsync(LockReason::Manual);
        auto& vm = *Keep(new LockScreenViewModel(coordinator));
        QVERIFY(Show("LockScreenView {}", &vm));
        QVERIFY(!Find("ErrorMessage")->isVisible());

        Type("PasswordBox", QStringLiteral("wrong"));
        // Return reaches the password box because Type left the focus there.
        QTest::keyClick(_window.get(), Qt::Key_Return);
        // Allows the password check up to 20 seconds instead of the default five, but goes on as
        // soon as the error shows.
        QTRY_VERIFY_WITH_TIMEOUT(Find("ErrorMessage")->isVisible(), 20000);
        QCOMPARE(TextOf("ErrorMessage"), QStringLiteral("Incorrect password"));
        // Unlike PasswordDialog, this view keeps the rejected text, hence the explicit clearing
        // below.
        QCOMPARE(TextOf("PasswordBox"), QStringLiteral("wrong"));
        QVERIFY(coordinator.IsLocked());

        Find("PasswordBox")->setProperty("text", QString());
        Type("PasswordBox", Right);
        QVERIFY(!Find("ErrorMessage")->isVisible());
        Click("UnlockButton");
        QTRY_VERIFY_WITH_TIMEOUT(!coordinator.IsLocked(), 20000);
        QCOMPARE(TextOf("PasswordBox"), QStringLiteral(""));
        QVERIFY(!Find("ErrorMessage")->isVisible());
        // The store and the coordinator are locals that die before cleanup runs, so the window
        // goes now, while what its bindings read through the view model still exists.
        _window.reset();
    }
};

QTEST_MAIN(SecurityViewsTest)
#include "tst_securityviews.moc"
