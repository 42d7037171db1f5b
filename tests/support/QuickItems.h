#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// Finds the visible items of a Qt Quick scene by their objectName.
namespace QuickItems {

// Every visible item named `name` at or below `item`, in tree order.
inline void CollectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name && item->isVisible())
        found.append(item);
    for (QQuickItem* child : item->childItems())
        CollectNamed(child, name, found);
}

inline QList<QQuickItem*> Named(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> found;
    CollectNamed(item, name, found);
    return found;
}

// The first of them, or null.
inline QQuickItem* FindIn(QQuickItem* item, const QString& name) {
    const QList<QQuickItem*> found = Named(item, name);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace QuickItems
