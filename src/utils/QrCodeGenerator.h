#pragma once

#include <QImage>
#include <QString>

// Draws a text as a QR code. Stateless; safe from any thread.
class QrCodeGenerator {
public:
    // Larger sizes are refused before any pixel memory is taken.
    static constexpr int MaxPictureSide = 4096;

    // Black modules on white with a quiet zone of one module, each module the largest whole
    // number of pixels that fits, centred in a picture of exactly width by height pixels
    // (larger only when one pixel per module does not fit). Text beyond ASCII is written as
    // UTF-8 with that character set declared (ECI). Throws std::invalid_argument for empty
    // content, a negative size, a side above MaxPictureSide or content too long for any QR
    // code.
    static QImage Generate(const QString& content, int width = 256, int height = 256);
};
