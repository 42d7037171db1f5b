#include "PathGlyph.h"

#include <QPainter>

PathGlyph::PathGlyph(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PathGlyph::setPath(const QString& path) {
    if (_path == path)
        return;
    _path = path;
    Invalidate();
    emit pathChanged();
}

void PathGlyph::setColor(const QColor& color) {
    if (_color == color)
        return;
    _color = color;
    Invalidate();
    emit colorChanged();
}

void PathGlyph::Invalidate() {
    // A glyph is made with its path and its colour, one after the other: parsing the drawing
    // for each cost the pages' first frames as many parses as they have glyphs.
    _drawingIsCurrent = false;
    // While the item is being made, it is drawn once it is complete: with the rest of it, in the
    // same slice of a view that is made a slice at a time, not all of the view's in one frame.
    if (!isComponentComplete())
        return;
    polish();
    update();
}

void PathGlyph::componentComplete() {
    QQuickPaintedItem::componentComplete();
    if (!_drawingIsCurrent) {
        Rebuild();
        update();
    }
}

void PathGlyph::updatePolish() {
    if (!_drawingIsCurrent)
        Rebuild();
}

void PathGlyph::Rebuild() {
    // The colour goes in as opaque components and an opacity, the forms SVG reads.
    const QString svg =
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                       "<path fill-rule='evenodd' fill='%1' fill-opacity='%2' d='%3'/></svg>")
            .arg(_color.name(QColor::HexRgb), QString::number(_color.alphaF()),
                 _path.toHtmlEscaped());
    _drawing.load(svg.toUtf8());
    _drawingIsCurrent = true;
}

void PathGlyph::paint(QPainter* painter) {
    if (_path.isEmpty() || !_drawingIsCurrent || !_drawing.isValid())
        return;
    const qreal side = qMin(width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    _drawing.render(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}
