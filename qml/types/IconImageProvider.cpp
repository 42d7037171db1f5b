/*
 * Draws a registered icon for QML in the theme in effect at the moment of the request.
 */
#include "IconImageProvider.h"

#include "utils/SvgIconRenderer.h"
#include "viewmodels/IconImages.h"
#include "viewmodels/shell/UiApplication.h"

namespace {

constexpr int DefaultSide = 64;

} // namespace

IconImageProvider::IconImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // A size counts as empty when either side is zero or less: 32 by 0 becomes 64 by 64.
    const QSize target = requestedSize.isEmpty() ? QSize(DefaultSide, DefaultSide) : requestedSize;
    const UiApplication* app = UiApplication::Instance();
    const bool dark = app != nullptr && app->IsDarkTheme();
    QImage image = SvgIconRenderer::Render(IconImages::SvgFor(id), target, dark);
    if (size != nullptr)
        *size = image.size();
    return image;
}
