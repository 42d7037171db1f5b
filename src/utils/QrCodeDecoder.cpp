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

// A colour's luminance with weights in 256ths (they add up to 256), so that the sum of a pixel
// stays within 16 bits and the opaque loop below vectorises.
inline uint8_t Luminance(QRgb pixel) {
    const auto red = static_cast<uint16_t>(qRed(pixel));
    const auto green = static_cast<uint16_t>(qGreen(pixel));
    const auto blue = static_cast<uint16_t>(qBlue(pixel));
    return static_cast<uint8_t>(static_cast<uint16_t>(static_cast<uint16_t>(77 * red) +
                                                      static_cast<uint16_t>(150 * green) +
                                                      static_cast<uint16_t>(29 * blue) + 128) >>
                                8);
}

// Opaque: the luminance alone, in a loop the compiler vectorises, built a second time for AVX2
// and chosen when the program loads, since most of a decode's own time outside the reader is
// spent here.
__attribute__((target_clones("avx2", "default"))) void OpaqueRowToGrey(const QRgb* line,
                                                                       uint8_t* out, int width) {
    for (int x = 0; x < width; ++x)
        out[x] = Luminance(line[x]);
}

// The grey value of a pixel blended over white. With premultiplied components that is the
// colour's luminance plus the white let through.
inline uint8_t GreyOverWhite(QRgb premultiplied) {
    return static_cast<uint8_t>(
        std::min(255, Luminance(premultiplied) + 255 - qAlpha(premultiplied)));
}

// The reader has no notion of alpha: every pixel is blended over white into a grey value, read
// straight from the picture's rows for the formats pictures are read in, and converted a strip at
// a time for the rest, so a large picture is never held a second time at 4 bytes a pixel.
void ToGrey(const QImage& bitmap, uint8_t* grey) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const QImage::Format format = bitmap.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ||
        format == QImage::Format_ARGB32) {
        const bool straightAlpha = format == QImage::Format_ARGB32;
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
            uint8_t* out = grey + static_cast<size_t>(y) * width;
            if (format == QImage::Format_RGB32) {
                OpaqueRowToGrey(line, out, width);
            } else if (straightAlpha) {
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

    // Every byte is written by the conversion: no need to clear it first.
    std::unique_ptr<uint8_t[]> grey;
    const uint8_t* lum = nullptr;
    int rowStride = width;
    if (bitmap.format() == QImage::Format_Grayscale8) {
        // Already what the reader takes: read in place.
        lum = bitmap.constBits();
        rowStride = int(bitmap.bytesPerLine());
    } else {
        grey = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(width) *
                                                         static_cast<size_t>(height));
        ToGrey(bitmap, grey.get());
        lum = grey.get();
    }

    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setTryHarder(true)
                           .setTryRotate(true);
    const ZXing::Results results = ZXing::ReadBarcodes(
        ZXing::ImageView(lum, width, height, ZXing::ImageFormat::Lum, rowStride), hints);

    QStringList texts;
    for (const ZXing::Result& result : results) {
        const QString text = QString::fromStdString(result.text());
        if (!text.trimmed().isEmpty() && !texts.contains(text))
            texts << text;
    }
    return texts;
}
