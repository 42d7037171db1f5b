#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QSvgRenderer>

// A glyph from the path data of a 24 by 24 drawing, filled even-odd in one colour and scaled to
// the item's size. QPainter draws it, so its edges are smooth on the software renderer and on
// OpenGL alike (a Shape is smooth on OpenGL only with multisampling). The drawing is made once
// when the item is complete and then once before a frame, however many of its properties
// changed. UI thread; Qt Quick calls paint() while the UI thread waits.
class PathGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit PathGlyph(QQuickItem* parent = nullptr);

    const QString& path() const { return _path; }
    void setPath(const QString& path);
    const QColor& color() const { return _color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;
    void updatePolish() override;

signals:
    void pathChanged();
    void colorChanged();

private:
    // The drawing is out of date: it is made again when the item is complete, or else before
    // the next frame.
    void Invalidate();
    // Turns the path and colour into a drawing; path data that does not parse draws nothing.
    void Rebuild();

    QString _path;
    QColor _color = Qt::black;
    QSvgRenderer _drawing;
    bool _drawingIsCurrent = true;
};
