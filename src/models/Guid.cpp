#include "models/Guid.h"

#include "models/TextCursor.h"

namespace Guid {

QUuid NewGuid() {
    return QUuid::createUuid();
}

QString ToText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

namespace {

// The 8-4-4-4-12 digits, with their hyphens or without; `at` is on the first digit.
std::optional<QUuid> ReadDigits(TextCursor& at, bool hyphens) {
    uint64_t data1 = 0, data2 = 0, data3 = 0, clock = 0, node = 0;
    const auto hyphen = [&] { return !hyphens || at.Skip(u'-'); };
    if (!at.HexDigits(8, data1) || !hyphen() || !at.HexDigits(4, data2) || !hyphen() ||
        !at.HexDigits(4, data3) || !hyphen() || !at.HexDigits(4, clock) || !hyphen() ||
        !at.HexDigits(12, node))
        return std::nullopt;
    return QUuid(uint(data1), ushort(data2), ushort(data3), uchar(clock >> 8), uchar(clock),
                 uchar(node >> 40), uchar(node >> 32), uchar(node >> 24), uchar(node >> 16),
                 uchar(node >> 8), uchar(node));
}

// "0x" and one to `maxCount` hexadecimal digits, with blanks before.
bool ReadHexField(TextCursor& at, int maxCount, uint64_t& value) {
    at.SkipBlanks();
    if (!at.Skip(u'0') || !(at.Skip(u'x') || at.Skip(u'X')))
        return false;
    return at.HexNumber(maxCount, value);
}

// Blanks, then `c`.
bool ReadSeparator(TextCursor& at, char16_t c) {
    at.SkipBlanks();
    return at.Skip(c);
}

// "{0x01234567,0x0123,0x0123,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}", blanks allowed
// around every number, comma and inner brace.
std::optional<QUuid> ReadRecord(TextCursor& at) {
    uint64_t data1 = 0, data2 = 0, data3 = 0;
    if (!at.Skip(u'{') || !ReadHexField(at, 8, data1) || !ReadSeparator(at, u',') ||
        !ReadHexField(at, 4, data2) || !ReadSeparator(at, u',') || !ReadHexField(at, 4, data3) ||
        !ReadSeparator(at, u',') || !ReadSeparator(at, u'{'))
        return std::nullopt;
    uchar bytes[8];
    for (int i = 0; i < 8; ++i) {
        uint64_t byte = 0;
        if (!ReadHexField(at, 2, byte) || !ReadSeparator(at, i < 7 ? u',' : u'}'))
            return std::nullopt;
        bytes[i] = uchar(byte);
    }
    if (!ReadSeparator(at, u'}') || !at.AtEnd())
        return std::nullopt;
    return QUuid(uint(data1), ushort(data2), ushort(data3), bytes[0], bytes[1], bytes[2], bytes[3],
                 bytes[4], bytes[5], bytes[6], bytes[7]);
}

} // namespace

std::optional<QUuid> TryParse(const QString& text) {
    // Any white space around, Unicode's included; inside, only what the forms allow.
    const QStringView t = QStringView(text).trimmed();
    if (t.size() == 32) {
        TextCursor at(t);
        return ReadDigits(at, false);
    }
    // The hyphenated form, bare or in a matching pair of braces or parentheses.
    const bool braces = t.startsWith(u'{') && t.endsWith(u'}');
    const bool parentheses = t.startsWith(u'(') && t.endsWith(u')');
    if (t.size() == 36 || (t.size() == 38 && (braces || parentheses))) {
        TextCursor at(t.size() == 36 ? t : t.mid(1, 36));
        return ReadDigits(at, true);
    }
    TextCursor at(t);
    return ReadRecord(at);
}

} // namespace Guid
