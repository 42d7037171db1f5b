/*
 * Passes the id to SvgImageHelper and replaces a null result with a transparent picture, so QML
 * still gets an image; the requested size is ignored.
 */
#include "SvgImageProvider.h"

#include "utils/SvgImageHelper.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcIcons, "tolvane.icons")

SvgImageProvider::SvgImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SvgImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    QImage image = SvgImageHelper::RequestImage(id);
    if (image.isNull()) {
        qCWarning(lcIcons).noquote() << "An icon could not be drawn:" << id;
        // The size the URL names, when it names one that can be made.
        const QStringList side = id.section(u'/', 1, 1).split(u'x');
        // Missing or unreadable numbers convert to 0 and are raised to 1, so an id with no slash
        // gives 1 by 1 pixel.
        const int width = std::clamp(side.value(0).toInt(), 1, SvgImageHelper::MaxSide);
        const int height = std::clamp(side.value(1).toInt(), 1, SvgImageHelper::MaxSide);
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size != nullptr)
        *size = image.size();
    return image;
}
