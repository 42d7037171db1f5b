/*
 * Exact expected texts pin down how SVG markup and icon files become one path string and one
 * colour, and when a file is refused as an icon. Qt Test calls a function ending in _data first,
 * then the function of the same name once for each row it added. The early cases check numbers,
 * transforms, path rewriting and colours directly, while others send whole documents through the
 * XML route or the text-search fallback. The last ones use real files in a temporary folder that
 * lives as long as the test object. Spacing, letter case and separators are part of the expected
 * texts, so a change of output format alone fails here.
 */
#include "utils/SvgParser.h"
#include "utils/SvgSanitizer.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <variant>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The attributes follow the closing quote of the namespace directly, so rootAttributes must begin
// with a space. Both arguments go into one arg call, which fills the places in a single pass: a
// percent sign in the body, as in height="50%", is not taken for a place.
QString Svg(const QString& body, const QString& rootAttributes = QString()) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"%1>%2</svg>")
        .arg(rootAttributes, body);
}

// QCOMPARE counts a null and an empty QString as equal. Turning null into a visible word keeps "no
// result" apart from an empty text, and a failure message then shows which one came back.
QString Shown(const QString& text) {
    return text.isNull() ? QStringLiteral("(none)") : text;
}

// What LoadIconFile makes of the file: "svg" or the reason it gives for refusing it.
QString Loaded(const QString& path) {
    const auto loaded = SvgParser::LoadIconFile(path);
    // The text has to be ruled out first, because std::get below throws when the variant holds it
    // instead of a refusal.
    if (std::holds_alternative<QString>(loaded))
        return QStringLiteral("svg");
    switch (std::get<SvgParser::IconRefusal>(loaded)) {
    case SvgParser::IconRefusal::NotSvg:
        return QStringLiteral("not svg");
    case SvgParser::IconRefusal::TooLarge:
        return QStringLiteral("too large");
    case SvgParser::IconRefusal::Unsafe:
        return QStringLiteral("unsafe");
    }
    // Reached for a value outside the three cases. No row expects this text, so a new kind of
    // refusal shows up as a failed comparison.
    return QStringLiteral("(unknown reason)");
}

} // namespace

// The icon-file test and the converter of SVG documents to one path and one colour.
class SvgParserTest : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // A failed write only warns: QVERIFY returns without a value and so does not fit a function
    // that returns a path. The checks on the returned path are then left to fail. The file is
    // closed, and its buffer flushed, before the caller uses the path. The folder is shared by the
    // tests, so names must not clash with the ones expected to be missing.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = _dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qWarning("Cannot write the test file");
        return path;
    }

private slots:
    void numbersAreReadInvariantly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "1.5" << 1.5;
        QTest::newRow("blanks") << " \t2 " << 2.0;
        QTest::newRow("signs") << "-3" << -3.0;
        QTest::newRow("plus") << "+4" << 4.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("upper exponent") << "2.5E-1" << 0.25;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        // A comma is neither a decimal sign nor the end of the number: "1,5" gives 0, not 1.5 or
        // 1. Text that is not a number as a whole counts as 0.
        QTest::newRow("comma") << "1,5" << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("null") << QString() << 0.0;
        QTest::newRow("bare exponent") << "e5" << 0.0;
        // A value too large for a double also becomes 0, so no infinity gets into later
        // coordinates.
        QTest::newRow("infinity") << "1e999" << 0.0;
    }
    void numbersAreReadInvariantly() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // Doubles are compared with a relative tolerance, which shrinks to nothing at 0. The rows
        // that expect 0 therefore pass for zero alone.
        QCOMPARE(SvgParser::D(text), value);
    }

    void numbersAreWrittenShortestAndInvariant_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "-0";
        QTest::newRow("integer") << 100.0 << "100";
        QTest::newRow("fraction") << -1234.5 << "-1234.5";
        // The sum is not the double nearest to 0.3, so all 17 digits are needed for the text to
        // read back as the same value.
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("smallest fixed") << 0.0001 << "0.0001";
        // Fixed notation ends below 0.0001 and, as the rows further down show, at 1e15. Beyond
        // these the exponent has a capital E, a sign and at least two digits. 0.0001 stays as it
        // is, while 0.00001 becomes 1E-05.
        QTest::newRow("small") << 0.00001 << "1E-05";
        QTest::newRow("small with digits") << -2.5e-7 << "-2.5E-07";
        QTest::newRow("largest fixed") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("large with digits") << 1.25e21 << "1.25E+21";
        QTest::newRow("three exponent digits") << 1e100 << "1E+100";
    }
    void numbersAreWrittenShortestAndInvariant() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SvgParser::S(value), text);
    }

    // Each transform applied to one point; the leftmost function applies last.
    void transforms_data() {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("mapped");
        QTest::newRow("none") << "" << QPointF(1, 2) << QPointF(1, 2);
        QTest::newRow("translate x only") << "translate(10)" << QPointF(1, 2) << QPointF(11, 2);
        QTest::newRow("translate") << "translate(10, -5)" << QPointF(1, 2) << QPointF(11, -3);
        QTest::newRow("scale") << "scale(2)" << QPointF(1, 2) << QPointF(2, 4);
        QTest::newRow("scale x and y") << "scale(2 3)" << QPointF(1, 2) << QPointF(2, 6);
        // The point lies 5 to the right of the centre (5,5). A quarter turn takes the offset (5,0)
        // to (0,5), which gives (5,10): positive angles turn from the x axis towards the y axis.
        QTest::newRow("rotate about a point")
            << "rotate(90 5 5)" << QPointF(10, 5) << QPointF(5, 10);
        QTest::newRow("rotate") << "rotate(180)" << QPointF(1, 2) << QPointF(-1, -2);
        QTest::newRow("matrix") << "matrix(1 0 0 1 3 4)" << QPointF(1, 2) << QPointF(4, 6);
        // A matrix with fewer than six numbers is passed over and the point stays put, just as
        // with an unknown function name. Neither makes the whole transform fail.
        QTest::newRow("short matrix") << "matrix(2 0 0)" << QPointF(1, 2) << QPointF(1, 2);
        QTest::newRow("skewX") << "skewX(45)" << QPointF(0, 1) << QPointF(1, 1);
        // The capitals check that function names are matched in any case.
        QTest::newRow("skewY") << "SKEWY(45)" << QPointF(1, 0) << QPointF(1, 1);
        QTest::newRow("unknown") << "wobble(3)" << QPointF(1, 2) << QPointF(1, 2);
        // Scaling comes first: (1,1) becomes (2,2), then moves to (12,22). The opposite order
        // would give (22,42).
        QTest::newRow("order") << "translate(10,20) scale(2)" << QPointF(1, 1) << QPointF(12, 22);
        QTest::newRow("exponent") << "translate(1e1)" << QPointF(0, 0) << QPointF(10, 0);
    }
    void transforms() {
        QFETCH(QString, transform);
        QFETCH(QPointF, point);
        QFETCH(QPointF, mapped);
        const std::optional<SvgParser::Matrix> matrix = SvgParser::ParseTransform(transform);
        // A failed check leaves the function here, so the empty optional is never dereferenced
        // below.
        QVERIFY(matrix);
        const QPointF result = matrix->Apply(point.x(), point.y());
        // Rotation and skew go through sines, cosines and tangents, whose rounding leaves tiny
        // errors. A fixed tolerance also works where the expected coordinate is 0, unlike a
        // relative one.
        QVERIFY2(std::abs(result.x() - mapped.x()) < 1e-9 &&
                     std::abs(result.y() - mapped.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(result.x()).arg(result.y())));
    }

    // A malformed number inside a known function fails the whole transform, although D alone would
    // read it as 0. The empty result matters to callers: it sends a document to the fallback
    // instead of drawing a shape in the wrong place.
    void unreadableTransformArgumentFails() {
        QVERIFY(!SvgParser::ParseTransform("translate(1.2.3)"));
        QVERIFY(!SvgParser::ParseTransform("scale(.)"));
    }

    void shapes_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("pathData");
        QTest::newRow("path") << "<path d=\"M0 0L1 1\"/>"
                              << "M0 0L1 1";
        QTest::newRow("path without d") << "<path/>" << QString();
        QTest::newRow("rect") << "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
                              << "M1,2h3v4h-3Z";
        // Units are cut off, not converted: 10px counts as 10 and 50% as 50, whatever the size of
        // the drawing.
        QTest::newRow("rect with units") << "<rect width=\"10px\" height=\"50%\"/>"
                                         << "M0,0h10v50h-10Z";
        QTest::newRow("rect without width") << "<rect width=\"0\" height=\"4\"/>" << QString();
        // A missing ry takes the value of rx. The straight edges are what the corners leave over:
        // 10 - 2*2 = 6 across and 6 - 2*2 = 2 down.
        QTest::newRow("rounded rect, ry from rx")
            << "<rect width=\"10\" height=\"6\" rx=\"2\"/>"
            << "M2,0h6a2,2 0 0 1 2,2v2a2,2 0 0 1 -2,2h-6a2,2 0 0 1 -2,-2v-2a2,2 0 0 1 2,-2Z";
        // ry is taken from rx before rx is limited. Here ry becomes 3 and fits, as half the height
        // is 5, while rx is cut to half the width, 2. That leaves 4 - 2*2 = 0 across and 10 - 2*3
        // = 4 down.
        QTest::newRow("rounded rect, radius past half the width")
            << "<rect width=\"4\" height=\"10\" rx=\"3\"/>"
            << "M2,0h0a2,3 0 0 1 2,3v4a2,3 0 0 1 -2,3h-0a2,3 0 0 1 -2,-3v-4a2,3 0 0 1 2,-3Z";
        // A circle is two half arcs, since one arc cannot end where it starts. It begins at the
        // leftmost point, 5 - 2 = 3, and goes 4 to the right and 4 back.
        QTest::newRow("circle") << "<circle cx=\"5\" cy=\"5\" r=\"2\"/>"
                                << "M3,5a2,2 0 1 0 4,0a2,2 0 1 0 -4,0Z";
        QTest::newRow("circle without radius") << "<circle cx=\"5\" cy=\"5\"/>" << QString();
        QTest::newRow("ellipse") << "<ellipse cx=\"5\" cy=\"5\" rx=\"3\" ry=\"2\"/>"
                                 << "M2,5a3,2 0 1 0 6,0a3,2 0 1 0 -6,0Z";
        QTest::newRow("flat ellipse") << "<ellipse rx=\"3\" ry=\"0\"/>" << QString();
        QTest::newRow("polygon") << "<polygon points=\"0,0 10,0 10,10\"/>"
                                 << "M0,0L10,0L10,10Z";
        QTest::newRow("polygon of three numbers") << "<polygon points=\"0,0 10\"/>" << QString();
        // Coordinates are copied as text, so 1.50 keeps its trailing zero. The fifth number has no
        // partner and is left out, and the line is not closed with Z as a polygon is.
        QTest::newRow("polyline as written, odd number dropped")
            << "<polyline points=\"1.50,2 -3 4 5\"/>"
            << "M1.50,2L-3,4";
        QTest::newRow("line") << "<line x1=\"1\" y1=\"2\" x2=\"3.5\" y2=\"4\"/>"
                              << "M1,2L3.5,4";
        QTest::newRow("upper-case tag") << "<LINE x2=\"1\"/>"
                                        << "M0,0L1,0";
        QTest::newRow("no shape") << "<text>M0 0</text>" << QString();
    }
    void shapes() {
        QFETCH(QString, element);
        QFETCH(QString, pathData);
        // An element that yields no path must give a null PathData, not an empty one, which is why
        // both sides go through Shown.
        QCOMPARE(Shown(SvgParser::ParseSvgContent(Svg(element)).PathData), Shown(pathData));
    }

    // Transforms of the shape and its groups apply to every point of the path.
    void shapeTransformsCombine() {
        // The rectangle is scaled first and then moved by its group: its corner lands on 10,20 and
        // its sides of 1 become 2. The second path lies outside the group, so it keeps its
        // spelling "M0 0" without a comma, and a space joins the two.
        const SvgParser::Result result = SvgParser::ParseSvgContent(
            Svg("<g transform=\"translate(10,20)\"><rect transform=\"scale(2)\" width=\"1\" "
                "height=\"1\"/><g/></g><path d=\"M0 0\"/>"));
        QCOMPARE(result.PathData, QStringLiteral("M10,20 l2,0 l0,2 l-2,0 Z M0 0"));
    }

    void pathRewriting_data() {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QString>("pathData");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("absolute") << "translate(10,20)"
                                  << "M0,0L5,5"
                                  << "M10,20 L15,25";
        QTest::newRow("relative keeps no translation") << "translate(10,20)"
                                                       << "M1 1l2 3"
                                                       << "M11,21 l2,3";
        // The first pair of a leading m is a position and gets the translation: 1,2 becomes 11,22.
        // The pair after it is still an offset, so it stays 3,4 and needs its own l.
        QTest::newRow("leading m is absolute") << "translate(10,20)"
                                               << "m1 2 3 4"
                                               << "M11,22 l3,4";
        QTest::newRow("leading m alone") << "translate(10,20)"
                                         << "m1 2z"
                                         << "M11,22 z";
        // H gives no y, so the rewriter has to track the current point in the untransformed path.
        // After M1 1 and l2 0 that is (3,1); H0 goes to (0,1), which maps to (10,21). It is
        // written as L because a transform may change both coordinates.
        QTest::newRow("absolute H keeps y") << "translate(10,20)"
                                            << "M1 1l2 0H0"
                                            << "M11,21 l2,0 L10,21";
        QTest::newRow("absolute V keeps x") << "translate(10,20)"
                                            << "M1 7v1V5"
                                            << "M11,27 l0,1 L11,25";
        QTest::newRow("relative h under scale") << "scale(2)"
                                                << "M1 1h3"
                                                << "M2,2 l6,0";
        // Z moves the current point back to the start of the subpath, (1,1), so V4 means (1,4) and
        // maps to (11,24). Staying at the last point, (5,1), would wrongly give 15,24.
        QTest::newRow("H after close starts at the subpath") << "translate(10,20)"
                                                             << "M1 1L5 1Z V4"
                                                             << "M11,21 L15,21 ZL11,24";
        QTest::newRow("curves") << "translate(1,1)"
                                << "M0 0C1 1 2 2 3 3S4 4 5 5q1 1 2 2"
                                << "M1,1 C2,2 3,3 4,4 S5,5 6,6 q1,1 2,2";
        // The radii and the end point are scaled, while the rotation of 30 and the two flags are
        // copied. Treating the seven numbers as plain pairs would damage the flags.
        QTest::newRow("arc under scale") << "scale(2)"
                                         << "M0 0A1 2 30 0 1 4 4"
                                         << "M0,0 A2,4 30 0 1 8,8";
        QTest::newRow("numbers after close dropped") << "translate(10,20)"
                                                     << "M0,0L1 1Z 5 5"
                                                     << "M10,20 L11,21 Z";
        // The lone number goes but its letter stays, so the result ends in a bare L.
        QTest::newRow("short pair dropped") << "translate(10,20)"
                                            << "M0 0L1"
                                            << "M10,20 L";
        QTest::newRow("lower-case exponent") << "translate(1,0)"
                                             << "M1e1 0"
                                             << "M11,0";
        // A capital E does not continue a number here, unlike in D, which reads 2.5E-1 as 0.25. As
        // an exponent it would give 10 + 1 = 11, as in the row above.
        QTest::newRow("upper-case E is a letter") << "translate(1,0)"
                                                  << "M1E1 0"
                                                  << "M2,0 2,0";
    }
    void pathRewriting() {
        QFETCH(QString, transform);
        QFETCH(QString, pathData);
        QFETCH(QString, rewritten);
        const std::optional<SvgParser::Matrix> matrix = SvgParser::ParseTransform(transform);
        QVERIFY(matrix);
        QCOMPARE(SvgParser::ApplyTransformToPath(pathData, *matrix), rewritten);
    }

    void colours_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("blank") << "  " << QString();
        QTest::newRow("none") << "none" << QString();
        QTest::newRow("transparent") << "transparent" << QString();
        QTest::newRow("url") << " url(#g)" << QString();
        QTest::newRow("URL") << "URL(#g)" << QString();
        QTest::newRow("rgb") << "rgb(255, 0, 10)"
                             << "#FF000A";
        // Channels above 255 are limited to it, so 300 becomes FF, and the alpha value is dropped.
        QTest::newRow("RGBA clamped") << "RGBA(300,2,3,0.5)"
                                      << "#FF0203";
        // The digits do not fit a 64-bit integer. The channel must still end at 255 rather than
        // wrap around or count as unreadable.
        QTest::newRow("beyond 64 bits") << "rgb(99999999999999999999999,0,0)"
                                        << "#FF0000";
        QTest::newRow("rgb with percentages") << "rgb(50%,0,0)"
                                              << "rgb(50%,0,0)";
        // Hex digits without a # are accepted and come out in capitals, whereas six digits that
        // already have the # keep their spelling.
        QTest::newRow("bare hex") << "ff8800"
                                  << "#FF8800";
        QTest::newRow("short hex") << " #abc "
                                   << "#AABBCC";
        QTest::newRow("long hex as written") << "#AbCdEf"
                                             << "#AbCdEf";
        QTest::newRow("name") << "red"
                              << "red";
    }
    void colours() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(Shown(SvgParser::CleanColor(text)), Shown(cleaned));
    }

    // The fill counted most often wins, the first seen among equals; fills come from the
    // attribute, then the style, then a class; groups pass nothing on.
    void dominantColour_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("color");
        const QString rect = QStringLiteral("<rect width=\"1\" height=\"1\" %1/>");
        // Votes are counted without regard to case: the two spellings of red make 2 against 1 for
        // blue, although blue comes first.
        QTest::newRow("most frequent")
            << rect.arg("fill=\"#0000ff\"") + rect.arg("fill=\"#ff0000\"") +
                   rect.arg("fill=\"#FF0000\"")
            << "#FF0000";
        QTest::newRow("names upper-cased")
            << rect.arg("fill=\"red\"") + rect.arg("fill=\"Red\"") << "RED";
        QTest::newRow("first among equals")
            << rect.arg("fill=\"#00f\"") + rect.arg("fill=\"#f00\"") << "#0000FF";
        QTest::newRow("rgb fill") << rect.arg("fill=\"rgb(255,0,0)\"") << "#FF0000";
        // A shape of no size adds nothing to the path but its fill counts, so green wins by 2 to 1
        // over the one path that is drawn.
        QTest::newRow("shape without path still votes")
            << "<rect width=\"0\" height=\"1\" fill=\"#00ff00\"/><path d=\"M0 0\" fill=\"#f00\"/>"
               "<circle r=\"0\" fill=\"#00ff00\"/>"
            << "#00FF00";
        QTest::newRow("style") << rect.arg("style=\"stroke:red; fill: #abc ;\"") << "#AABBCC";
        QTest::newRow("none and transparent do not vote")
            << rect.arg("fill=\"none\" style=\"fill:none\"") + rect.arg("fill=\"transparent\"") +
                   rect.arg("fill=\"#123456\"")
            << "#123456";
        // The class x has no rule and b matches .B, so class names are compared in any case and a
        // selector list is split at its commas.
        QTest::newRow("class from the style sheet")
            << R"(<style>.a, .B { fill: #00ff00; stroke: red } .c{fill:#f00}</style>)" +
                   rect.arg("class=\"x b\"")
            << "#00FF00";
        // The group's red is ignored and the rectangle has no fill of its own. With no votes at
        // all, the root's #abc is used.
        QTest::newRow("group fill not inherited, root fill taken")
            << "<g fill=\"#f00\"><rect width=\"1\" height=\"1\"/></g>"
            << "#AABBCC";
    }
    void dominantColour() {
        QFETCH(QString, body);
        QFETCH(QString, color);
        QCOMPARE(Shown(SvgParser::ParseSvgContent(Svg(body, " fill=\"#abc\"")).Color),
                 Shown(color));
    }

    // The colour is reported even when there is no path, so callers cannot take a set Color as
    // proof of a drawable icon.
    void rootFillWithoutShapes() {
        const SvgParser::Result result = SvgParser::ParseSvgContent(Svg("", " fill=\"#abc\""));
        QVERIFY(result.PathData.isNull());
        QCOMPARE(result.Color, QStringLiteral("#AABBCC"));
    }

    // Text the XML route cannot take is searched for path elements and a fill.
    void fallback_data() {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("pathData");
        QTest::addColumn<QString>("color");
        // The search ignores the case of tag and attribute names, joins the paths with a space and
        // still cleans the colour.
        QTest::newRow("not well-formed")
            << "<svg><PATH class=\"a\" D=\"M0 0L1 1\" Fill=\"rgb(255,0,0)\"><path d=\"M2 2\"></svg"
            << "M0 0L1 1 M2 2"
            << "#FF0000";
        QTest::newRow("entity") << "<!DOCTYPE svg [<!ENTITY e \"x\">]><svg><path d=\"M1 1\"/></svg>"
                                << "M1 1" << QString();
        // The path comes back as written, because a transform that cannot be read is not applied
        // at all. A fill of none gives a null colour.
        QTest::newRow("unreadable transform")
            << "<svg transform=\"scale(1.2.3)\"><path d=\"M3 3\" fill=\"none\"/></svg>"
            << "M3 3" << QString();
        QTest::newRow("nothing") << "hello" << QString() << QString();
    }
    void fallback() {
        QFETCH(QString, svg);
        QFETCH(QString, pathData);
        QFETCH(QString, color);
        const SvgParser::Result result = SvgParser::ParseSvgContent(svg);
        QCOMPARE(Shown(result.PathData), Shown(pathData));
        QCOMPARE(Shown(result.Color), Shown(color));
    }

    // Long path data and deep nesting convert without running out of stack.
    void largeInputConverts() {
        QString d = QStringLiteral("M0 0");
        // Each step adds 5 characters to the first 4, so the loop ends at 200004 characters with
        // 40000 line segments. The translation forces the whole path through the rewriter.
        while (d.size() < 200000)
            d += QStringLiteral(" L1 1");
        const SvgParser::Result result = SvgParser::ParseSvgContent(
            Svg(QStringLiteral("<g transform=\"translate(1,1)\"><path d=\"%1\"/></g>").arg(d)));
        QVERIFY(result.PathData.startsWith(QStringLiteral("M1,1 L2,2 L2,2")));
        // The check above sees just the beginning; the equal counts show that no segment was lost
        // further on.
        QCOMPARE(result.PathData.count(u'L'), d.count(u'L'));

        const int depth = 50000;
        const QString nested =
            QString("<g>").repeated(depth) + "<path d=\"M5 5\"/>" + QString("</g>").repeated(depth);
        // There is no transform, so "M5 5" is the answer whichever route takes the text. What
        // counts is that the call returns.
        QCOMPARE(SvgParser::ParseSvgContent(Svg(nested)).PathData, QStringLiteral("M5 5"));
    }

    // The XML route takes elements nested as deep as the sanitiser does; deeper text goes to
    // the fallback, which leaves the transform out.
    void nestingIsLimited_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("pathData");
        // The two spellings tell the routes apart: 5 + 1 = 6 written with a comma comes from the
        // rewriter, and an untouched "M5 5" from the fallback.
        QTest::newRow("at the limit") << SvgSanitizer::MaxDepth << "M6,6";
        QTest::newRow("one deeper") << SvgSanitizer::MaxDepth + 1 << "M5 5";
    }
    void nestingIsLimited() {
        QFETCH(int, depth);
        QFETCH(QString, pathData);
        // The root, a moving group, further groups and the path.
        const int groups = depth - 3;
        const QString nested = "<g transform=\"translate(1,1)\">" +
                               QString("<g>\n").repeated(groups) + "<path d=\"M5 5\"/>" +
                               QString("</g>\n").repeated(groups) + "</g>";
        QCOMPARE(SvgParser::ParseSvgContent(Svg(nested)).PathData, pathData);
    }

    // An icon file is a regular file of at most 1 MiB whose text holds "<svg" in any case and
    // that the sanitiser takes; a refused one says why.
    void iconFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("loaded"); // "svg" or the reason of the refusal
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        QTest::newRow("svg") << "a.svg" << svg << true << "svg";
        // IsValidSvg looks for the tag alone, so it accepts text that LoadIconFile then refuses. A
        // true answer does not mean that the icon will load.
        QTest::newRow("upper case, any content")
            << "b.svg" << QByteArray("x <SVG y") << true << "unsafe";
        QTest::newRow("inside a comment")
            << "c.svg" << QByteArray("<!-- <svg --><a/>") << true << "svg";
        QTest::newRow("no tag") << "d.svg" << QByteArray("<html/>") << false << "not svg";
        QTest::newRow("empty") << "e.svg" << QByteArray() << false << "not svg";
        QByteArray padded = svg;
        // Blanks after the root element are still well-formed XML, so the padding changes the size
        // and nothing else. This file has exactly MaxFileBytes bytes, which is allowed.
        padded.append(SvgParser::MaxFileBytes - svg.size(), ' ');
        QTest::newRow("1 MiB") << "f.svg" << padded << true << "svg";
        QTest::newRow("1 MiB and a byte") << "g.svg" << padded + ' ' << false << "too large";
        // Size is judged before content: with the tag looked for first, this file would be called
        // "not svg".
        QTest::newRow("1 MiB and a byte, no tag")
            << "g2.svg" << QByteArray(SvgParser::MaxFileBytes + 1, ' ') << false << "too large";
        // In UTF-16 a zero byte follows each of these characters, so a search of the raw bytes for
        // "<svg" would find nothing. The row passes only if the text is decoded first.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with BOM")
            << "h.svg" << QByteArray(utf16.encode(QString(svg))) << true << "svg";
        QTest::newRow("entity") << "i.svg" << QByteArray("<!DOCTYPE svg [<!ENTITY a \"b\">]><svg/>")
                                << true << "unsafe";
    }
    void iconFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        QFETCH(QString, loaded);
        const QString path = Write(name, content);
        QCOMPARE(SvgParser::IsValidSvg(path), valid);
        QCOMPARE(Loaded(path), loaded);
    }

    // A missing file, a folder and a pipe (which would block a plain read for ever) are no SVG
    // files, whatever size they report.
    void whatIsNoFileIsNoIcon() {
        QVERIFY(!SvgParser::IsValidSvg(_dir.filePath("missing.svg")));
        QVERIFY(!SvgParser::IsValidSvg(_dir.path()));
        QCOMPARE(Loaded(_dir.filePath("missing.svg")), QStringLiteral("not svg"));
        QCOMPARE(Loaded(_dir.path()), QStringLiteral("not svg"));
        QCOMPARE(SvgParser::ParseSvgFile(_dir.filePath("missing.svg")).PathData, QString());
#ifdef Q_OS_UNIX
        // Nobody opens the pipe for writing, so a blocking open for reading would not return. The
        // kind of file has to be checked before that, or this test stalls instead of failing.
        const QString pipe = _dir.filePath("pipe.svg");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!SvgParser::IsValidSvg(pipe));
        QCOMPARE(Loaded(pipe), QStringLiteral("not svg"));
#endif
    }

    void loadedIconIsSanitised() {
        const QString path = Write("linked.svg", "<?xml version=\"1.0\"?>"
                                                 "<svg><image href=\"/etc/x.png\"/><g/></svg>");
        const auto loaded = SvgParser::LoadIconFile(path);
        QVERIFY(std::holds_alternative<QString>(loaded));
        // The returned text is the sanitised one, not the file's bytes: the XML declaration and
        // the linked picture are gone, while the harmless group stays.
        QCOMPARE(std::get<QString>(loaded), QStringLiteral("<svg><g/></svg>"));
        QCOMPARE(
            SvgParser::ParseSvgFile(Write("p.svg", "<svg><path d=\"M1 1\" fill=\"#f00\"/></svg>"))
                .Color,
            QStringLiteral("#FF0000"));
    }
};

// No application object is created, so the code under test must work without one.
QTEST_APPLESS_MAIN(SvgParserTest)
#include "tst_svgparser.moc"
