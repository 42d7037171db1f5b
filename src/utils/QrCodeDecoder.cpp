#include "utils/QrCodeDecoder.h"

#include <QImageReader>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Rows converted at a time, so a large picture is never held a second time at 4 bytes a pixel.
constexpr int StripRows = 64;

void RefuseIfTooLarge(QSize size) {
    if (qint64{size.width()} * size.height() <= QrCodeDecoder::MaxPicturePixels)
        return;
    throw std::runtime_error(QStringLiteral("The picture is too large (%1 x %2 pixels); at most "
                                            "%3 million pixels are supported.")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(QrCodeDecoder::MaxPicturePixels / 1'000'000)
                                 .toStdString());
}

} // namespace

QImage QrCodeDecoder::LoadPicture(const QString& filePath) {
    QImageReader reader(filePath);
    // Checked from the header, before any pixel memory is taken.
    RefuseIfTooLarge(reader.size());
    QImage picture = reader.read();
    if (picture.isNull())
        throw std::runtime_error(
            (QStringLiteral("Cannot read the picture: ") + reader.errorString()).toStdString());
    // A format that does not state its size up front is checked once it is read.
    RefuseIfTooLarge(picture.size());
    return picture;
}

QStringList QrCodeDecoder::DecodeQrTexts(const QImage& bitmap) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    if (width <= 0 || height <= 0)
        return {};
    // Four bytes a pixel must stay addressable with 32-bit sizes.
    if (qint64{width} * 4 * height > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("The picture is too large to decode.");

    // The reader has no notion of alpha: blend every pixel over white into a grey value.
    // With premultiplied components that is the colour's luminance plus the white let through.
    std::vector<uint8_t> grey(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int top = 0; top < height; top += StripRows) {
        const QImage strip = bitmap.copy(0, top, width, std::min(StripRows, height - top))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < strip.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            uint8_t* out = grey.data() + static_cast<size_t>(top + y) * width;
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                const int luminance =
                    (306 * qRed(p) + 601 * qGreen(p) + 117 * qBlue(p) + 0x200) >> 10;
                out[x] = static_cast<uint8_t>(std::min(255, luminance + 255 - qAlpha(p)));
            }
        }
    }

    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setTryHarder(true)
                           .setTryRotate(true);
    const ZXing::Results results = ZXing::ReadBarcodes(
        ZXing::ImageView(grey.data(), width, height, ZXing::ImageFormat::Lum), hints);

    QStringList texts;
    for (const ZXing::Result& result : results) {
        const QString text = QString::fromStdString(result.text());
        if (!text.trimmed().isEmpty() && !texts.contains(text))
            texts << text;
    }
    return texts;
}
