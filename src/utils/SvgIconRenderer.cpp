#include "utils/SvgIconRenderer.h"

#include <QColor>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Below this lightness a colour would vanish on a dark background.
constexpr float DarkLightness = 0.3F;

// Mirrors the lightness of dark pixels, keeping their hue and opacity, so a black mark turns
// white and a navy one light blue; the other colours stay as the brand drew them.
void LightenDarkColours(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            QColor colour = QColor::fromRgba(qUnpremultiply(line[x]));
            float hue = 0;
            float saturation = 0;
            float lightness = 0;
            colour.getHslF(&hue, &saturation, &lightness);
            if (lightness >= DarkLightness)
                continue;
            colour.setHslF(hue, saturation, 1.0F - lightness, colour.alphaF());
            line[x] = qPremultiply(colour.rgba());
        }
    }
}

} // namespace

QImage SvgIconRenderer::Render(const QString& svg, const QSize& size, bool darkTheme) {
    if (svg.trimmed().isEmpty() || size.isEmpty())
        return {};
    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize().isEmpty() ? QSizeF(size) : QSizeF(renderer.defaultSize());
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, target);
    }
    if (darkTheme)
        LightenDarkColours(image);
    return image;
}
