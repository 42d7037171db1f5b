#pragma once

#include <QString>

// `text` cut to its first `length` UTF-16 units with "..." after it, when it is longer; never
// half a character: a surrogate pair stays whole or goes.
inline QString ShortText(const QString& text, qsizetype length) {
    if (text.size() <= length)
        return text;
    qsizetype cut = length;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("...");
}
