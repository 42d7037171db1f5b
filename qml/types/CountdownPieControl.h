#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// Draws the countdown ring of an item of `size`: a circle of the smaller side's diameter,
// centred, in `trackFill`, under a sector in `fill` of `angle` degrees (clamped to 0..360)
// growing clockwise from 12 o'clock. An invalid colour draws nothing; an empty size draws
// nothing at all.
void PaintCountdownPie(QPainter& painter, const QSizeF& size, double angle, const QColor& fill,
                       const QColor& trackFill);

// The account card's countdown ring (`angle`, `fill`, `trackFill`), painted whenever one of them
// changes from a picture PaintCountdownPie drew once for that angle, size and colours. It takes
// no input.
class CountdownPieControl : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double angle READ Angle WRITE SetAngle NOTIFY AngleChanged)
    Q_PROPERTY(QColor fill READ Fill WRITE SetFill NOTIFY FillChanged)
    Q_PROPERTY(QColor trackFill READ TrackFill WRITE SetTrackFill NOTIFY TrackFillChanged)

public:
    explicit CountdownPieControl(QQuickItem* parent = nullptr);

    double Angle() const { return _angle; }
    void SetAngle(double value);
    const QColor& Fill() const { return _fill; }
    void SetFill(const QColor& value);
    const QColor& TrackFill() const { return _trackFill; }
    void SetTrackFill(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void AngleChanged();
    void FillChanged();
    void TrackFillChanged();

private:
    double _angle = 360.0;
    QColor _fill;
    QColor _trackFill;
};
