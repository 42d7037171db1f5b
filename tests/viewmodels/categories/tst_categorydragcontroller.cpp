#include "viewmodels/categories/CategoryDragController.h"
#include "viewmodels/categories/CategoryPageFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using Slots = CategoryDragController::CardSlots;

// A list at (0, 0), 400 by 300, scrolled to `offset` of at most 500, with four cards of
// height 50 and gaps of 8: A 0-50, B 58-108, C 116-166, D 174-224. B is dragged.
class CategoryDragControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CategoryPageFixture> f;
    std::unique_ptr<CategoryDragController> _drag;
    QList<CategoryItemViewModel*> _cards;
    const QRectF _list{0, 0, 400, 300};

    CategoryItemViewModel* Card(const QString& name) const { return f->Card(name); }
    Slots Cards() const {
        Slots cards;
        for (int i = 0; i < _cards.size(); ++i)
            cards.push_back({_cards[i], QRectF(0, i * 58, 400, 50)});
        return cards;
    }
    // Presses B's handle at (20, 70) and moves past the threshold.
    void StartDraggingB(double offset = 0) {
        _drag->Press(Card("B"), {20, 70}, QRectF(0, 58, 400, 50), _list);
        _drag->Move(QPointF(20, 80), true, Cards(), offset, 500);
        QVERIFY(_drag->IsDragging());
    }

private slots:
    void init() {
        f = std::make_unique<CategoryPageFixture>();
        for (int i = 0; i < 4; ++i)
            f->AddCategory(QString(QChar(u'A' + i)), i);
        f->Settings.SetValueAsync(QStringLiteral("Category.ManualSortMode"), "true");
        f->Vm->LoadAsync();
        _cards = f->Vm->AllCategories();
        _drag = std::make_unique<CategoryDragController>();
    }
    void cleanup() {
        _drag.reset();
        f.reset();
    }

    // More than 3 pixels along either axis starts the drag; exactly 3 on both does not.
    void threshold_data() {
        QTest::addColumn<QPointF>("moved");
        QTest::addColumn<bool>("dragging");
        QTest::newRow("none") << QPointF(0, 0) << false;
        QTest::newRow("3 and 3") << QPointF(3, 3) << false;
        QTest::newRow("-3 and -3") << QPointF(-3, -3) << false;
        QTest::newRow("3.5 across") << QPointF(3.5, 0) << true;
        QTest::newRow("4 up") << QPointF(0, -4) << true;
    }
    void threshold() {
        QFETCH(QPointF, moved);
        QFETCH(bool, dragging);
        QSignalSpy dropped(_drag.get(), &CategoryDragController::Dropped);
        _drag->Press(Card("B"), {20, 70}, QRectF(0, 58, 400, 50), _list);
        QVERIFY(_drag->IsPending());
        _drag->Move(QPointF(20, 70) + moved, true, Cards(), 0, 500);
        QCOMPARE(_drag->IsDragging(), dragging);
        QCOMPARE(Card("B")->IsDragSource(), dragging);
        QCOMPARE(Card("B")->DragOpacity(), dragging ? 0.4 : 1.0);
        // Released where it was pressed: nothing to drop either way.
        _drag->Release(QPointF(20, 70) + moved, Cards());
        QCOMPARE(dropped.count(), 0);
        QVERIFY(!_drag->IsPending() && !_drag->IsDragging());
        QVERIFY(!Card("B")->IsDragSource());
    }

    // Which card a point targets: the one it is over, else the nearest other by vertical
    // centre (the first on a tie); none over the dragged card's own slot or outside the list.
    void targets_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("target");
        QTest::newRow("inside C") << QPointF(200, 130) << "C";
        QTest::newRow("on C's top edge") << QPointF(200, 116) << "C";
        QTest::newRow("inside A") << QPointF(5, 10) << "A";
        QTest::newRow("own slot") << QPointF(200, 80) << "";
        QTest::newRow("own slot's edge") << QPointF(200, 108) << "";
        QTest::newRow("gap below own slot") << QPointF(200, 112) << "C";
        QTest::newRow("gap above own slot") << QPointF(200, 54) << "A";
        QTest::newRow("gap between C and D, a tie") << QPointF(200, 170) << "C";
        QTest::newRow("below the cards") << QPointF(200, 280) << "D";
        QTest::newRow("list's bottom edge") << QPointF(400, 300) << "D";
        QTest::newRow("left of the list") << QPointF(-1, 130) << "";
        QTest::newRow("below the list") << QPointF(200, 300.5) << "";
    }
    void targets() {
        QFETCH(QPointF, point);
        QFETCH(QString, target);
        StartDraggingB();
        QSignalSpy dropped(_drag.get(), &CategoryDragController::Dropped);
        _drag->Move(point, true, Cards(), 0, 500);
        CategoryItemViewModel* expected = target.isEmpty() ? nullptr : Card(target);
        QCOMPARE(_drag->Target(), expected);
        for (CategoryItemViewModel* card : std::as_const(_cards))
            QCOMPARE(card->IsDropTarget(), card == expected);
        if (expected != nullptr)
            QCOMPARE(expected->DragOpacity(), 0.7);

        _drag->Release(point, Cards());
        QCOMPARE(dropped.count(), expected == nullptr ? 0 : 1);
        if (expected != nullptr) {
            QCOMPARE(dropped.first().at(0).value<CategoryItemViewModel*>(), Card("B"));
            QCOMPARE(dropped.first().at(1).value<CategoryItemViewModel*>(), expected);
        }
        for (CategoryItemViewModel* card : std::as_const(_cards)) {
            QVERIFY(!card->IsDropTarget());
            QVERIFY(!card->IsDragSource());
        }
    }

    // Escape, a lost grab or a move without the left button end the drag without a drop.
    void cancelledDragDropsNothing_data() {
        QTest::addColumn<bool>("buttonUp");
        QTest::newRow("cancelled") << false;
        QTest::newRow("button no longer down") << true;
    }
    void cancelledDragDropsNothing() {
        QFETCH(bool, buttonUp);
        StartDraggingB();
        QSignalSpy dropped(_drag.get(), &CategoryDragController::Dropped);
        _drag->Move(QPointF(200, 130), true, Cards(), 0, 500);
        if (buttonUp)
            _drag->Move(QPointF(200, 131), false, Cards(), 0, 500);
        else
            _drag->Cancel();
        QVERIFY(!_drag->IsDragging());
        QVERIFY(!Card("C")->IsDropTarget());
        _drag->Release(QPointF(200, 130), Cards());
        QCOMPARE(dropped.count(), 0);
    }

    // The floating card keeps the grab point under the pointer and the card's size.
    void previewFollowsThePointer() {
        StartDraggingB();
        _drag->Move(QPointF(100, 200), true, Cards(), 0, 500);
        QCOMPARE(_drag->PreviewPosition(), QPointF(80, 188));
        QCOMPARE(_drag->PreviewSize(), QSizeF(400, 50));
    }

    // The zones 50 pixels deep at the list's edges (and beyond them) scroll while there is
    // room that way; elsewhere scrolling stops.
    void autoScrollZones_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("step");
        QTest::newRow("top zone") << 20.0 << 100.0 << -10.0;
        QTest::newRow("top zone at the top") << 20.0 << 0.0 << 0.0;
        QTest::newRow("above the list") << -40.0 << 100.0 << -10.0;
        QTest::newRow("middle") << 150.0 << 100.0 << 0.0;
        QTest::newRow("zone's inner edge") << 50.0 << 100.0 << 0.0;
        QTest::newRow("bottom zone") << 280.0 << 100.0 << 10.0;
        QTest::newRow("bottom zone at the end") << 280.0 << 500.0 << 0.0;
        QTest::newRow("below the list") << 340.0 << 0.0 << 10.0;
    }
    void autoScrollZones() {
        QFETCH(double, y);
        QFETCH(double, offset);
        QFETCH(double, step);
        StartDraggingB(offset);
        _drag->Move(QPointF(200, y), true, Cards(), offset, 500);
        QCOMPARE(_drag->AutoScrollStep(), step);
    }

    // A step moves by 10 within 0 and the largest offset; nothing once the drag is over.
    void scrollStepIsClamped_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("maxOffset");
        QTest::addColumn<double>("next");
        QTest::newRow("up") << 20.0 << 100.0 << 500.0 << 90.0;
        QTest::newRow("up to 0") << 20.0 << 4.0 << 500.0 << 0.0;
        QTest::newRow("down") << 280.0 << 100.0 << 500.0 << 110.0;
        QTest::newRow("down to the end") << 280.0 << 495.0 << 500.0 << 500.0;
    }
    void scrollStepIsClamped() {
        QFETCH(double, y);
        QFETCH(double, offset);
        QFETCH(double, maxOffset);
        QFETCH(double, next);
        StartDraggingB(offset);
        _drag->Move(QPointF(200, y), true, Cards(), offset, maxOffset);
        QCOMPARE(_drag->ScrollStep(offset, maxOffset), next);
        // The list shrank under a running scroll: never past its end, never below 0.
        QCOMPARE(_drag->ScrollStep(offset, -20), 0.0);
        _drag->Cancel();
        QCOMPARE(_drag->AutoScrollStep(), 0.0);
        QCOMPARE(_drag->ScrollStep(offset, maxOffset), offset);
    }

    // In a list shorter than both zones, a fresh scroll goes up when it can, else down; a
    // running one keeps its direction until the pointer leaves the zones or there is no room.
    void scrollDirectionSticks() {
        const QRectF shortList(0, 0, 400, 80);
        _drag->Press(Card("B"), {20, 30}, QRectF(0, 0, 400, 50), shortList);
        _drag->Move(QPointF(20, 40), true, Cards(), 40, 100);
        QCOMPARE(_drag->AutoScrollStep(), -10.0);
        // At the top now: down would have room, but the scroll under way keeps going up.
        _drag->Move(QPointF(20, 41), true, Cards(), 0, 100);
        QCOMPARE(_drag->AutoScrollStep(), -10.0);
        // No room either way: it stops; the next one starts afresh, downwards.
        _drag->Move(QPointF(20, 41), true, Cards(), 0, 0);
        QCOMPARE(_drag->AutoScrollStep(), 0.0);
        _drag->Move(QPointF(20, 41), true, Cards(), 0, 100);
        QCOMPARE(_drag->AutoScrollStep(), 10.0);
    }

    // After a scroll step the cards moved under a resting pointer: the target follows them.
    void targetFollowsScrolledCards() {
        StartDraggingB();
        _drag->Move(QPointF(200, 130), true, Cards(), 0, 500);
        QCOMPARE(_drag->Target(), Card("C"));
        // Scrolled down by one card: D is where C was.
        Slots scrolled = Cards();
        for (CategoryDragController::CardSlot& card : scrolled)
            card.Rect.translate(0, -58);
        _drag->UpdateTarget(scrolled);
        QCOMPARE(_drag->Target(), Card("D"));
        QVERIFY(!Card("C")->IsDropTarget());
    }

    // The same for QML, with the cards as maps; a press without a card starts nothing.
    void qmlForm() {
        QSignalSpy dropped(_drag.get(), &CategoryDragController::Dropped);
        _drag->Press(nullptr, {20, 70}, QRectF(0, 58, 400, 50), _list);
        QVERIFY(!_drag->IsPending());
        QVariantList cards;
        for (const auto& card : Cards())
            cards.append(QVariantMap{{"item", QVariant::fromValue<QObject*>(card.Item)},
                                     {"rect", card.Rect}});
        _drag->Press(Card("B"), {20, 70}, QRectF(0, 58, 400, 50), _list);
        _drag->Move(QPointF(20, 190), true, cards, 0, 500);
        QCOMPARE(_drag->Target(), Card("D"));
        _drag->Release(QPointF(20, 190), cards);
        QCOMPARE(dropped.count(), 1);
    }
};

QTEST_GUILESS_MAIN(CategoryDragControllerTest)
#include "tst_categorydragcontroller.moc"
