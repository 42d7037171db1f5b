#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

// Return and Enter press the focused button of its window as Space does: Qt Quick's buttons,
// tick boxes and menu entries take Space alone. A press and a release of either key, without
// modifiers, reach a focused button as Space's; every other key and target is left alone. One in
// each window (AppWindow declares it); it draws nothing. UI thread; throws nothing.
class ButtonKeys : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ButtonKeys(QQuickItem* parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> _window;
};
