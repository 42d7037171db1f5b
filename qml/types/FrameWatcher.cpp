#include "FrameWatcher.h"

#include <QQuickWindow>

FrameWatcher::FrameWatcher(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void FrameWatcher::watch() {
    _watching = true;
    update();
}

QSGNode* FrameWatcher::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    // The frame being synchronised holds whatever changed before watch().
    if (_watching) {
        _watching = false;
        _inFrame = true;
    }
    return node;
}

void FrameWatcher::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        disconnect(_frameSwapped);
        if (value.window != nullptr)
            _frameSwapped = connect(value.window, &QQuickWindow::frameSwapped, this,
                                    &FrameWatcher::OnFrameSwapped, Qt::DirectConnection);
    }
    QQuickItem::itemChange(change, value);
}

void FrameWatcher::OnFrameSwapped() {
    // On the render thread; the signal goes to the UI thread.
    if (_inFrame.exchange(false))
        QMetaObject::invokeMethod(this, &FrameWatcher::shown, Qt::QueuedConnection);
}
