#pragma once

#include <QColor>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// A page of the module shown in an offscreen window of the program's kind, bound to `vm`; the
// page's objectName is "Page". Null, with a warning, when the page cannot be made.
inline std::unique_ptr<QQuickWindow> ShowPage(QQmlEngine& engine, const QString& page, QObject* vm,
                                              int width, int height) {
    engine.rootContext()->setContextProperty(QStringLiteral("pageVm"), vm);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport Tolvane\n"
                                     "AppWindow { width: %1; height: %2\n"
                                     "%3 { objectName: \"Page\"; anchors.fill: parent; "
                                     "anchors.margins: 32; vm: pageVm } }")
                          .arg(width)
                          .arg(height)
                          .arg(page)
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        qWarning() << component.errors();
        return nullptr;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("The page's window was not shown");
    QTest::qWait(50);
    return window;
}

// Creates `qml` (after the QtQuick and Tolvane imports) and shows it when it is a window. Null,
// with a warning, when it cannot be made.
inline std::unique_ptr<QObject> CreateView(QQmlEngine& engine, const QByteArray& qml) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tolvane\n" + qml, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning() << component.errors();
        return nullptr;
    }
    if (auto* window = qobject_cast<QQuickWindow*>(object.get())) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("The view's window was not shown");
    }
    return object;
}

// The Theme's colour `name` in the theme the application is in.
inline QColor ThemeColour(QQmlEngine& engine, const QByteArray& name) {
    const std::unique_ptr<QObject> probe =
        CreateView(engine, "QtObject { property color value: Theme." + name + " }");
    return probe ? probe->property("value").value<QColor>() : QColor();
}

// Clicks the middle of `item` with the left button.
inline void ClickItem(QQuickWindow& window, const QQuickItem& item) {
    const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}
