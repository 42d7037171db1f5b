#include "utils/SvgSanitizer.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QStringView LocalName(QStringView qualifiedName) {
    const qsizetype colon = qualifiedName.lastIndexOf(u':');
    return colon < 0 ? qualifiedName : qualifiedName.sliced(colon + 1);
}

// The elements whose link the renderer follows.
bool IsLinkingElement(QStringView localName) {
    return localName.compare(u"image", Qt::CaseInsensitive) == 0 ||
           localName.compare(u"use", Qt::CaseInsensitive) == 0 ||
           localName.compare(u"feImage", Qt::CaseInsensitive) == 0;
}

bool IsInTextLink(QStringView link) {
    const QStringView trimmed = link.trimmed();
    return trimmed.startsWith(u'#') || trimmed.startsWith(u"data:", Qt::CaseInsensitive);
}

// An <image>, <use> or <feImage> with a link (href in any namespace, as SVG 1.1 and 2 write it)
// to anything outside the text.
bool LinksOutside(const QXmlStreamReader& reader) {
    if (!IsLinkingElement(LocalName(reader.qualifiedName())))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (LocalName(attribute.qualifiedName()).compare(u"href", Qt::CaseInsensitive) == 0 &&
            !IsInTextLink(attribute.value()))
            return true;
    }
    return false;
}

// A DOCTYPE that only names the document type; declarations (an internal subset) are refused.
bool IsPlainDoctype(const QXmlStreamReader& reader) {
    return reader.entityDeclarations().isEmpty() && reader.notationDeclarations().isEmpty() &&
           !reader.text().contains(u'[');
}

} // namespace

std::optional<QString> SvgSanitizer::Sanitize(const QString& svg) {
    QXmlStreamReader reader(svg);
    // Names and namespace declarations are written back as they were spelt.
    reader.setNamespaceProcessing(false);
    QString out;
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (LinksOutside(reader)) {
                reader.skipCurrentElement();
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                writer.writeAttribute(attribute.qualifiedName().toString(),
                                      attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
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
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD:
            if (!IsPlainDoctype(reader))
                return std::nullopt;
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}
