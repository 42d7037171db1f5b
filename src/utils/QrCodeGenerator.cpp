#include "utils/QrCodeGenerator.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int QuietZoneModules = 1;

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QImage QrCodeGenerator::Generate(const QString& content, int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("The size of a QR code picture cannot be negative.");
    if (width > MaxPictureSide || height > MaxPictureSide)
        throw std::invalid_argument("The QR code picture is too large.");

    // The writer's margin and size count pixels: take the bare module matrix and scale it here.
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(0);
    // Without a declared character set readers guess, and read Latin-1 letters as Japanese.
    // ASCII reads the same in every one, so links stay the plain codes every reader knows.
    if (!IsAscii(content))
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(content.toStdWString(), 0, 0);
    const int modules = matrix.width() + 2 * QuietZoneModules;
    const int scale = std::max(1, std::min(width, height) / modules);
    const int imageWidth = std::max(width, modules * scale);
    const int imageHeight = std::max(height, modules * scale);
    const int left = (imageWidth - modules * scale) / 2 + QuietZoneModules * scale;
    const int top = (imageHeight - modules * scale) / 2 + QuietZoneModules * scale;

    QImage picture(imageWidth, imageHeight, QImage::Format_RGB32);
    if (picture.isNull())
        throw std::invalid_argument("The QR code picture is too large.");
    picture.fill(Qt::white);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int row = 0; row < scale; ++row) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(top + y * scale + row));
            for (int x = 0; x < matrix.width(); ++x) {
                if (matrix.get(x, y))
                    std::fill_n(line + left + x * scale, scale, qRgb(0, 0, 0));
            }
        }
    }
    return picture;
}
