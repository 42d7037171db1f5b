/*
 * Tracks dragging one category card onto another. Press records the source, Move starts the drag
 * once the pointer has gone far enough and then updates the target and the auto-scroll, and
 * Release emits Dropped when it ends on another card. Every way out goes through Cancel, which
 * clears the marks on the cards. The controller moves and scrolls nothing itself: it reports by
 * signals, and ScrollStep computes the next offset for its caller.
 */
#include "viewmodels/categories/CategoryDragController.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

void CategoryDragController::Press(CategoryItemViewModel* item, QPointF point, QRectF cardRect,
                                   QRectF listRect) {
    // A second press during a press or drag is ignored, so the first source stays.
    if (item == nullptr || _source != nullptr)
        return;
    _source = item;
    _isDragging = false;
    _pressPoint = point;
    _lastPointer = point;
    // Where inside the card it was grabbed: a press at (30, 45) on a card at (10, 40) gives (20,
    // 5).
    _grabOffset = point - cardRect.topLeft();
    _cardSize = cardRect.size();
    _listRect = listRect;
    emit StateChanged();
    emit PreviewPositionChanged();
}

void CategoryDragController::Move(QPointF point, bool leftButtonDown, const CardSlots& cards,
                                  double scrollOffset, double maxScrollOffset) {
    // The card may have gone with a reload of the page.
    if (!leftButtonDown || _source == nullptr) {
        Cancel();
        return;
    }
    if (!_isDragging) {
        const QPointF moved = point - _pressPoint;
        // Each axis is tested alone, and a movement of exactly Threshold is still a click.
        if (std::abs(moved.x()) <= Threshold && std::abs(moved.y()) <= Threshold)
            return;
        _isDragging = true;
        _source->SetIsDragSource(true);
        emit StateChanged();
    }
    _lastPointer = point;
    emit PreviewPositionChanged();
    UpdateTarget(cards);
    CheckAutoScroll(scrollOffset, maxScrollOffset);
}

void CategoryDragController::Release(QPointF point, const CardSlots& cards) {
    if (_source == nullptr) {
        Cancel();
        return;
    }
    // Source and target are both taken before Cancel, which clears _source and _isDragging; CardAt
    // needs _source to recognise the dragged card.
    CategoryItemViewModel* source = _source;
    CategoryItemViewModel* target = _isDragging ? CardAt(point, cards) : nullptr;
    // The drag is fully over before Dropped goes out, so a handler may rebuild the cards or start
    // anew. A press that never became a drag has no target and emits nothing.
    Cancel();
    if (target != nullptr && target != source)
        emit Dropped(source, target);
}

void CategoryDragController::Cancel() {
    if (_source == nullptr && !_isDragging)
        return;
    if (_source != nullptr)
        _source->SetIsDragSource(false);
    SetTarget(nullptr);
    SetAutoScrollStep(0);
    _source = nullptr;
    _isDragging = false;
    emit StateChanged();
}

double CategoryDragController::ScrollStep(double offset, double maxOffset) const {
    if (!_isDragging || _autoScrollStep == 0)
        return offset;
    // Clamps to the scroll range: 95 plus a step of 10 with a maximum of 100 gives 100, and 5 with
    // a step of -10 gives 0.
    return std::max(std::min(offset + _autoScrollStep, maxOffset), 0.0);
}

// Uses the last known pointer position, for when the cards move under a pointer that stands still.
void CategoryDragController::UpdateTarget(const CardSlots& cards) {
    if (_isDragging)
        SetTarget(CardAt(_lastPointer, cards));
}

void CategoryDragController::Move(QPointF point, bool leftButtonDown, const QVariantList& cards,
                                  double scrollOffset, double maxScrollOffset) {
    Move(point, leftButtonDown, ToSlots(cards), scrollOffset, maxScrollOffset);
}

void CategoryDragController::Release(QPointF point, const QVariantList& cards) {
    Release(point, ToSlots(cards));
}

void CategoryDragController::UpdateTarget(const QVariantList& cards) {
    UpdateTarget(ToSlots(cards));
}

// A card that holds the height wins at once; in a gap the card with the nearest centre does. With
// cards at 0 to 100 and 110 to 210, a pointer at 104 is 54 from the first centre and 56 from the
// second, so the first is chosen.
CategoryItemViewModel* CategoryDragController::CardAt(QPointF point, const CardSlots& cards) const {
    // Bounds included; only the height picks a card, the width only has to hold the point.
    if (point.x() < _listRect.left() || point.x() > _listRect.right() ||
        point.y() < _listRect.top() || point.y() > _listRect.bottom())
        return nullptr;
    const double y = point.y();
    const auto holds = [y](const QRectF& rect) { return rect.top() <= y && y <= rect.bottom(); };
    CategoryItemViewModel* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (const CardSlot& card : cards) {
        if (card.Item == nullptr)
            continue;
        if (card.Item == _source) {
            // Dropping a card where it already is means no move.
            if (holds(card.Rect))
                return nullptr;
            // The dragged card is never the nearest one, so a gap beside it resolves to another
            // card.
            continue;
        }
        if (holds(card.Rect))
            return card.Item;
        const double distance = std::abs(y - card.Rect.center().y());
        // On equal distances the card earlier in the list stays.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = card.Item;
        }
    }
    return nearest;
}

void CategoryDragController::SetTarget(CategoryItemViewModel* target) {
    if (target == _target)
        return;
    // The old card is unmarked before the new one is marked, so at most one shows as the drop
    // target.
    if (_target != nullptr)
        _target->SetIsDropTarget(false);
    _target = target;
    if (_target != nullptr)
        _target->SetIsDropTarget(true);
    emit TargetChanged();
}

void CategoryDragController::SetAutoScrollStep(double step) {
    if (step == _autoScrollStep)
        return;
    _autoScrollStep = step;
    emit AutoScrollStepChanged();
}

void CategoryDragController::CheckAutoScroll(double scrollOffset, double maxScrollOffset) {
    const double y = _lastPointer.y() - _listRect.top();
    // Stays 0 when neither case below applies, which stops a scroll under way.
    double wanted = 0;
    // Above the list counts as its top zone, below it as its bottom zone.
    if (y < AutoScrollZone && scrollOffset > 0)
        wanted = -AutoScrollSpeed;
    else if (y > _listRect.height() - AutoScrollZone && scrollOffset < maxScrollOffset)
        wanted = AutoScrollSpeed;
    // A scroll under way keeps its direction until the pointer leaves the zones.
    if (wanted == 0 || _autoScrollStep == 0)
        SetAutoScrollStep(wanted);
}

// An entry whose item is missing or of another type becomes a null Item, which CardAt skips.
CategoryDragController::CardSlots CategoryDragController::ToSlots(const QVariantList& cards) {
    CardSlots result;
    result.reserve(static_cast<size_t>(cards.size()));
    for (const QVariant& card : cards) {
        const QVariantMap map = card.toMap();
        result.push_back({qobject_cast<CategoryItemViewModel*>(
                              map.value(QStringLiteral("item")).value<QObject*>()),
                          map.value(QStringLiteral("rect")).toRectF()});
    }
    return result;
}
