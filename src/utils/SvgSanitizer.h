#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Makes SVG text from outside (an uploaded icon, a stored one) safe to hand to Qt's SVG renderer,
// which reads local files named by a style-sheet instruction and by picture links, and draws an
// SVG picture inside a data: URL without asking anyone. Thread-safe; never throws.
namespace SvgSanitizer {

// The deepest nesting of elements taken. Icons nest a few levels; the shape-to-path converter
// keeps the same limit.
constexpr int MaxDepth = 256;

// The picture types a data: URL may carry, as its media type names them and as Qt's image
// reader names the format it finds in the bytes. Never SVG: that would be drawn unsanitised.
inline constexpr const char* RasterTypes[] = {"png", "jpeg", "gif", "webp", "bmp"};

// The largest picture a data: URL may hold, in pixels (2048 by 2048). A small file can unpack
// to a picture that takes seconds and gigabytes to draw; icons are drawn at most 1024 wide.
constexpr qint64 MaxPicturePixels = 2048 * 2048;

// The text written out again without anything that could make the renderer read more than the
// text itself:
// - processing instructions go (the xml-stylesheet one names a file the renderer opens), and so
//   does the XML declaration (the text is decoded already, a declared encoding would be wrong);
// - a link (an href or src attribute in any namespace, any letter case) must stay in the text:
//   a "#id" fragment, or a data: URL as IsRasterDataUrl takes it. On <image> and <feImage> only
//   that data: URL stays, since the renderer takes any other picture link for a file name.
//   <image>, <use> and <feImage> with another link go with their content; on other elements
//   the attribute goes;
// - xml:base attributes go, and every attribute whose value names something outside by
//   CssNamesOutside;
// - a <style> element is written with its text in one piece (comments and elements inside it
//   dropped), or goes whole when CssNamesOutside holds for that text.
// Comments and a DOCTYPE without declarations stay. Nothing for text that is not well-formed
// XML, that declares anything in a DOCTYPE (entities above all) or refers to an entity, that
// nests elements deeper than MaxDepth, or whose root element goes.
std::optional<QString> Sanitize(const QString& svg);

// Whether the link is exactly "data:image/<type>;base64,<data>" with a type of RasterTypes,
// data of the base64 alphabet and white space only, and bytes in which Qt's image reader finds
// a picture of RasterTypes (the renderer picks the decoder by the bytes, not by the type) of at
// most MaxPicturePixels.
bool IsRasterDataUrl(QStringView link);

// Whether CSS text (a style sheet, a style attribute, any presentation attribute) names
// something outside the text: an @import, a backslash (an escape could spell either), or a
// url(), src(), image() or image-set() call whose argument, after white space and an opening
// quote, does not begin with "#". Letters in any case.
bool CssNamesOutside(QStringView css);

} // namespace SvgSanitizer
