#pragma once

#include <QStringView>

#include <cstdint>

// Reads a text left to right for the hand-written readers of stored values (times, GUIDs).
// Digits are the ASCII ones only, and blanks are ASCII white space (tab, line feed, vertical
// tab, form feed, carriage return, space): stored values never hold other forms of them.
// Reading past the end finds nothing; no operation throws.
class TextCursor {
public:
    explicit TextCursor(QStringView text) : _text(text) {}

    bool AtEnd() const { return _position >= _text.size(); }
    // Whether the character `ahead` places on is `c` (false past the end).
    bool Is(char16_t c, qsizetype ahead = 0) const { return At(ahead) == c; }
    bool IsDigit(qsizetype ahead = 0) const {
        const char16_t c = At(ahead);
        return c >= u'0' && c <= u'9';
    }
    bool IsHexDigit(qsizetype ahead = 0) const { return HexValue(At(ahead)) >= 0; }
    // The value of the decimal digit here.
    int Digit() const { return At(0) - u'0'; }

    void Advance() { ++_position; }
    // Passes `c` when it is here.
    bool Skip(char16_t c) {
        if (!Is(c))
            return false;
        Advance();
        return true;
    }
    void SkipBlanks() {
        while (IsBlank(At(0)))
            Advance();
    }

    // Exactly `count` decimal digits.
    bool Digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i, Advance()) {
            if (!IsDigit())
                return false;
            value = value * 10 + Digit();
        }
        return true;
    }
    // Exactly `count` hexadecimal digits, either case.
    bool HexDigits(int count, uint64_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i, Advance()) {
            const int digit = HexValue(At(0));
            if (digit < 0)
                return false;
            value = value << 4 | uint64_t(digit);
        }
        return true;
    }
    // One to `maxCount` hexadecimal digits, and no further digit after them.
    bool HexNumber(int maxCount, uint64_t& value) {
        int count = 0;
        while (IsHexDigit(count))
            ++count;
        return count >= 1 && count <= maxCount && HexDigits(count, value);
    }

private:
    char16_t At(qsizetype ahead) const {
        const qsizetype index = _position + ahead;
        return index < _text.size() ? _text[index].unicode() : u'\0';
    }
    static bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
    static int HexValue(char16_t c) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    QStringView _text;
    qsizetype _position = 0;
};
