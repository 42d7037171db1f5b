#pragma once

#include "viewmodels/categories/CategoryItemViewModel.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>

#include <vector>

// Reordering category cards by dragging a card's handle onto another card, worked out from what
// the page reports: pointer positions, the list's rectangle, the rectangles of the cards the
// list has made, and its scroll offset, all in one coordinate space (the page's). It gives back
// its state, where the floating copy of the card goes, the card under the pointer, the
// auto-scroll step, and the drop. UI thread only; no timers of its own: the page calls
// ScrollStep every AutoScrollInterval ms while AutoScrollStep is not 0.
//
// A press makes a drag pending; moving more than Threshold pixels along either axis starts it.
// Releasing over another card drops onto that card. Releasing over the dragged card's own slot
// or outside the list, cancelling (Escape, a lost pointer grab) or a move without the left
// button ends it without a drop.
class CategoryDragController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool IsPending READ IsPending NOTIFY StateChanged)
    Q_PROPERTY(bool IsDragging READ IsDragging NOTIFY StateChanged)
    Q_PROPERTY(CategoryItemViewModel* Source READ Source NOTIFY StateChanged)
    Q_PROPERTY(CategoryItemViewModel* Target READ Target NOTIFY TargetChanged)
    // Top left of the floating copy, which keeps the grab point under the pointer.
    Q_PROPERTY(QPointF PreviewPosition READ PreviewPosition NOTIFY PreviewPositionChanged)
    Q_PROPERTY(QSizeF PreviewSize READ PreviewSize NOTIFY StateChanged)
    // Pixels per step: negative scrolls up, positive down, 0 stops.
    Q_PROPERTY(double AutoScrollStep READ AutoScrollStep NOTIFY AutoScrollStepChanged)
    Q_PROPERTY(int AutoScrollInterval READ AutoScrollIntervalMs CONSTANT)

public:
    static constexpr double Threshold = 3.0;
    // Depth of the zones at the list's top and bottom edges that scroll it.
    static constexpr double AutoScrollZone = 50.0;
    static constexpr double AutoScrollSpeed = 10.0;
    static constexpr int AutoScrollInterval = 30;

    // A card the list has made, and where it is.
    struct CardSlot {
        CategoryItemViewModel* Item;
        QRectF Rect;
    };
    using CardSlots = std::vector<CardSlot>;

    using QObject::QObject;

    bool IsPending() const { return _source != nullptr && !_isDragging; }
    bool IsDragging() const { return _isDragging; }
    CategoryItemViewModel* Source() const { return _source; }
    CategoryItemViewModel* Target() const { return _target; }
    QPointF PreviewPosition() const { return _lastPointer - _grabOffset; }
    QSizeF PreviewSize() const { return _cardSize; }
    double AutoScrollStep() const { return _autoScrollStep; }
    static int AutoScrollIntervalMs() { return AutoScrollInterval; }

    // A left-button press on the drag handle of `item`'s card, whose rectangle is `cardRect`,
    // in the list at `listRect`. Ignored without an item or while a drag goes on.
    Q_INVOKABLE void Press(CategoryItemViewModel* item, QPointF point, QRectF cardRect,
                           QRectF listRect);
    // The pointer moved; `scrollOffset` of at most `maxScrollOffset` is the list's.
    void Move(QPointF point, bool leftButtonDown, const CardSlots& cards, double scrollOffset,
              double maxScrollOffset);
    // The pointer was released: drops when a drag was under way and another card is there.
    void Release(QPointF point, const CardSlots& cards);
    // Ends a pending or running drag without a drop.
    Q_INVOKABLE void Cancel();
    // One auto-scroll step from `offset`: the new offset, within 0 and `maxOffset`. The page
    // scrolls there and then reports the cards with UpdateTarget.
    Q_INVOKABLE double ScrollStep(double offset, double maxOffset) const;
    // Marks the card under the last pointer position, for cards that moved under it.
    void UpdateTarget(const CardSlots& cards);

    // The same for QML, with the cards as a list of {item, rect} maps.
    Q_INVOKABLE void Move(QPointF point, bool leftButtonDown, const QVariantList& cards,
                          double scrollOffset, double maxScrollOffset);
    Q_INVOKABLE void Release(QPointF point, const QVariantList& cards);
    Q_INVOKABLE void UpdateTarget(const QVariantList& cards);

    // The card at `point` for a drop: none outside the list or over the dragged card's own
    // slot; in a gap, the nearest other card by vertical centre (the first on a tie).
    CategoryItemViewModel* CardAt(QPointF point, const CardSlots& cards) const;

signals:
    void StateChanged();
    void TargetChanged();
    void PreviewPositionChanged();
    void AutoScrollStepChanged();
    // A drag of `source` was released over `target`.
    void Dropped(CategoryItemViewModel* source, CategoryItemViewModel* target);

private:
    void SetTarget(CategoryItemViewModel* target);
    void SetAutoScrollStep(double step);
    void CheckAutoScroll(double scrollOffset, double maxScrollOffset);
    static CardSlots ToSlots(const QVariantList& cards);

    QPointer<CategoryItemViewModel> _source;
    QPointer<CategoryItemViewModel> _target;
    bool _isDragging = false;
    QPointF _pressPoint;
    QPointF _grabOffset;
    QPointF _lastPointer;
    QSizeF _cardSize;
    QRectF _listRect;
    double _autoScrollStep = 0;
};
