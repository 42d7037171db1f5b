#include "utils/Base32.h"

#include <QChar>
#include <array>
#include <cstdint>

namespace {

constexpr int8_t NotInAlphabet = -1;

// Value of each ASCII character, lower-case letters included, or NotInAlphabet.
constexpr std::array<int8_t, 128> MakeValues() {
    std::array<int8_t, 128> values{};
    values.fill(NotInAlphabet);
    for (int i = 0; i < 32; ++i) {
        const char c = Base32::Alphabet[i];
        values[static_cast<unsigned char>(c)] = static_cast<int8_t>(i);
        if (c >= 'A' && c <= 'Z')
            values[static_cast<unsigned char>(c - 'A' + 'a')] = static_cast<int8_t>(i);
    }
    return values;
}

constexpr std::array<int8_t, 128> Values = MakeValues();

int ValueOf(char16_t c) {
    if (c < 128)
        return Values[c];
    // A few non-ASCII letters (dotless i, long s) have an ASCII letter as their
    // culture-independent upper case; everything else stays outside the alphabet.
    const char16_t upper = QChar::toUpper(c);
    return upper < 128 ? Values[upper] : NotInAlphabet;
}

} // namespace

QByteArray Base32::Decode(QStringView input) {
    // Blanks, hyphens and "=" are outside the alphabet, so stripping them first and
    // skipping them while decoding give the same bytes: one pass does both.
    QByteArray bytes;
    bytes.reserve(input.size() * 5 / 8);
    uint32_t buffer = 0;
    int bitCount = 0;
    for (const QChar ch : input) {
        const int value = ValueOf(ch.unicode());
        if (value == NotInAlphabet)
            continue;
        buffer = (buffer << 5) | static_cast<uint32_t>(value);
        bitCount += 5;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.append(static_cast<char>((buffer >> bitCount) & 0xFF));
        }
    }
    return bytes;
}

bool Base32::IsValid(QStringView input) {
    int digits = 0;
    bool padding = false;
    for (const QChar ch : input) {
        // Blanks and hyphens only group the digits, as sites print secrets.
        if (ch.isSpace() || ch == QLatin1Char('-'))
            continue;
        if (ch == QLatin1Char('=')) {
            padding = true;
            continue;
        }
        // Padding only ends the text.
        if (padding || ValueOf(ch.unicode()) == NotInAlphabet)
            return false;
        ++digits;
    }
    // Two digits make the first byte.
    return digits >= 2;
}

QString Base32::Encode(const QByteArray& data) {
    if (data.isEmpty())
        return QStringLiteral("");
    const qsizetype length = (data.size() + 4) / 5 * 8;
    QString text;
    text.reserve(length);
    uint32_t buffer = 0;
    int bitCount = 0;
    for (const char byte : data) {
        buffer = (buffer << 8) | static_cast<uint8_t>(byte);
        bitCount += 8;
        while (bitCount >= 5) {
            bitCount -= 5;
            text.append(QLatin1Char(Alphabet[(buffer >> bitCount) & 0x1F]));
        }
    }
    if (bitCount > 0)
        text.append(QLatin1Char(Alphabet[(buffer << (5 - bitCount)) & 0x1F]));
    while (text.size() < length)
        text.append(QLatin1Char('='));
    return text;
}
