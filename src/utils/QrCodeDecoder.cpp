#include "utils/QrCodeDecoder.h"

#include <QImageReader>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

// Rows converted at a time by the general path.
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

// The grey value of a pixel blended over white. With premultiplied components that is the
// colour's luminance, weighted as the reader weighs the colours it converts itself, plus the
// white let through.
inline uint8_t GreyOverWhite(QRgb premultiplied) {
    return static_cast<uint8_t>(std::min<unsigned>(
        255, ZXing::RGBToLum(qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied)) +
                 255u - unsigned(qAlpha(premultiplied))));
}

// The reader has no notion of alpha: every pixel of a picture with alpha is blended over white
// into a grey value, read straight from the picture's rows for the formats pictures are read in,
// and converted a strip at a time for the rest, so a large picture is never held a second time at
// 4 bytes a pixel.
void ToGrey(const QImage& bitmap, uint8_t* grey) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const QImage::Format format = bitmap.format();
    if (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32) {
        const bool straightAlpha = format == QImage::Format_ARGB32;
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
            uint8_t* out = grey + static_cast<size_t>(y) * width;
            if (straightAlpha) {
                for (int x = 0; x < width; ++x)
                    out[x] = GreyOverWhite(qPremultiply(line[x]));
            } else {
                for (int x = 0; x < width; ++x)
                    out[x] = GreyOverWhite(line[x]);
            }
        }
        return;
    }
    for (int top = 0; top < height; top += StripRows) {
        const QImage strip = bitmap.copy(0, top, width, std::min(StripRows, height - top))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < strip.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            uint8_t* out = grey + static_cast<size_t>(top + y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = GreyOverWhite(line[x]);
        }
    }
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

    // Pictures without alpha and grey ones are handed to the reader as they are: it converts
    // the former row by row itself, so a copy of ours would only add its cost.
    constexpr auto opaqueFormat =
        Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB;
    const int rowStride = int(bitmap.bytesPerLine());
    std::unique_ptr<uint8_t[]> grey;
    const ZXing::ImageView view = [&] {
        if (bitmap.format() == QImage::Format_RGB32)
            return ZXing::ImageView(bitmap.constBits(), width, height, opaqueFormat, rowStride);
        if (bitmap.format() == QImage::Format_Grayscale8)
            return ZXing::ImageView(bitmap.constBits(), width, height, ZXing::ImageFormat::Lum,
                                    rowStride);
        // Every byte is written by the conversion: no need to clear it first.
        grey = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(width) *
                                                         static_cast<size_t>(height));
        ToGrey(bitmap, grey.get());
        return ZXing::ImageView(grey.get(), width, height, ZXing::ImageFormat::Lum);
    }();

    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setTryHarder(true)
                           .setTryRotate(true);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);

    QStringList texts;
    for (const ZXing::Result& result : results) {
        const QString text = QString::fromStdString(result.text());
        if (!text.trimmed().isEmpty() && !texts.contains(text))
            texts << text;
    }
    return texts;
}
