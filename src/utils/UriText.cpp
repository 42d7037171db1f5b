/*
 * Splits absolute URIs into parts and converts between plain and percent-encoded text.
 * SplitAbsolute cuts the text from the outside in and leaves all parts encoded; FormQueryValue
 * takes a query apart and decodes the pieces through PercentDecode. Decoding gathers neighbouring
 * escapes into bytes and turns them into characters where they form valid UTF-8, so malformed
 * input stays visible as written instead of failing. All functions are stateless.
 */
#include "utils/UriText.h"

#include <QByteArray>
#include <QStringList>

namespace UriText {

namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsSchemeChar(QChar c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

int HexValue(QChar c) {
    if (IsAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The byte of the escape "%HH" at i, or -1 when there is none.
int EscapeAt(QStringView text, qsizetype i) {
    // An escape cut off by the end of the text, such as "%4", is none. A whole one combines two
    // digits: "%41" gives 4 * 16 + 1 = 65.
    if (i + 2 >= text.size() || text[i] != u'%')
        return -1;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool IsContinuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return b >= low && b <= high;
}

// Length of the well-formed UTF-8 sequence at bytes[i] (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none.
qsizetype Utf8SequenceLength(const QByteArray& bytes, qsizetype i) {
    // bytes[i] must exist. The cast is needed because char may be signed, which would make lead
    // bytes negative; each later byte is read after `left` shows it is there.
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[i + k]); };
    const qsizetype left = bytes.size() - i;
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, so the range begins at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && IsContinuation(at(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // encode a surrogate.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return left >= 3 && IsContinuation(at(1), low, high) && IsContinuation(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && IsContinuation(at(1), low, high) && IsContinuation(at(2)) &&
                       IsContinuation(at(3))
                   ? 4
                   : 0;
    }
    return 0;
}

// Appends the bytes of a run of escapes; escaped is the run as written, three characters
// per byte, so a byte that is not part of valid UTF-8 keeps its escape.
void AppendEscapedRun(QString& out, const QByteArray& bytes, QStringView escaped) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            // For "%C3%A9%FF" the first two bytes give "é"; at i = 2 the slice from 6 puts "%FF"
            // back. Moving on by one byte lets a valid sequence right after a bad byte still
            // decode.
            out += escaped.mid(i * 3, 3);
            ++i;
        } else {
            out += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        }
    }
}

} // namespace

std::optional<Components> SplitAbsolute(QStringView text) {
    text = text.trimmed();
    const qsizetype colon = text.indexOf(u':');
    // Covers a missing colon and an empty scheme, and keeps text[0] from being read on empty text.
    if (colon <= 0 || !IsAsciiLetter(text[0]))
        return std::nullopt;
    for (const QChar c : text.left(colon)) {
        if (!IsSchemeChar(c))
            return std::nullopt;
    }

    Components parts;
    parts.Scheme = text.left(colon).toString();
    QStringView rest = text.mid(colon + 1);
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0)
        rest = rest.left(hash);
    if (const qsizetype question = rest.indexOf(u'?'); question >= 0) {
        parts.Query = rest.mid(question + 1).toString();
        rest = rest.left(question);
    }
    if (rest.startsWith(u"//")) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(u'/');
        QStringView authority = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? QStringView() : rest.mid(slash);
        // Without an "@" lastIndexOf gives -1, and mid(0) keeps the whole authority.
        authority = authority.mid(authority.lastIndexOf(u'@') + 1);
        // A bracketed IPv6 host holds colons itself, so it ends at the bracket: "[::1]:8080" gives
        // 5 and "[::1]". With no port (-1) or no closing bracket (0) the whole authority is taken.
        const qsizetype hostEnd =
            authority.startsWith(u'[') ? authority.indexOf(u']') + 1 : authority.indexOf(u':');
        parts.Host = (hostEnd <= 0 ? authority : authority.left(hostEnd)).toString();
    }
    parts.Path = rest.toString();
    return parts;
}

QString PercentDecode(QStringView text, Plus plus) {
    QString out = QStringLiteral("");
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (EscapeAt(text, i) < 0) {
            const QChar c = text[i++];
            // Only a literal "+" becomes a space; "%2B" is decoded in the run below and stays a
            // plus sign.
            out += plus == Plus::AsSpace && c == u'+' ? QChar(u' ') : c;
            continue;
        }
        const qsizetype start = i;
        QByteArray bytes;
        // The whole run is collected before decoding because one character may span several
        // escapes. Decoded text is not scanned again, so "%2541" gives "%41".
        for (int byte = EscapeAt(text, i); byte >= 0; byte = EscapeAt(text, i)) {
            bytes += static_cast<char>(byte);
            i += 3;
        }
        AppendEscapedRun(out, bytes, text.mid(start, i - start));
    }
    return out;
}

QString UrlEncode(const QString& text) {
    static constexpr char Hex[] = "0123456789abcdef";
    QString out = QStringLiteral("");
    // Works on UTF-8 bytes: "é" becomes "%c3%a9". A space becomes "%20", not "+".
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        const QChar ch = QChar::fromLatin1(c);
        if (byte < 0x80 &&
            (IsAsciiLetter(ch) || IsAsciiDigit(ch) || QStringView(u"-_.!*()").contains(ch))) {
            out += ch;
        } else {
            out += u'%';
            out += QChar::fromLatin1(Hex[byte >> 4]);
            out += QChar::fromLatin1(Hex[byte & 0xF]);
        }
    }
    return out;
}

QString FormQueryValue(QStringView query, QStringView name) {
    QStringList values;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of its name or
    // value.
    for (const QStringView piece : query.split(u'&')) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0)
            continue; // a piece without "=" is a value without a name
        const QString key = PercentDecode(piece.left(equals), Plus::AsSpace);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values << PercentDecode(piece.mid(equals + 1), Plus::AsSpace);
    }
    // Repeated names are joined in order: "a=1&A=2" asked for "a" gives "1,2". A null string means
    // that no piece carries the name.
    return values.isEmpty() ? QString() : values.join(u',');
}

} // namespace UriText
