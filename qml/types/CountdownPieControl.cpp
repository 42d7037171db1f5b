#include "CountdownPieControl.h"

#include <QPainter>

#include <algorithm>

void PaintCountdownPie(QPainter& painter, const QSizeF& size, double angle, const QColor& fill,
                       const QColor& trackFill) {
    const double diameter = std::min(size.width(), size.height());
    if (!(diameter > 0))
        return;
    const QRectF circle((size.width() - diameter) / 2, (size.height() - diameter) / 2, diameter,
                        diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (trackFill.isValid()) {
        painter.setBrush(trackFill);
        painter.drawEllipse(circle);
    }
    const double clamped = std::clamp(angle, 0.0, 360.0);
    if (clamped > 0 && fill.isValid()) {
        painter.setBrush(fill);
        if (clamped >= 360)
            painter.drawEllipse(circle);
        else // Qt counts sixteenths of a degree, counter-clockwise from 3 o'clock.
            painter.drawPie(circle, 90 * 16, -qRound(clamped * 16));
    }
    painter.restore();
}

CountdownPieControl::CountdownPieControl(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CountdownPieControl::SetAngle(double value) {
    if (qFuzzyCompare(_angle, value))
        return;
    _angle = value;
    emit AngleChanged();
    update();
}

void CountdownPieControl::SetFill(const QColor& value) {
    if (_fill == value)
        return;
    _fill = value;
    emit FillChanged();
    update();
}

void CountdownPieControl::SetTrackFill(const QColor& value) {
    if (_trackFill == value)
        return;
    _trackFill = value;
    emit TrackFillChanged();
    update();
}

void CountdownPieControl::paint(QPainter* painter) {
    if (painter != nullptr)
        PaintCountdownPie(*painter, size(), _angle, _fill, _trackFill);
}
