#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <variant>

// SVG files from outside: the test an icon file must pass, and a converter that reduces an SVG
// document to one path-data string and its dominant fill colour (the form an icon takes as path
// data plus colour, which SvgImageHelper::WrapPathDataAsSvg turns back into a document). Nothing
// in the program calls the converter yet. Thread-safe; nothing here throws.
class SvgParser {
public:
    static inline const QString SvgNs = QStringLiteral("http://www.w3.org/2000/svg");
    // The shapes the converter turns into path data, in this order.
    static inline const QStringList ShapeTags = {
        QStringLiteral("path"),    QStringLiteral("rect"),    QStringLiteral("circle"),
        QStringLiteral("ellipse"), QStringLiteral("polygon"), QStringLiteral("polyline"),
        QStringLiteral("line")};
    // The largest icon file taken: an icon is stored and drawn on every start.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // The affine map x' = A·x + C·y + E, y' = B·x + D·y + F (SVG's matrix(a, b, c, d, e, f)).
    struct Matrix {
        double A = 1;
        double B = 0;
        double C = 0;
        double D = 1;
        double E = 0;
        double F = 0;

        static Matrix Identity() { return {}; }
        bool IsIdentity() const;
        // this · other: `other` applies first.
        Matrix Multiply(const Matrix& other) const;
        QPointF Apply(double x, double y) const;
    };

    // What a conversion gives; a null text is none.
    struct Result {
        QString PathData;
        QString Color;
    };

    // Whether the file is one the program takes as an SVG icon: a regular file of at most
    // MaxFileBytes whose text (UTF-8 unless a byte-order mark says otherwise) holds "<svg" in any
    // letter case. False when it cannot be read.
    static bool IsValidSvg(const QString& path);
    // Why LoadIconFile refuses a file.
    enum class IconRefusal {
        NotSvg,   // no "<svg" in its text, unreadable, or no regular file
        TooLarge, // a regular file above MaxFileBytes
        Unsafe,   // the sanitiser refuses the text (not well-formed, declarations) or empties it
    };
    // The text of an icon file that passes IsValidSvg, made safe by SvgSanitizer; otherwise why
    // it is refused.
    static std::variant<QString, IconRefusal> LoadIconFile(const QString& path);

    // The file's text converted; (none, none) when it cannot be read as IsValidSvg reads.
    static Result ParseSvgFile(const QString& filePath);
    // Every shape as path data with its transforms applied, joined by spaces, and the most
    // frequent fill (upper-cased, cleaned). Text that is not well-formed XML, declares entities,
    // nests elements deeper than SvgSanitizer::MaxDepth or has an unreadable transform goes to
    // ParseSvgWithRegex instead. Linear in the length of the text.
    static Result ParseSvgContent(const QString& svgContent);
    // The product of the transform functions, the leftmost outermost; nothing when an argument
    // is no number.
    static std::optional<Matrix> ParseTransform(const QString& text);
    // The path data with every coordinate mapped: absolute ones fully, relative ones by the
    // linear part; H and V become L points. The current point is followed, so absolute H and V
    // keep the other coordinate and a leading "m" moves to an absolute point.
    static QString ApplyTransformToPath(const QString& pathData, const Matrix& matrix);
    static QPointF ApplyDelta(double dx, double dy, const Matrix& matrix);
    // The fallback: the d values of the path elements and the first fill value, found by text
    // patterns.
    static Result ParseSvgWithRegex(const QString& svgContent);
    // A colour as "#RRGGBB" where it can be: rgb()/rgba() (any case, channels clamped to
    // 0..255), six bare hex digits, "#rgb"; none for blank, "none", "transparent" and url(…);
    // anything else trimmed as it is.
    static QString CleanColor(const QString& text);

    // A number in the invariant form (blanks around, a sign, a decimal point, an exponent);
    // 0 when absent or unreadable.
    static double D(QStringView text);
    // The shortest text that reads back as the same number, "." as the decimal point, the
    // exponent form ("1E-05", "1E+15") below 0.0001 and from 10^15.
    static QString S(double value);
};
