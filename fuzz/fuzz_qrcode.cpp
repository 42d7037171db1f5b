// The QR reader on arbitrary pixels, and the writer and reader together: a text the writer
// draws must be read back from its own picture.
#include "utils/QrCodeDecoder.h"
#include "utils/QrCodeGenerator.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr QImage::Format Formats[] = {QImage::Format_ARGB32,
                                      QImage::Format_RGB32,
                                      QImage::Format_Grayscale8,
                                      QImage::Format_Mono,
                                      QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGB888};

// Header: width, height, format; the rest fills the pixels over and over.
void DecodePixels(const uint8_t* data, size_t size) {
    if (size < 4)
        return;
    const int width = data[0] % 160;
    const int height = data[1] % 160;
    QImage picture(width, height, Formats[data[2] % std::size(Formats)]);
    const uint8_t* pixels = data + 3;
    const size_t count = size - 3;
    size_t next = 0;
    for (int y = 0; y < picture.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (qsizetype x = 0; x < picture.bytesPerLine(); ++x)
            line[x] = pixels[next++ % count];
    }
    QrCodeDecoder::DecodeQrTexts(picture);
}

// The bytes as Latin-1 text or as UTF-8 text: every text must come back as it went in.
void RoundTrip(const uint8_t* data, size_t size, bool latin1) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    const QString text =
        latin1 ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
    QImage picture;
    try {
        // At size 0 the picture has one pixel a module; three make it readable.
        const int side = QrCodeGenerator::Generate(text, 0, 0).width() * 3;
        picture = QrCodeGenerator::Generate(text, side, side);
    } catch (const std::invalid_argument&) {
        return; // empty, or too long for any QR code
    }
    const QStringList texts = QrCodeDecoder::DecodeQrTexts(picture);
    if (!text.trimmed().isEmpty() && texts != QStringList{text})
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 1)
        DecodePixels(data + 1, size - 1);
    else
        RoundTrip(data + 1, size - 1, data[0] & 2);
    return 0;
}
