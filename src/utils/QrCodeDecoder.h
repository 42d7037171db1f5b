#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Finds the QR codes in a picture. Stateless; safe from any thread.
class QrCodeDecoder {
public:
    // Larger pictures are refused before their pixels are decoded.
    static constexpr qint64 MaxPicturePixels = 32'000'000;

    // Reads a picture file chosen by the user. Throws std::runtime_error with a message for
    // the user when the file cannot be read or holds more than MaxPicturePixels pixels.
    static QImage LoadPicture(const QString& filePath);

    // The distinct, non-blank texts of every QR code found, in the order they are found;
    // empty when there is none. Transparent areas count as white. Throws
    // std::overflow_error when the picture is too large to address.
    static QStringList DecodeQrTexts(const QImage& bitmap);
};
