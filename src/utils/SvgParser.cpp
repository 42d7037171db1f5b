/*
 * Reduces SVG text to one string of path data and one colour, and separately loads an icon file as
 * a sanitised whole document. For the reduction, the text becomes a flat element tree, class fills
 * are read from its style sheets, and a walk over the tree turns each shape into path data with
 * its accumulated transform applied while gathering colour votes. Any standard exception on that
 * route drops the partial result and starts again with regular expressions over the raw text.
 * Nothing is kept between calls except compiled patterns, so results depend on the input alone.
 */
#include "utils/SvgParser.h"

#include "utils/SafeFile.h"
#include "utils/SvgSanitizer.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

// ---- Reading files ----------------------------------------------------------------------------

std::optional<QString> ReadText(const QString& path) {
    // A file over the size limit and one that cannot be read both come back as nothing here;
    // LoadIconFile tells them apart afterwards.
    const std::optional<QByteArray> bytes =
        SafeFile::ReadRegularFile(path, SvgParser::MaxFileBytes);
    if (!bytes)
        return std::nullopt;
    // A byte order mark at the start picks the encoding, so a UTF-16 file with one is decoded as
    // such; without a mark the bytes are taken as UTF-8.
    QStringDecoder decoder(
        QStringConverter::encodingForData(*bytes).value_or(QStringConverter::Utf8));
    // Bytes that are no UTF-8 read as replacement characters, as a text reader takes them.
    return QString(decoder.decode(*bytes));
}

// A substring test, not a parse: it says nothing about whether the text is well-formed, and a tag
// inside an XML comment counts too.
bool HasSvgTag(const QString& text) {
    return text.contains(u"<svg", Qt::CaseInsensitive);
}

// ---- Numbers ------------------------------------------------------------------------------------

bool IsAsciiDigit(QChar c) {
    // QChar::isDigit would also accept digits of other scripts, which toLatin1 in ParseNumber
    // could not carry over to from_chars.
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A number in the invariant form, or nothing.
std::optional<double> ParseNumber(QStringView text) {
    // The grammar is checked by hand before from_chars runs, because from_chars alone would also
    // take "inf" and "nan" and would stop quietly at trailing text. "+5", ".5", "5." and "1e3"
    // pass; "", "." and "12px" do not.
    text = text.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && IsAsciiDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so either side may be missing but
    // not both.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype exponentStart = i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            ++i;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused whole
        // rather than read as 1.
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // Only ASCII is left; from_chars takes no leading "+".
    QByteArray ascii = text.toLatin1();
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), value);
    // A value outside the range of a double, such as "1e999", is reported as an error by
    // from_chars and gives nothing, so callers never receive an infinity.
    if (error != std::errc() || end != ascii.cend() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The end of the number "-?[\d.]+(?:e[+-]?\d+)?" (with the exponent only when asked) that starts
// at `at`, or `at` when none does.
qsizetype NumberEnd(QStringView text, qsizetype at, bool exponent) {
    // Finds where a number stops without judging its value; ParseNumber does that later. A "-" is
    // accepted at the start only, so in "10-5" the first number ends before the "-" and the next
    // call yields "-5".
    qsizetype i = at;
    if (i < text.size() && text[i] == u'-')
        ++i;
    const qsizetype body = i;
    while (i < text.size() && (IsAsciiDigit(text[i]) || text[i] == u'.'))
        ++i;
    // A lone "-" is no number. Returning the start position tells the caller to step over the
    // character itself.
    if (i == body)
        return at;
    // The exponent is taken only if digits follow. Otherwise the number ends before the "e", which
    // is left for the caller to read as something else.
    if (exponent && i < text.size() && text[i] == u'e') {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype digits = j;
        while (j < text.size() && IsAsciiDigit(text[j]))
            ++j;
        if (j > digits)
            i = j;
    }
    return i;
}

// Every number in the text, left to right.
std::vector<QStringView> Numbers(QStringView text, bool exponent) {
    // The views point into the caller's text, which must outlive the returned list.
    std::vector<QStringView> numbers;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = NumberEnd(text, i, exponent);
        // Commas, spaces and other characters are skipped one at a time, which also guarantees
        // that the loop moves on.
        if (end == i) {
            ++i;
            continue;
        }
        numbers.push_back(text.sliced(i, end - i));
        i = end;
    }
    return numbers;
}

// ---- A small document tree ----------------------------------------------------------------------

struct Element {
    QString LocalName;
    QString QualifiedName;
    QString NamespaceUri;
    QXmlStreamAttributes Attributes;
    // The text inside, gathered only for style elements.
    QString Text;
    // Positions in the Document rather than pointers, since the vector moves its elements as it
    // grows during parsing.
    std::vector<std::size_t> Children;
};

// Elements in document order; the first is the root. Kept flat so that deep nesting costs no
// stack, neither to build nor to free.
using Document = std::vector<Element>;

// Thrown when the tree route has to be given up; ParseSvgContent catches it and falls back to
// ParseSvgWithRegex.
struct XmlRouteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keeps the chain of open elements as a stack of positions, so each new element can be attached to
// its parent, the last one open. Throws XmlRouteFailed instead of returning a partial tree.
Document ParseXml(const QString& text) {
    QXmlStreamReader reader(text);
    Document document;
    std::vector<std::size_t> open;
    // The open style elements, innermost last: each gathers the text inside it, so text costs
    // nothing outside style sheets.
    std::vector<std::size_t> openStyles;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Checked before the element is added, so exactly MaxDepth levels are allowed and one
            // more fails.
            if (open.size() == static_cast<std::size_t>(SvgSanitizer::MaxDepth))
                throw XmlRouteFailed("nested too deeply");
            // The position is taken before push_back, as the new element will land there. The
            // parent is updated first too, and no reference into the vector is held while it may
            // reallocate.
            const std::size_t index = document.size();
            if (!open.empty())
                document[open.back()].Children.push_back(index);
            document.push_back({reader.name().toString(),
                                reader.qualifiedName().toString(),
                                reader.namespaceUri().toString(),
                                reader.attributes(),
                                {},
                                {}});
            open.push_back(index);
            if (document[index].LocalName == u"style")
                openStyles.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The style stack must be compared before the element is popped from the open stack;
            // afterwards its position would no longer be at hand.
            if (!openStyles.empty() && openStyles.back() == open.back())
                openStyles.pop_back();
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // CDATA sections arrive as Characters as well, so style sheets wrapped in one are
            // gathered like plain text.
            for (const std::size_t index : openStyles)
                document[index].Text += reader.text();
            break;
        case QXmlStreamReader::DTD:
            // A plain DOCTYPE with public and system identifiers passes. One with an internal
            // subset, recognised by its "[", is refused even if it declares no entity.
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(u'['))
                throw XmlRouteFailed("declarations");
            break;
        case QXmlStreamReader::EntityReference:
            // The reader reports a reference as a token of its own when it could not resolve it;
            // going on would silently lose part of the text.
            throw XmlRouteFailed("entity");
        default:
            break;
        }
    }
    // A parse error ends the loop just as the normal end does, so it has to be looked for here. A
    // tree that passes has at least a root, which CollectShapes and ParseSvgContent rely on.
    if (reader.hasError() || document.empty())
        throw XmlRouteFailed("not well-formed");
    return document;
}

// An attribute without namespace.
std::optional<QString> Attribute(const Element& element, QStringView name) {
    // Prefixed attributes are passed over, so "x:fill" is not mistaken for "fill". An attribute
    // that is present but empty gives an empty text, distinct from nothing.
    for (const QXmlStreamAttribute& attribute : element.Attributes) {
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name)
            return attribute.value().toString();
    }
    return std::nullopt;
}

// A number attribute: absent or empty gives 0; a unit or "%" at its end is dropped.
double A(const Element& element, QStringView name) {
    const std::optional<QString> value = Attribute(element, name);
    if (!value || value->isEmpty())
        return 0;
    QStringView number(*value);
    // ParseNumber refuses trailing letters, so they are cut first: "1.5em" loses "m", then "e",
    // and reads as 1.5. What still does not read gives 0.
    while (!number.isEmpty() && (IsAsciiLetter(number.back()) || number.back() == u'%'))
        number.chop(1);
    return SvgParser::D(number);
}

// ---- Styles and colours
// ---------------------------------------------------------------------------

using ClassFills = QHash<QString, QString>;

// Class names are compared without regard to case.
ClassFills ParseCssStyles(const Document& document) {
    // Maps a lower-cased class name to the fill its rule sets: ".St0{fill:#FF0000}" stores
    // "#FF0000" under "st0". Rules without a fill leave no entry.
    ClassFills fills;
    static const QRegularExpression rule(QStringLiteral(R"(\.([a-zA-Z0-9_-]+)\s*\{([^}]+)\})"));
    static const QRegularExpression fill(QStringLiteral(R"(fill:\s*([^;}\s]+))"));
    std::vector<const Element*> styles;
    for (const Element& element : document) {
        if (element.LocalName == u"style" && element.NamespaceUri == SvgParser::SvgNs)
            styles.push_back(&element);
    }
    // Without a style element in the SVG namespace, as in a document that declares no namespace,
    // elements written plainly as "style" are used instead.
    if (styles.empty()) {
        for (const Element& element : document) {
            if (element.QualifiedName == u"style")
                styles.push_back(&element);
        }
    }
    for (const Element* style : styles) {
        for (const QRegularExpressionMatch& match : rule.globalMatch(style->Text)) {
            const QRegularExpressionMatch value = fill.match(match.capturedView(2));
            // insert replaces an earlier entry, so the last rule with a fill wins for a class. The
            // value ends at white space, which leaves "red" from "red !important".
            if (value.hasMatch())
                fills.insert(match.captured(1).toLower(), value.captured(1).trimmed());
        }
    }
    return fills;
}

// Looks at the element's own fill attribute, then its style attribute, then its classes, and stops
// at the first answer. "none" in either of the first two does not end the search. Parents are not
// consulted.
std::optional<QString> ResolveColor(const Element& element, const ClassFills& classFills) {
    if (const auto fill = Attribute(element, u"fill"); fill && !fill->isEmpty() && *fill != u"none")
        return fill;
    if (const auto style = Attribute(element, u"style")) {
        // The value runs up to ";", spaces included, so "rgb(1, 2, 3)" stays whole.
        static const QRegularExpression styleFill(QStringLiteral(R"(fill:\s*([^;]+))"));
        const QRegularExpressionMatch match = styleFill.match(*style);
        if (match.hasMatch()) {
            const QString value = match.captured(1).trimmed();
            if (value != u"none")
                return value;
        }
    }
    if (const auto classes = Attribute(element, u"class")) {
        // Classes are tried in the order the attribute lists them, lower-cased to match the keys
        // of ParseCssStyles. An entry may itself be "none"; CollectShapes filters that out.
        for (const QString& name : classes->split(u' ', Qt::SkipEmptyParts)) {
            const auto found = classFills.constFind(name.toLower());
            if (found != classFills.cend())
                return *found;
        }
    }
    return std::nullopt;
}

// ---- Shapes -------------------------------------------------------------------------------------

QString RectToPath(const Element& element) {
    const double x = A(element, u"x");
    const double y = A(element, u"y");
    const double width = A(element, u"width");
    const double height = A(element, u"height");
    // A rectangle without area, or lacking one of its sides, draws nothing and adds no segment.
    if (width <= 0 || height <= 0)
        return {};
    double rx = A(element, u"rx");
    double ry = A(element, u"ry");
    const auto s = &SvgParser::S;
    // Square corners: a 10 by 5 rectangle at 1,2 becomes "M1,2h10v5h-10Z", with the close drawing
    // the last side.
    if (rx <= 0 && ry <= 0)
        return u'M' + s(x) + u',' + s(y) + u'h' + s(width) + u'v' + s(height) + u'h' + s(-width) +
               u'Z';
    // A single given radius serves for both directions, as SVG defines it.
    if (rx <= 0)
        rx = ry;
    if (ry <= 0)
        ry = rx;
    // Radii stop at half the side, which keeps the straight parts from going negative: with width
    // 10 and rx 8, rx becomes 5 and the top edge has length 0.
    rx = std::min(rx, width / 2);
    ry = std::min(ry, height / 2);
    const double w = width - 2 * rx;
    const double h = height - 2 * ry;
    const auto arc = [&](double dx, double dy) {
        return u'a' + s(rx) + u',' + s(ry) + QStringLiteral(" 0 0 1 ") + s(dx) + u',' + s(dy);
    };
    // Starts after the top left corner and goes clockwise. Straight parts and arcs are relative,
    // and their offsets add up to zero, so the outline ends where it began.
    return u'M' + s(x + rx) + u',' + s(y) + u'h' + s(w) + arc(rx, ry) + u'v' + s(h) + arc(-rx, ry) +
           u'h' + s(-w) + arc(-rx, -ry) + u'v' + s(-h) + arc(rx, -ry) + u'Z';
}

// Two half arcs from the left end of the horizontal diameter.
QString EllipseToPath(double cx, double cy, double rx, double ry) {
    // Two arcs are needed because an arc whose end equals its start draws nothing. A circle of
    // radius 5 at 10,10 gives "M5,10a5,5 0 1 0 10,0a5,5 0 1 0 -10,0Z".
    const auto s = &SvgParser::S;
    const QString radii = u'a' + s(rx) + u',' + s(ry) + QStringLiteral(" 0 1 0 ");
    return u'M' + s(cx - rx) + u',' + s(cy) + radii + s(2 * rx) + QStringLiteral(",0") + radii +
           s(-2 * rx) + QStringLiteral(",0Z");
}

QString CircleToPath(const Element& element) {
    const double r = A(element, u"r");
    if (r <= 0)
        return {};
    return EllipseToPath(A(element, u"cx"), A(element, u"cy"), r, r);
}

QString EllipseToPath(const Element& element) {
    const double rx = A(element, u"rx");
    const double ry = A(element, u"ry");
    if (rx <= 0 || ry <= 0)
        return {};
    return EllipseToPath(A(element, u"cx"), A(element, u"cy"), rx, ry);
}

// The numbers are written as the attribute spells them.
QString PolygonToPath(const Element& element, bool close) {
    const QString points = Attribute(element, u"points").value_or(QString());
    const std::vector<QStringView> numbers = Numbers(points, false);
    // Fewer than two whole points make no line.
    if (numbers.size() < 4)
        return {};
    QString path;
    // An odd number at the end has no partner and is dropped. "0,0 10,0 10,5" gives
    // "M0,0L10,0L10,5", plus "Z" for a polygon.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        path += (i == 0 ? u'M' : u'L') + numbers[i].toString() + u',' + numbers[i + 1].toString();
    if (close)
        path += u'Z';
    return path;
}

QString LineToPath(const Element& element) {
    const auto s = &SvgParser::S;
    return u'M' + s(A(element, u"x1")) + u',' + s(A(element, u"y1")) + u'L' + s(A(element, u"x2")) +
           u',' + s(A(element, u"y2"));
}

QString ConvertToPathData(const Element& element) {
    // Names are compared in lower case, as in the ShapeTags test of CollectShapes. A path keeps
    // its data as written; a name without a branch here gives an empty text and so no segment.
    const QString name = element.LocalName.toLower();
    if (name == u"path")
        return Attribute(element, u"d").value_or(QString());
    if (name == u"rect")
        return RectToPath(element);
    if (name == u"circle")
        return CircleToPath(element);
    if (name == u"ellipse")
        return EllipseToPath(element);
    if (name == u"polygon")
        return PolygonToPath(element, true);
    if (name == u"polyline")
        return PolygonToPath(element, false);
    if (name == u"line")
        return LineToPath(element);
    return {};
}

// Walks the tree in document order without recursion; each element's own transform applies
// before its parents'.
void CollectShapes(const Document& document, QStringList& segments, QStringList& colorVotes,
                   const ClassFills& classFills) {
    // The stack holds each waiting element with the combined transform of its parents, starting
    // from the root.
    std::vector<std::pair<std::size_t, SvgParser::Matrix>> pending{
        {0, SvgParser::Matrix::Identity()}};
    while (!pending.empty()) {
        // A copy, not a reference: pop_back destroys the entry on the next line.
        const auto [index, parentTransform] = pending.back();
        pending.pop_back();
        const Element& element = document[index];
        const std::optional<SvgParser::Matrix> local =
            SvgParser::ParseTransform(Attribute(element, u"transform").value_or(QString()));
        // One unreadable number in a transform gives up the whole tree route, since drawing the
        // shape in the wrong place would be worse than the fallback's plain paths.
        if (!local)
            throw XmlRouteFailed("transform");
        const SvgParser::Matrix matrix = parentTransform.Multiply(*local);
        if (SvgParser::ShapeTags.contains(element.LocalName.toLower())) {
            const QString path = ConvertToPathData(element);
            // An untransformed path skips the rewrite and so keeps its exact spelling.
            if (!path.isEmpty())
                segments.append(
                    matrix.IsIdentity() ? path : SvgParser::ApplyTransformToPath(path, matrix));
            // The colour counts even when the shape gave no path.
            const std::optional<QString> color = ResolveColor(element, classFills);
            if (color && !color->isEmpty() && *color != u"none" && *color != u"transparent")
                colorVotes.append(*color);
        }
        // Pushed last to first, so the first child is popped next. Document order matters twice:
        // for the joined segments and for ties between colours.
        for (auto child = element.Children.crbegin(); child != element.Children.crend(); ++child)
            pending.emplace_back(*child, matrix);
    }
}

// The most frequent colour, upper-cased; the first seen among equals.
QString DominantColor(const QStringList& votes) {
    // A hash has no stable order, so a separate list remembers when each colour first came up.
    // "#f00", "#0F0", "#F00" count as two votes against one and give "#F00".
    QHash<QString, int> counts;
    QStringList order;
    for (const QString& vote : votes) {
        const QString key = vote.toUpper();
        if (counts[key]++ == 0)
            order.append(key);
    }
    QString best;
    int bestCount = 0;
    for (const QString& key : order) {
        // The strict comparison keeps the earlier colour when counts are equal.
        if (counts.value(key) > bestCount) {
            best = key;
            bestCount = counts.value(key);
        }
    }
    return best;
}

// ---- Path data ----------------------------------------------------------------------------------

struct Token {
    // A view into the tokenised text, which must stay alive and unchanged while the tokens are in
    // use.
    QStringView Text;
    bool IsLetter;
};

// The letters and numbers ("[A-Za-z]|-?[\d.]+(?:e[+-]?\d+)?") of path data; the rest separates.
std::vector<Token> Tokenize(QStringView path) {
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < path.size();) {
        // Letters are tested first, yet an exponent's "e" is not mistaken for a command: NumberEnd
        // has already consumed it with the digits before it. "M1,2h-3" yields M, 1, 2, h, -3.
        if (IsAsciiLetter(path[i])) {
            tokens.push_back({path.sliced(i, 1), true});
            ++i;
            continue;
        }
        const qsizetype end = NumberEnd(path, i, true);
        if (end == i) {
            ++i;
            continue;
        }
        tokens.push_back({path.sliced(i, end - i), false});
        i = end;
    }
    return tokens;
}

// How many numbers form one group of an upper-case command. The default covers H and V, and also Z
// and unknown letters; it must not be 0, because ApplyTransformToPath advances by this amount.
int NumbersTaken(char16_t command) {
    switch (command) {
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'C':
        return 6;
    case u'S':
    case u'Q':
        return 4;
    case u'A':
        return 7;
    default:
        return 1;
    }
}

} // namespace

bool SvgParser::Matrix::IsIdentity() const {
    // Exact comparison on purpose of exactness: a matrix off by rounding, such as a rotation by
    // 360 degrees, counts as a real transform.
    return A == 1 && B == 0 && C == 0 && D == 1 && E == 0 && F == 0;
}

SvgParser::Matrix SvgParser::Matrix::Multiply(const Matrix& o) const {
    // The argument acts first, this matrix second. A translation by 10,0 multiplied by a scale of
    // 2 has A = 2 and E = 10, so the point 3,0 goes to 16,0.
    return {A * o.A + C * o.B, B * o.A + D * o.B,     A * o.C + C * o.D,
            B * o.C + D * o.D, A * o.E + C * o.F + E, B * o.E + D * o.F + F};
}

QPointF SvgParser::Matrix::Apply(double x, double y) const {
    return {A * x + C * y + E, B * x + D * y + F};
}

bool SvgParser::IsValidSvg(const QString& path) {
    const std::optional<QString> text = ReadText(path);
    return text && HasSvgTag(*text);
}

std::variant<QString, SvgParser::IconRefusal> SvgParser::LoadIconFile(const QString& path) {
    const std::optional<QString> text = ReadText(path);
    if (!text) {
        // Only a refused file is looked at again: a large one is told from an unreadable one.
        const QFileInfo file(path);
        // Being too large is claimed only for an existing regular file; a missing path or a folder
        // counts as not being an SVG.
        return file.isFile() && file.size() > MaxFileBytes ? IconRefusal::TooLarge
                                                           : IconRefusal::NotSvg;
    }
    if (!HasSvgTag(*text))
        return IconRefusal::NotSvg;
    std::optional<QString> safe = SvgSanitizer::Sanitize(*text);
    // A text the sanitiser leaves blank is refused like one it rejects, so a returned icon text is
    // never blank.
    if (!safe || safe->trimmed().isEmpty())
        return IconRefusal::Unsafe;
    return *std::move(safe);
}

SvgParser::Result SvgParser::ParseSvgFile(const QString& filePath) {
    const std::optional<QString> text = ReadText(filePath);
    // An unreadable file gives the same empty result as a document without shapes or colour.
    return text ? ParseSvgContent(*text) : Result{};
}

SvgParser::Result SvgParser::ParseSvgContent(const QString& svgContent) {
    try {
        const Document document = ParseXml(svgContent);
        const ClassFills classFills = ParseCssStyles(document);
        QStringList segments;
        QStringList colorVotes;
        CollectShapes(document, segments, colorVotes, classFills);
        // The root's own fill is a last resort, used when no shape cast a vote.
        const QString color = colorVotes.isEmpty()
                                  ? Attribute(document.front(), u"fill").value_or(QString())
                                  : DominantColor(colorVotes);
        return {segments.isEmpty() ? QString() : segments.join(u' '), CleanColor(color)};
    } catch (const std::exception&) {
        // Segments and votes gathered before the failure are gone, so nothing from the two routes
        // is mixed.
        return ParseSvgWithRegex(svgContent);
    }
}

std::optional<SvgParser::Matrix> SvgParser::ParseTransform(const QString& text) {
    // Starts as the identity, which is also the answer for blank text. Nothing is returned only
    // for a number that cannot be read; an unknown function, or one with too few arguments, leaves
    // the matrix unchanged.
    Matrix result;
    if (text.trimmed().isEmpty())
        return result;
    static const QRegularExpression function(QStringLiteral(R"((\w+)\s*\(([^)]+)\))"));
    for (const QRegularExpressionMatch& match : function.globalMatch(text)) {
        const QString name = match.captured(1).toLower();
        std::vector<double> args;
        for (const QStringView number : Numbers(match.capturedView(2), true)) {
            const std::optional<double> value = ParseNumber(number);
            if (!value)
                return std::nullopt;
            args.push_back(*value);
        }
        const auto arg = [&](std::size_t i, double missing) {
            return i < args.size() ? args[i] : missing;
        };
        Matrix local;
        if (name == u"translate") {
            local.E = arg(0, 0);
            local.F = arg(1, 0);
        } else if (name == u"scale") {
            local.A = arg(0, 1);
            // A single factor scales both axes: scale(2) sets A and D to 2.
            local.D = arg(1, local.A);
        } else if (name == u"rotate" && !args.empty()) {
            const double r = args[0] * std::numbers::pi / 180;
            const double cos = std::cos(r);
            const double sin = std::sin(r);
            local = {cos, sin, -sin, cos, 0, 0};
            if (args.size() >= 3) {
                // Rotation about a point is rotation about the origin plus the shift that holds
                // the point still. For rotate(90,10,0), E is 10 and F is -10, so 10,0 maps onto
                // itself.
                local.E = args[1] - cos * args[1] + sin * args[2];
                local.F = args[2] - sin * args[1] - cos * args[2];
            }
        } else if (name == u"matrix" && args.size() >= 6) {
            local = {args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == u"skewx" && !args.empty()) {
            local.C = std::tan(args[0] * std::numbers::pi / 180);
        } else if (name == u"skewy" && !args.empty()) {
            local.B = std::tan(args[0] * std::numbers::pi / 180);
        }
        // Multiplying on the right makes the last function in the list the first to act on a
        // point, as SVG nests them.
        result = result.Multiply(local);
    }
    return result;
}

// Offsets take the linear part without E and F; adding the translation to every relative step
// would shift the path again and again.
QPointF SvgParser::ApplyDelta(double dx, double dy, const Matrix& matrix) {
    return {matrix.A * dx + matrix.C * dy, matrix.B * dx + matrix.D * dy};
}

// Rewrites the path group by group, keeping each command's letter and its relative or absolute
// form, except that H and V become lines and an opening "m" becomes "M". Positions are tracked
// untransformed, because later commands refer to the original coordinates.
QString SvgParser::ApplyTransformToPath(const QString& pathData, const Matrix& matrix) {
    const std::vector<Token> tokens = Tokenize(pathData);
    QString out;
    const auto point = [&](const QPointF& p) { out += S(p.x()) + u',' + S(p.y()) + u' '; };
    QChar command = u'M';
    // Pairs and numbers read since the command letter.
    int groupsSinceLetter = 0;
    // The current point and the start of the subpath, in the path's own coordinates.
    QPointF current;
    QPointF subpathStart;
    bool hasCurrentPoint = false;
    // After a leading "m" written as "M", its further pairs need an "l" before them.
    bool owesRelativeLine = false;
    for (std::size_t i = 0; i < tokens.size();) {
        const Token& token = tokens[i];
        if (token.IsLetter) {
            command = token.Text.front();
            // Written at once, before its numbers are seen. The cases for an opening "m" and for H
            // and V therefore replace it at the end of the output.
            out += command;
            groupsSinceLetter = 0;
            owesRelativeLine = false;
            // Closing returns to the start of the subpath, and what follows without a new moveto
            // counts from there.
            if (command.toUpper() == u'Z')
                current = subpathStart;
            ++i;
            continue;
        }
        const char16_t kind = command.toUpper().unicode();
        const bool relative = command.isLower();
        const auto taken = static_cast<std::size_t>(NumbersTaken(kind));
        // Numbers that cannot fill a group at the end of the path are dropped, which also keeps
        // the reads at i + k inside the token list.
        if (QStringView(u"MLTCSQA").contains(QChar(kind)) && tokens.size() - i < taken) {
            ++i;
            continue;
        }
        const auto number = [&](std::size_t k) {
            return tokens[i + k].IsLetter ? 0.0 : D(tokens[i + k].Text);
        };
        // Where a pair of this command lies, in the path's coordinates, and where it is drawn.
        const auto target = [&](double x, double y) {
            return relative ? current + QPointF(x, y) : QPointF(x, y);
        };
        const auto mapped = [&](double x, double y) {
            return relative ? ApplyDelta(x, y, matrix) : matrix.Apply(x, y);
        };
        switch (kind) {
        case u'M':
        case u'L':
        case u'T':
            // Under translate(10,0), "m1 2 3 4" becomes "M11,2 l3,4": the first pair is mapped as
            // a point, the second as an offset.
            if (kind == u'M' && relative && !hasCurrentPoint) {
                // A path's opening moveto is absolute even when written "m"; the pairs after
                // it stay relative lines.
                out.back() = u'M';
                point(matrix.Apply(number(0), number(1)));
                owesRelativeLine = true;
            } else {
                if (owesRelativeLine)
                    out += u'l';
                owesRelativeLine = false;
                point(mapped(number(0), number(1)));
            }
            current = target(number(0), number(1));
            // Further pairs after a moveto are lines, so they must not move the start that Z
            // returns to.
            if (kind == u'M' && groupsSinceLetter == 0)
                subpathStart = current;
            hasCurrentPoint = true;
            break;
        case u'H':
        case u'V': {
            const double n = number(0);
            // A horizontal or vertical line may be slanted after the transform, so it needs both
            // coordinates; the one not written comes from the current point.
            const QPointF end = kind == u'H' ? QPointF(relative ? current.x() + n : n, current.y())
                                             : QPointF(current.x(), relative ? current.y() + n : n);
            // Removes the H or V just written or, for a repeated number, the space after the
            // previous point. With scale(2), "M0 0H5 6" gives "M0,0 L10,0L12,0".
            out.chop(1);
            out += relative ? u'l' : u'L';
            point(relative ? ApplyDelta(end.x() - current.x(), end.y() - current.y(), matrix)
                           : matrix.Apply(end.x(), end.y()));
            current = end;
            hasCurrentPoint = true;
            break;
        }
        case u'C':
        case u'S':
        case u'Q':
            // All pairs of a group, control points included, are measured from the same current
            // point, so it moves only after the loop, to the last pair.
            for (std::size_t k = 0; k < taken; k += 2)
                point(mapped(number(k), number(k + 1)));
            current = target(number(taken - 2), number(taken - 1));
            hasCurrentPoint = true;
            break;
        case u'A':
            out += S(number(0) * std::abs(matrix.A)) + u',' + S(number(1) * std::abs(matrix.D)) +
                   u' ' + S(number(2)) + u' ' + tokens[i + 3].Text.toString() + u' ' +
                   tokens[i + 4].Text.toString() + u' ';
            // Of an arc's seven numbers, only the last two are a position.
            point(mapped(number(5), number(6)));
            current = target(number(5), number(6));
            hasCurrentPoint = true;
            break;
        case u'Z':
            // A number after a close is dropped.
            out += u' ';
            break;
        default:
            // Numbers after a letter without a case of its own are copied one by one,
            // untransformed.
            out += token.Text;
            out += u' ';
            break;
        }
        ++groupsSinceLetter;
        i += taken;
    }
    return out.trimmed();
}

SvgParser::Result SvgParser::ParseSvgWithRegex(const QString& svgContent) {
    // The white space before "d" keeps an attribute such as "id" from being taken for path data.
    // Shapes other than paths, and transforms, play no part on this route.
    static const QRegularExpression path(QStringLiteral(R"re(<path[^>]*\sd="([^"]+)")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fill(QStringLiteral(R"re(fill="([^"]+)")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList segments;
    for (const QRegularExpressionMatch& match : path.globalMatch(svgContent))
        segments.append(match.captured(1));
    // The first non-empty fill anywhere in the text decides; there is no vote here.
    const QRegularExpressionMatch color = fill.match(svgContent);
    const QString value = color.hasMatch() ? color.captured(1) : QString();
    return {segments.isEmpty() ? QString() : segments.join(u' '),
            CleanColor(value == u"none" ? QString() : value)};
}

QString SvgParser::CleanColor(const QString& text) {
    if (text.trimmed().isEmpty() || text == u"none" || text == u"transparent")
        return {};
    const QString color = text.trimmed();
    // A reference to a gradient or pattern is not a single colour and counts as none.
    if (color.startsWith(u"url(", Qt::CaseInsensitive))
        return {};
    if (color.size() >= 3 && color.startsWith(u"rgb", Qt::CaseInsensitive)) {
        // Any alpha value is ignored, and "rgba(300,0,16,0.5)" gives "#FF0010" after clamping.
        // Forms that do not match, such as percentages, fall through and are returned as text.
        static const QRegularExpression rgb(QStringLiteral(R"(rgba?\((\d+),\s*(\d+),\s*(\d+))"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = rgb.match(color);
        if (match.hasMatch()) {
            QString hex = QStringLiteral("#");
            for (int channel = 1; channel <= 3; ++channel) {
                bool read = false;
                const qulonglong channelValue = match.capturedView(channel).toULongLong(&read);
                // Only digits were matched: what does not read is past 255 too.
                const auto value =
                    static_cast<int>(read ? std::min<qulonglong>(channelValue, 255) : 255);
                hex += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
            }
            return hex;
        }
    }
    static const QRegularExpression bareHex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // Six hex digits without "#" are accepted: "ff8800" becomes "#FF8800".
    if (bareHex.match(color).hasMatch())
        return u'#' + color.toUpper();
    static const QRegularExpression shortHex(QStringLiteral("^#[0-9A-Fa-f]{3}$"));
    if (shortHex.match(color).hasMatch()) {
        QString doubled = QStringLiteral("#");
        // Each digit is doubled, so "#f80" becomes "#FF8800".
        for (const QChar digit : QStringView(color).sliced(1))
            doubled += QString(2, digit.toUpper());
        return doubled;
    }
    // Colour names and full hex values keep the case they came with; those from the vote are
    // already upper-cased.
    return color;
}

double SvgParser::D(QStringView text) {
    // Unreadable input counts as 0, so callers that must notice a failure use ParseNumber, as
    // ParseTransform does.
    return ParseNumber(text).value_or(0);
}

QString SvgParser::S(double value) {
    // Zero, NaN and the infinities are dealt with first; the last two have no "e" in their
    // to_chars form, and the split below depends on finding one.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0") : QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // The shortest digits that read back as the value, as d.ddde±x.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                       std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    // Without the point, the digits and the exponent fully describe the value: 12.5 is "1.25e+01",
    // hence "125" and 1.
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(e + 1);
    // from_chars accepts a leading "-" but not a "+", so the plus sign is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    std::string text = value < 0 ? "-" : "";
    // Exponents from -4 to 14 are written plainly. Outside that range the exponent has a sign and
    // at least two digits: 0.00001 gives "1E-05".
    if (exponent < -4 || exponent >= 15) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        const std::string magnitude = std::to_string(std::abs(exponent));
        text += exponent < 0 ? "E-" : "E+";
        text += (magnitude.size() < 2 ? "0" : "") + magnitude;
    } else if (exponent < 0) {
        // Zeros fill the gap after the point: 0.05 has the digit "5" and exponent -2, so one zero
        // goes in between.
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
        // A whole number is padded to its size: 1200 has digits "12" and exponent 3, so two zeros
        // follow.
        text += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // The point goes after exponent + 1 digits: "125" with exponent 1 gives "12.5".
        const auto point = static_cast<std::size_t>(exponent) + 1;
        text += digits.substr(0, point) + '.' + digits.substr(point);
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
