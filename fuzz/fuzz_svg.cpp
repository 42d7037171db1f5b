// Any text through the SVG sanitiser and the shape-to-path converter. What the sanitiser lets
// through must be well-formed, nest no deeper than its limit, change no more when sanitised
// again, and name nothing outside the text (ReadsOutside), so that the renderer opens nothing
// but the text itself.
#include "utils/SvgParser.h"
#include "utils/SvgSanitizer.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QStringView LocalName(QStringView qualifiedName) {
    return qualifiedName.sliced(qualifiedName.lastIndexOf(u':') + 1);
}

bool IsNamed(QStringView qualifiedName, QStringView localName) {
    return LocalName(qualifiedName).compare(localName, Qt::CaseInsensitive) == 0;
}

// How Qt's renderer takes a picture link, as watched: a file name unless it begins with "data";
// then it decodes what follows the last "base64," and draws it with whichever image reader
// recognises the bytes, the SVG one included, which would follow the links inside.
bool RendererReadsOutside(QStringView link) {
    if (!link.startsWith(u"data"))
        return true;
    const QStringView marker = u"base64,";
    const qsizetype data = link.lastIndexOf(marker);
    if (data < 0)
        return false;
    QByteArray bytes = QByteArray::fromBase64(link.sliced(data + marker.size()).toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return !format.isEmpty() &&
           std::none_of(std::begin(SvgSanitizer::RasterTypes), std::end(SvgSanitizer::RasterTypes),
                        [&](const char* raster) { return format == raster; });
}

// Whether a link names anything but the text: on a picture what the renderer reads, on any
// element anything but a fragment or a picture in a data: URL.
bool LinkReadsOutside(QStringView element, QStringView link) {
    const bool picture = IsNamed(element, u"image") || IsNamed(element, u"feImage");
    if (picture && RendererReadsOutside(link))
        return true;
    return !SvgSanitizer::IsRasterDataUrl(link) && (picture || !link.trimmed().startsWith(u'#'));
}

bool AttributeReadsOutside(QStringView element, const QXmlStreamAttribute& attribute) {
    const QStringView name = attribute.qualifiedName();
    if ((IsNamed(name, u"href") || IsNamed(name, u"src")) &&
        LinkReadsOutside(element, attribute.value()))
        return true;
    return name.compare(u"xml:base", Qt::CaseInsensitive) == 0 ||
           SvgSanitizer::CssNamesOutside(attribute.value());
}

// Whether sanitised text could make a renderer read anything outside it: a processing
// instruction (xml-stylesheet names a file), a DOCTYPE with declarations, an entity, a link or
// xml:base, CSS in a style element's text or an attribute naming something outside; or text
// that is not well-formed or nests too deeply.
bool ReadsOutside(const QString& safe) {
    QXmlStreamReader reader(safe);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    // The text of each open style element so far.
    std::vector<QString> styles;
    std::vector<bool> isStyle;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView element = reader.qualifiedName();
            if (++depth > SvgSanitizer::MaxDepth)
                return true;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (std::any_of(attributes.cbegin(), attributes.cend(),
                            [&](const QXmlStreamAttribute& a) {
                                return AttributeReadsOutside(element, a);
                            }))
                return true;
            isStyle.push_back(IsNamed(element, u"style"));
            if (isStyle.back())
                styles.emplace_back();
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (isStyle.back()) {
                if (SvgSanitizer::CssNamesOutside(styles.back()))
                    return true;
                styles.pop_back();
            }
            isStyle.pop_back();
            break;
        case QXmlStreamReader::Characters:
            for (QString& style : styles)
                style += reader.text();
            break;
        case QXmlStreamReader::DTD:
            if (reader.text().contains(u'[') || !reader.entityDeclarations().isEmpty())
                return true;
            break;
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            return true;
        default:
            break;
        }
    }
    return reader.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const std::optional<QString> safe = SvgSanitizer::Sanitize(text)) {
        if (ReadsOutside(*safe))
            std::abort();
        const std::optional<QString> again = SvgSanitizer::Sanitize(*safe);
        if (!again || *again != *safe)
            std::abort();
    }

    SvgParser::ParseSvgContent(text);
    SvgParser::CleanColor(text);
    if (const std::optional<SvgParser::Matrix> matrix = SvgParser::ParseTransform(text))
        SvgParser::ApplyTransformToPath(text, *matrix);
    SvgParser::ApplyTransformToPath(text, SvgParser::Matrix{2, 0.5, -0.5, 2, 10, -3});
    return 0;
}
