#pragma once

#include <QQuickItem>

#include <atomic>

class QSGNode;

// Tells when the window has put on screen a frame that shows everything changed in it before
// watch() was called, such as a view just made. It draws nothing. watch() and the shown signal
// belong to the UI thread; the render thread notes the frame (in updatePaintNode, while the UI
// thread waits) and, once that frame is swapped, queues shown to the UI thread. No frame comes
// while the item is not in a window or not visible.
class FrameWatcher : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FrameWatcher(QQuickItem* parent = nullptr);

    // Asks for a frame; shown follows once it is on screen.
    Q_INVOKABLE void watch();

signals:
    void shown();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void OnFrameSwapped();

    // Set by watch(), read by the render thread while the UI thread waits for it.
    bool _watching = false;
    // Set by the render thread when the watched frame was synchronised, until it is swapped.
    std::atomic<bool> _inFrame = false;
    QMetaObject::Connection _frameSwapped;
};
