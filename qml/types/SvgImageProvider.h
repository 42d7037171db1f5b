#pragma once

#include <QQuickImageProvider>

// Answers "image://svgicons/<id>/<width>x<height>/<generation>" with the icon SvgImageHelper
// draws in the current theme. An icon that cannot be drawn gives a transparent picture of that
// size and a warning in the log. Safe from the image loading threads.
class SvgImageProvider : public QQuickImageProvider {
public:
    SvgImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
