#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Draws SVG icons into pictures: the one place the program renders an icon's SVG text. Safe
// from any thread.
class SvgIconRenderer {
public:
    // The SVG drawn into a transparent picture of `size`, keeping its aspect ratio, centred.
    // With `darkTheme`, dark colours are turned light so the icon stays visible on a dark
    // background. A null image for blank text, an empty size or text QtSvg cannot read.
    static QImage Render(const QString& svg, const QSize& size, bool darkTheme);
};
