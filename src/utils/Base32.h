#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// RFC 4648 Base32 as account secrets are written. Stateless; safe from any thread.
class Base32 {
public:
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

    // Never fails: letter case is ignored and every character outside the alphabet
    // (blanks, hyphens, padding, 0/1/8/9, other scripts) is skipped; bits left over that
    // do not fill a byte are dropped.
    static QByteArray Decode(QStringView input);

    // True when the text is a usable secret: Base32 digits in either case that give at least
    // one byte, with nothing else but blanks and hyphens between them and "=" padding at the
    // end, all of which Decode skips. The one rule for every secret the program takes.
    static bool IsValid(QStringView input);

    // Upper case, padded with "=" to a multiple of 8 characters; empty or null data gives
    // the empty text.
    static QString Encode(const QByteArray& data);
};
