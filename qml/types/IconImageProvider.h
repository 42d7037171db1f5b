#pragma once

#include <QQuickImageProvider>

// Answers "image://icons/<key>/<revision>" (see IconImages) with the registered SVG drawn by
// SvgIconRenderer in the current theme, at the requested size or else 64 by 64 pixels. An
// unknown key gives an empty picture.
class IconImageProvider : public QQuickImageProvider {
public:
    IconImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
