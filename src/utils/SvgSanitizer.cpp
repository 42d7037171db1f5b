/*
 * Copies SVG text token by token from a QXmlStreamReader to a QXmlStreamWriter and leaves out what
 * would point the renderer outside the text. Sanitize drives the loop: a start tag is skipped with
 * its content, handed to WriteStyle, or written by WriteStartElement, which filters the attributes
 * through KeepsAttribute. Links are judged by LeavesText and IsRasterDataUrl, CSS by
 * CssNamesOutside. These tests see values the reader has already decoded, so a character spelt as
 * a character reference is judged as the character itself.
 */
#include "utils/SvgSanitizer.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>

namespace {

// Sanitize turns namespace processing off, so the prefix is still part of the name and any prefix
// may be bound to any namespace. Cutting at the last colon makes "xlink:href" and "x:href" both
// "href".
QStringView LocalName(QStringView qualifiedName) {
    const qsizetype colon = qualifiedName.lastIndexOf(u':');
    return colon < 0 ? qualifiedName : qualifiedName.sliced(colon + 1);
}

bool IsNamed(QStringView qualifiedName, QStringView localName) {
    return LocalName(qualifiedName).compare(localName, Qt::CaseInsensitive) == 0;
}

// The elements drawn from what their link names.
bool IsPicture(QStringView element) {
    return IsNamed(element, u"image") || IsNamed(element, u"feImage");
}

bool IsLinkingElement(QStringView element) {
    return IsPicture(element) || IsNamed(element, u"use");
}

bool IsLink(QStringView attribute) {
    return IsNamed(attribute, u"href") || IsNamed(attribute, u"src");
}

bool IsRasterType(QStringView type) {
    return std::any_of(std::begin(SvgSanitizer::RasterTypes), std::end(SvgSanitizer::RasterTypes),
                       [&](const char* raster) { return type == QLatin1String(raster); });
}

// QByteArray::fromBase64 by default skips characters outside its alphabet instead of failing, so
// this test is what refuses them.
bool IsBase64OrSpace(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           QStringView(u"+/= \t\r\n").contains(c);
}

// Picture elements get no exception for "#id"; other elements do, with white space before the "#"
// allowed. An empty link does not begin with "#", so it counts as leaving the text.
bool LeavesText(QStringView element, QStringView link) {
    if (SvgSanitizer::IsRasterDataUrl(link))
        return false;
    return IsPicture(element) || !link.trimmed().startsWith(u'#');
}

// An <image>, <use> or <feImage> whose link leaves the text.
bool LinksOutside(const QXmlStreamReader& reader) {
    const QStringView element = reader.qualifiedName();
    if (!IsLinkingElement(element))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    return std::any_of(attributes.cbegin(), attributes.cend(), [&](const QXmlStreamAttribute& a) {
        return IsLink(a.qualifiedName()) && LeavesText(element, a.value());
    });
}

// The link test matters for elements that LinksOutside passes over, such as <a>: they stay and
// lose just the attribute. The CSS test runs on every other value, whatever the attribute's name.
bool KeepsAttribute(QStringView element, const QXmlStreamAttribute& attribute) {
    const QStringView name = attribute.qualifiedName();
    if (IsLink(name) && LeavesText(element, attribute.value()))
        return false;
    return name.compare(u"xml:base", Qt::CaseInsensitive) != 0 &&
           !SvgSanitizer::CssNamesOutside(attribute.value());
}

void WriteStartElement(QXmlStreamWriter& writer, const QString& element,
                       const QXmlStreamAttributes& attributes) {
    writer.writeStartElement(element);
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (KeepsAttribute(element, attribute))
            writer.writeAttribute(attribute.qualifiedName().toString(),
                                  attribute.value().toString());
    }
}

// Reads the style element through its end tag; whether it was written. Its text is what the
// renderer parses as CSS.
bool WriteStyle(QXmlStreamReader& reader, QXmlStreamWriter& writer) {
    const QString element = reader.qualifiedName().toString();
    const QXmlStreamAttributes attributes = reader.attributes();
    // The text is joined first and tested after, because a comment or child element in the middle
    // of "@import" would hide it from a test of the separate pieces. The name and attributes are
    // copied beforehand since this call moves the reader to the end tag.
    const QString css = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    if (SvgSanitizer::CssNamesOutside(css))
        return false;
    WriteStartElement(writer, element, attributes);
    if (!css.isEmpty())
        writer.writeCharacters(css);
    writer.writeEndElement();
    return true;
}

// A DOCTYPE that only names the document type; declarations (an internal subset) are refused.
bool IsPlainDoctype(const QXmlStreamReader& reader) {
    return reader.entityDeclarations().isEmpty() && reader.notationDeclarations().isEmpty() &&
           !reader.text().contains(u'[');
}

// The argument of a CSS call opened just before `at`: white space and one quote skipped.
QStringView CallArgument(QStringView css, qsizetype at) {
    // `at` may equal the length of the text: for "url(" at the very end the argument is empty,
    // which the caller counts as naming something outside.
    QStringView rest = css.sliced(at);
    while (!rest.isEmpty() && rest.front().isSpace())
        rest = rest.sliced(1);
    if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\''))
        rest = rest.sliced(1);
    return rest;
}

} // namespace

bool SvgSanitizer::IsRasterDataUrl(QStringView link) {
    const QStringView prefix = u"data:image/";
    const QStringView marker = u";base64,";
    const qsizetype data = link.indexOf(marker);
    // The order guards the slice: its length cannot be negative once the prefix matches, as the
    // prefix holds no ";". In "data:image/png;base64,AAAA" the prefix is 11 characters and the
    // marker starts at 14, so the type is the 3 characters "png".
    if (!link.startsWith(prefix) || data < 0 ||
        !IsRasterType(link.sliced(prefix.size(), data - prefix.size())))
        return false;
    const QStringView base64 = link.sliced(data + marker.size());
    if (!std::all_of(base64.cbegin(), base64.cend(), IsBase64OrSpace))
        return false;
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the header is read: the format as the renderer's reader finds it, and the size.
    QImageReader reader(&buffer);
    // An unrecognised picture has an empty format, which matches no raster type.
    if (!IsRasterType(QString::fromLatin1(reader.format())))
        return false;
    // The product is taken in 64 bits because 65536 by 65536 would overflow an int. 2048 by 2048
    // still passes, 2049 by 2048 does not.
    const QSize size = reader.size();
    return size.isValid() && qint64{size.width()} * size.height() <= MaxPicturePixels;
}

bool SvgSanitizer::CssNamesOutside(QStringView css) {
    // Most values (path data above all) hold none of the characters that could start one.
    if (std::none_of(css.cbegin(), css.cend(),
                     [](QChar c) { return c == u'(' || c == u'@' || c == u'\\'; }))
        return false;
    // The searches below compare plain letters and resolve no CSS escapes, so a backslash anywhere
    // is enough to refuse the text.
    if (css.contains(u'\\') || css.contains(u"@import", Qt::CaseInsensitive))
        return true;
    constexpr std::array<QStringView, 4> calls = {u"url(", u"src(", u"image(", u"image-set("};
    for (const QStringView call : calls) {
        for (qsizetype at = css.indexOf(call, 0, Qt::CaseInsensitive); at >= 0;
             at = css.indexOf(call, at + 1, Qt::CaseInsensitive)) {
            // "url(#a)" leaves "#a)" and passes; "url( 'x.svg')" leaves "x.svg')" and is refused.
            // Every occurrence is checked, so a harmless first call does not cover a later one.
            if (!CallArgument(css, at + call.size()).startsWith(u'#'))
                return true;
        }
    }
    return false;
}

std::optional<QString> SvgSanitizer::Sanitize(const QString& svg) {
    QXmlStreamReader reader(svg);
    // Names and namespace declarations are written back as they were spelt.
    reader.setNamespaceProcessing(false);
    QString out;
    QXmlStreamWriter writer(&out);
    // The elements open in the output; those read through their end at once are not counted.
    int depth = 0;
    // Whether the root element was written: without it, what is left is no document.
    bool written = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Tested before the element is looked at, so a start tag inside 256 open elements ends
            // the call even if the element would have been dropped.
            if (depth == MaxDepth)
                return std::nullopt;
            if (LinksOutside(reader)) {
                // Reads through the matching end tag, so the loop gets no EndElement for this
                // element and depth stays in step with the writer. WriteStyle consumes its end tag
                // in the same way.
                reader.skipCurrentElement();
            } else if (IsNamed(reader.qualifiedName(), u"style")) {
                // The call stands left of the "||" because it must run even when written is
                // already true; short-circuiting would leave the style element unread.
                written = WriteStyle(reader, writer) || written;
            } else {
                written = true;
                ++depth;
                WriteStartElement(writer, reader.qualifiedName().toString(), reader.attributes());
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
            if (!IsPlainDoctype(reader))
                return std::nullopt;
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            // Predefined entities such as "&amp;" and character references arrive as Characters;
            // this token is a name the reader could not resolve.
            return std::nullopt;
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        }
    }
    // The loop also ends at the first XML error, with the output written so far in `out`; that
    // partial text is discarded here.
    if (reader.hasError() || !written)
        return std::nullopt;
    return out;
}
