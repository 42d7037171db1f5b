#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Hand-rolled URI pieces for the link codecs. QUrl normalises host, path and escapes, while
// the link formats need the text exactly as it was written.
namespace UriText {

// The raw, still-escaped parts of an absolute URI.
struct Components {
    QString Scheme;
    QString Host;  // without user info and port
    QString Path;  // from the first "/" after the authority up to "?" or "#"
    QString Query; // after the first "?" up to "#", without that "?"
};

// Splits text that starts with a scheme ("letter *(letter / digit / + / - / .) :"); white
// space around the text is ignored. Empty when the text is not an absolute URI.
std::optional<Components> SplitAbsolute(QStringView text);

enum class Plus { Keep, AsSpace };

// Decodes %HH escapes as UTF-8. Escapes that do not form valid UTF-8, and a "%" that does
// not start an escape, stay as written so nothing is lost. Never returns a null text.
QString PercentDecode(QStringView text, Plus plus = Plus::Keep);

// UTF-8 bytes; ASCII letters, digits and - _ . ! * ( ) as they are, everything else
// (the space too) as a lower-case %hh escape.
QString UrlEncode(const QString& text);

// The form-style query reader: "+" is a space, names match regardless of letter case, and
// repeated names join their values with a comma. Null when the name is absent.
QString FormQueryValue(QStringView query, QStringView name);

} // namespace UriText
