/*
 * Follows its window as an event filter and answers a bare Return or Enter with a made-up Space
 * event, which the window then delivers to the focused button.
 */
#include "ButtonKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

ButtonKeys::ButtonKeys(QQuickItem* parent) : QQuickItem(parent) {}

void ButtonKeys::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        if (_window != nullptr)
            _window->removeEventFilter(this);
        _window = value.window;
        if (_window != nullptr)
            _window->installEventFilter(this);
    }
    QQuickItem::itemChange(change, value);
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _window ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The numeric pad's Enter carries KeypadModifier, so that one bit is masked out; Shift or Ctrl
    // still stops here.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QQuickItem* focus = _window->activeFocusItem();
    if (focus == nullptr || !focus->inherits("QQuickAbstractButton"))
        return false;
    QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                    key->isAutoRepeat(), key->count());
    // The new event passes through this filter too, but its key is Space, so it goes on without
    // recursion.
    QCoreApplication::sendEvent(_window, &space);
    return true;
}
