#include "CountdownPieControl.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

namespace {

// One picture of the ring: its size in device pixels, its sector in sixteenths of a degree
// (what QPainter resolves) and its colours.
struct PieKey {
    QSize Pixels;
    int Sixteenths;
    QRgb Fill;
    QRgb Track;
    bool HasFill;
    bool HasTrack;

    friend bool operator==(const PieKey&, const PieKey&) = default;
};

size_t qHash(const PieKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.Pixels.width(), key.Pixels.height(), key.Sixteenths, key.Fill,
                      key.Track, key.HasFill, key.HasTrack);
}

// A card's ring shows one of a few dozen angles, and drawing an antialiased sector costs far
// more than copying its picture: each picture is drawn once per thread that paints (the render
// thread, where there is one) and then copied.
QImage PiePicture(const QSizeF& size, qreal ratio, double angle, const QColor& fill,
                  const QColor& trackFill) {
    constexpr qsizetype MostPictures = 512;
    thread_local QHash<PieKey, QImage> pictures;
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    const PieKey key{pixels,         qRound(std::clamp(angle, 0.0, 360.0) * 16),
                     fill.rgba(),    trackFill.rgba(),
                     fill.isValid(), trackFill.isValid()};
    const auto found = pictures.constFind(key);
    if (found != pictures.cend())
        return *found;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.scale(ratio, ratio);
        PaintCountdownPie(painter, size, key.Sixteenths / 16.0, fill, trackFill);
    }
    picture.setDevicePixelRatio(ratio);
    if (pictures.size() >= MostPictures)
        pictures.clear();
    pictures.insert(key, picture);
    return picture;
}

} // namespace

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
    const QSizeF area = size();
    if (painter == nullptr || !(std::min(area.width(), area.height()) > 0))
        return;
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    painter->drawImage(QRectF(QPointF(0, 0), area),
                       PiePicture(area, ratio, _angle, _fill, _trackFill));
}
