#pragma once

#include <QString>

#include <optional>

// Makes SVG text from outside (an uploaded icon, a stored one) safe to hand to Qt's SVG renderer,
// which reads local files named by the links of some elements. Thread-safe; never throws.
namespace SvgSanitizer {

// The text written out again without what could make the renderer read anything but the text
// itself: <image>, <use> and <feImage> elements whose link is neither a local "#id" nor a "data:"
// URI are dropped with their content, and the XML declaration goes (the text is decoded already,
// so a declared encoding would be wrong). Comments, processing instructions and a DOCTYPE
// without declarations stay. Nothing for text that is not well-formed XML or that declares
// anything in a DOCTYPE (entities above all), or refers to an entity.
std::optional<QString> Sanitize(const QString& svg);

} // namespace SvgSanitizer
