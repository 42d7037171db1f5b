/*
 * Runs the category page over a fixture with three stored categories and drives it with timed
 * mouse events. init() fills the store, loads the view model, shows the page and waits for its
 * three cards. The tests then press, move and release on scene positions computed from the cards,
 * and compare three views of the outcome: the items on screen, the view model's card flags and the
 * stored order. Positions are looked up afresh where a test needs them, because the cards move
 * when the order changes.
 */
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "support/QuickItems.h"
#include "viewmodels/categories/CategoryPageFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using QuickItems::CollectNamed;
using QuickItems::FindIn;
using QuickItems::Named;

// Scene coordinates are the window's own, which is what QTest's mouse functions expect. `item`
// must not be null.
QPoint CentreOf(const QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// The category page in a window, driven with real mouse events: a card's handle dragged onto
// another card swaps the two in the database.
class CategoryPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // Owns the view model the page is bound to, so it has to outlive both window and engine.
    std::unique_ptr<CategoryPageFixture> f;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;

    // The visible cards, top to bottom.
    QList<QQuickItem*> Cards() const {
        QList<QQuickItem*> cards;
        CollectNamed(_window->contentItem(), QStringLiteral("CategoryCard"), cards);
        // The search returns cards in item-tree order, which need not be the order on screen, so
        // they are sorted by their scene height. Cards().at(0) is therefore the top card even
        // after a swap.
        std::sort(cards.begin(), cards.end(), [](const QQuickItem* a, const QQuickItem* b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return cards;
    }
    // Finds a card by its shown name, for steps where its position may have changed. Returns null
    // when no visible card has that name.
    QQuickItem* CardOf(const char* name) const {
        for (QQuickItem* card : Cards()) {
            if (FindIn(card, QStringLiteral("CategoryName"))->property("text") == name)
                return card;
        }
        return nullptr;
    }
    void Click(QQuickItem* item) {
        QVERIFY(item);
        // The delay, one millisecond over the double-click interval, keeps two successive clicks
        // from being taken as a double click.
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, CentreOf(item),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
    }
    QPoint HandleOf(int card) const {
        return CentreOf(FindIn(Cards().at(card), QStringLiteral("DragHandle")));
    }
    // Presses at `from` and moves to `to` in small steps, as a hand does.
    void PressAndMove(QPoint from, QPoint to) {
        // Leaves the button down on return; the caller has to release it.
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, from,
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing makes the last step land exactly on `to`: over 80 pixels
            // the moves go to 10, 20 and so on up to 80.
            QTest::mouseMove(_window.get(), from + (to - from) * i / steps);
            QTest::qWait(5);
        }
    }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        f = std::make_unique<CategoryPageFixture>();
        // Stored before LoadAsync() so that the page comes up with this setting in place.
        f->Settings.SetValueAsync(QStringLiteral("Category.ManualSortMode"), "true");
        // The number of categories already stored serves as the position, giving a, b and c the
        // positions 0, 1 and 2.
        for (const char* name : {"a", "b", "c"})
            f->AddCategory(name, static_cast<int>(f->Stored().size()));
        f->AddAccount("alice", "GitHub", "a");
        f->Vm->LoadAsync();

        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        _engine->rootContext()->setContextProperty("pageVm", f->Vm.get());
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\n"
                          "AppWindow { width: 1000; height: 700\n"
                          "  CategoryListPage { anchors.fill: parent; anchors.margins: 32;"
                          "                     vm: pageVm } }",
                          QUrl());
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(_window, qPrintable(component.errorString()));
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        // The tests index cards right away, so they must not start before all three exist.
        QTRY_COMPARE(Cards().size(), 3);
    }
    void cleanup() {
        // The window goes before the engine, and both before the fixture that holds the view
        // model.
        _window.reset();
        _engine.reset();
        f.reset();
        _app.reset();
    }

    void draggingAHandleOntoACardSwapsThem() {
        PressAndMove(HandleOf(0), CentreOf(Cards().at(2)));
        QQuickItem* preview = FindIn(_window->contentItem(), QStringLiteral("DragPreview"));
        QVERIFY(preview);
        QVERIFY(f->Card("a")->IsDragSource());
        QVERIFY(f->Card("c")->IsDropTarget());
        // Waited for, since the fade of the dragged card need not be finished when the move
        // returns.
        QTRY_COMPARE(Cards().at(0)->opacity(), 0.4);

        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, CentreOf(Cards().at(2)));
        // A swap, not a move: a and c trade places and b stays, whereas moving a to the end would
        // give b, c, a. The page must show the same order as the store.
        QCOMPARE(f->Stored(), (QStringList{"c", "b", "a"}));
        QCOMPARE(f->Shown(), (QStringList{"c", "b", "a"}));
        QVERIFY(!f->Card("a")->IsDragSource());
        QVERIFY(!FindIn(_window->contentItem(), QStringLiteral("DragPreview")));
    }

    // Back over its own slot, or cancelled with Escape, a drag drops nothing.
    void ownSlotAndEscapeDropNothing() {
        // 200 to the right and 10 down from the handle is still over the first card, so the
        // release has no other card to drop on.
        PressAndMove(HandleOf(0), HandleOf(0) + QPoint(200, 10));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, HandleOf(0) + QPoint(200, 10));
        QCOMPARE(f->Stored(), (QStringList{"a", "b", "c"}));

        // Taken before the drag, so that press, Escape and release all refer to the same point.
        const QPoint target = CentreOf(Cards().at(1));
        PressAndMove(HandleOf(0), target);
        QVERIFY(f->Card("b")->IsDropTarget());
        // Escape comes while the button is still down; the release afterwards, over the former
        // target, must not drop either.
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        QVERIFY(!f->Card("b")->IsDropTarget());
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, target);
        QCOMPARE(f->Stored(), (QStringList{"a", "b", "c"}));
    }

    // Presses beside a handle reach the card: its header opens the account table.
    void pressesBesideTheHandleReachTheCard() {
        QQuickItem* name = FindIn(Cards().at(0), QStringLiteral("CategoryName"));
        // The click is on the card's name, outside the handle, so it must open the card instead of
        // starting a drag.
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, CentreOf(name),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
        QVERIFY(f->Card("a")->IsExpanded());
        QTRY_VERIFY(FindIn(_window->contentItem(), QStringLiteral("CategoryAccountRow")));
    }

    // A merge and a delete take open cards, with their account rows, off the page; the views
    // of the cards that go read nothing of them on the way out (any warning fails the test).
    void mergeAndDeleteTakeCardsQuietly() {
        f->AddAccount("bob", "GitLab", "b");
        f->Vm->LoadAsync();
        for (const char* name : {"a", "b"})
            f->Card(name)->SetIsExpanded(true);
        // One row for alice in a and one for bob in b, so both open cards have views to tear down.
        QTRY_COMPARE(Named(_window->contentItem(), QStringLiteral("CategoryAccountRow")).size(), 2);

        Click(FindIn(_window->contentItem(), QStringLiteral("MultiSelectButton")));
        for (const char* name : {"a", "b"})
            Click(FindIn(CardOf(name), QStringLiteral("CategoryCheckBox")));
        Click(FindIn(_window->contentItem(), QStringLiteral("MergeButton")));
        QCOMPARE(f->Dialogs.Dialogs.size(), 1u);
        // The merge has put up a dialog; it is closed here before WaitIdle() waits for the work to
        // end.
        f->Dialogs.Close(0);
        QVERIFY(f->WaitIdle());
        QTRY_COMPARE(Cards().size(), 2);
        // Leaves time for the removed cards' views to be destroyed, so that a late warning is
        // still caught here.
        QTest::qWait(50);
        // The merge of a and b keeps a and removes b.
        QCOMPARE(f->Stored(), (QStringList{"a", "c"}));

        Click(FindIn(CardOf("a"), QStringLiteral("DeleteButton")));
        QVERIFY(f->WaitIdle());
        QTRY_COMPARE(Cards().size(), 1);
        QTest::qWait(50);
        QCOMPARE(f->Stored(), QStringList{"c"});
    }
};

QTEST_MAIN(CategoryPageTest)
#include "tst_categorypage.moc"
