/*
 * Shows the account list page over three accounts, sends it mouse events and checks what reached
 * the fake clipboard and the recorded messages. init builds upwards from the accounts through the
 * page actions to the window, and cleanup takes this down in reverse. Press waits before and after
 * each press, so the tests can check the outcome directly, including that nothing was copied.
 */
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/UiText.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/accounts/AccountPageFakes.h"
#include "viewmodels/accounts/AccountsFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Appends in depth-first order without clearing `found`, and also searches beneath a match.
void Collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        Collect(child, name, found);
}

// Several cards hold controls of the same name, so pass the card as `root` to get its own one.
// `root` must not be null.
QQuickItem* FindIn(QQuickItem* root, const char* name) {
    QList<QQuickItem*> found;
    Collect(root, QLatin1String(name), found);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The account page as the user presses it: which presses copy a card's code.
class AccountPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<AccountsFixture> _f;
    std::unique_ptr<FakeDialogHost> _host;
    // The clipboard and messages live as long as the test class; init empties them, so one test's
    // copies do not count in the next.
    FakeClipboard _clipboard;
    RecordingMessages _messages;
    std::unique_ptr<AccountPageActions> _actions;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;

    // The shown card of the account with that name.
    QQuickItem* Card(const char* name) {
        QList<QQuickItem*> cards;
        Collect(_window->contentItem(), QStringLiteral("AccountCard"), cards);
        for (QQuickItem* card : cards) {
            // The name is on the view model, not on the visual item, so each card is matched
            // through its `card` property. A card without one is skipped.
            auto* item = card->property("card").value<AccountItemViewModel*>();
            if (item != nullptr && item->Name() == QLatin1String(name))
                return card;
        }
        return nullptr;
    }

    // Presses and releases `button` at a point of `item`, given as fractions of its size.
    void Press(QQuickItem* item, Qt::MouseButton button, double fx = 0.5, double fy = 0.5) {
        // A missing or hidden item fails here and returns from Press only; the calling test goes
        // on to its own checks.
        QVERIFY(item != nullptr && item->isVisible());
        // Laid out and drawn, so the press lands where the item is.
        QTest::qWait(100);
        // With fx 0.3 and fy 0.5, a card 300 wide and 80 high is pressed 90 from its left edge and
        // 40 from its top.
        const QPoint at =
            item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
        QTest::mousePress(_window.get(), button, {}, at);
        QTest::mouseRelease(_window.get(), button, {}, at, 20);
        // Gives late effects time to show. Without it, a test that expects an empty clipboard
        // could pass before an unwanted copy arrives.
        QTest::qWait(600);
    }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        _f = std::make_unique<AccountsFixture>();
        _host = std::make_unique<FakeDialogHost>();
        _clipboard = {};
        _messages.Shown.clear();
        auto counter = RecordingAccountService::Make(QStringLiteral("counter"));
        counter->SetType(OtpType::Hotp);
        QVERIFY(_f->Load({RecordingAccountService::Make(QStringLiteral("alice")), counter,
                          RecordingAccountService::Make(
                              QStringLiteral("zed"), QStringLiteral("GitHub"), QString(), true)}));
        // Works on the list, host, clipboard and messages made above, so it is built after them
        // and released before the list and host.
        _actions = std::make_unique<AccountPageActions>(*_f->List, *_host, _clipboard, &_messages,
                                                        nullptr, AccountPageLinks{});
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        // Both names must be set before create(), which evaluates the page's bindings to them.
        _engine->rootContext()->setContextProperty("listVm", _f->List.get());
        _engine->rootContext()->setContextProperty("pageActions", _actions.get());
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\nWindow { width: 1100; height: 700; "
                          "AccountListPage { anchors.fill: parent; vm: listVm; "
                          "actions: pageActions } }",
                          QUrl());
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(_window, qPrintable(component.errorString()));
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }
    // Each object goes before those it uses: the window, the engine, the actions, then the host
    // and the accounts.
    void cleanup() {
        _window.reset();
        _engine.reset();
        _actions.reset();
        _host.reset();
        _f.reset();
        _app.reset();
    }

    void leftPressOnTheCardCopiesItsCode() {
        Press(Card("alice"), Qt::LeftButton, 0.3);
        // Compares the whole list, so a second copy of the same code would fail too.
        QCOMPARE(_clipboard.Texts, QStringList{"742275"});
        // The text is looked up, not spelled out, because init chooses no language here.
        QCOMPARE(_messages.Shown,
                 QStringList{"success:" + UiText::Get(QStringLiteral("Lang.CopySuccess"))});
    }

    void copyButtonCopiesOnce() {
        // The button lies within the card, so one press could be taken by both; one text and one
        // message show that it was not.
        Press(FindIn(Card("alice"), "CopyButton"), Qt::LeftButton);
        QCOMPARE(_clipboard.Texts, QStringList{"742275"});
        QCOMPARE(_messages.Shown.size(), 1);
    }

    // The pin marker is no button: a press on it is a press on the card.
    void pressOnThePinMarkerCopiesOnce() {
        Press(FindIn(Card("zed"), "PinMarker"), Qt::LeftButton);
        QCOMPARE(_clipboard.Texts, QStringList{"742275"});
    }

    void checkBoxSelectsWithoutCopying() {
        // Comes before the press, which needs a visible check box.
        _f->List->SetIsSelectionMode(true);
        QQuickItem* box = FindIn(Card("alice"), "SelectBox");
        Press(box, Qt::LeftButton);
        // Read from the view model, which shows that the click got past the check box itself.
        QVERIFY(_f->Card(QStringLiteral("alice"))->IsSelected());
        QVERIFY(_clipboard.Texts.isEmpty());
    }

    void rightPressOpensTheMenuWithoutCopying() {
        Press(Card("alice"), Qt::RightButton, 0.3);
        QVERIFY(_clipboard.Texts.isEmpty());
        // Searched in the object tree, since FindIn walks visual items only.
        QObject* menu = _window->findChild<QObject*>(QStringLiteral("CardMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("visible").toBool());
        // The menu must act on the card that was pressed, so the very same view model is expected.
        QCOMPARE(menu->property("card").value<AccountItemViewModel*>(),
                 _f->Card(QStringLiteral("alice")));
        QMetaObject::invokeMethod(menu, "close");
    }

    // The category filter lists the categories and filters by the one chosen.
    void categoryFilterOpensItsList() {
        _f->AddCategory(QStringLiteral("Work"));
        // Loaded while the page is already shown, so the filter has to take up the new category
        // live.
        _f->List->LoadCategoriesAsync();
        QQuickItem* combo = FindIn(_window->contentItem(), "CategoryFilter");
        Press(combo, Qt::LeftButton);
        auto* popup = combo->property("popup").value<QObject*>();
        QVERIFY(popup->property("visible").toBool());
        // An open popup could still be an empty strip; the height shows that it has room for
        // entries.
        QVERIFY(popup->property("height").toDouble() > 20);
        QMetaObject::invokeMethod(popup, "close");
        // Chosen through the view model, not by a click; the display text below shows that the
        // page follows it.
        _f->List->SetSelectedCategoryIndex(0);
        QTest::qWait(100);
        QCOMPARE(combo->property("displayText").toString(), QStringLiteral("Work"));
        QVERIFY(FindIn(_window->contentItem(), "ClearFilterButton")->isVisible());
        // A card that the filter leaves out is no longer found, so the lookup gives null.
        QVERIFY(!Card("alice"));
    }

    // A counter-based card has no code to copy.
    void counterBasedCardCopiesNothing() {
        // Tries both ways to copy, the card's surface and its button; neither may leave a text or
        // a message.
        Press(Card("counter"), Qt::LeftButton, 0.3);
        Press(FindIn(Card("counter"), "CopyButton"), Qt::LeftButton);
        QVERIFY(_clipboard.Texts.isEmpty());
        QVERIFY(_messages.Shown.isEmpty());
    }
};

QTEST_MAIN(AccountPageTest)
#include "tst_accountpage.moc"
