/*
 * Feeds SVG text to SvgSanitizer::Sanitize and compares the whole returned text with the expected
 * one, so a change in quoting or in what is dropped fails a row. One data-driven pair covers
 * elements, links, styles, attributes and refusals, where a null expected text stands for a
 * refusal. The other pair builds nested elements around MaxDepth. The helpers make real encoded
 * pictures, because the rows show that a data: URL is judged by its content as well as by its
 * declared type.
 */
#include "utils/SvgSanitizer.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// A picture in a data: URL of the given type, in bytes of the given format.
QString DataUrl(const char* type, const char* format, QSize size = QSize(2, 2)) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling them makes the encoded bytes the same on each
    // run.
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // Type and format are independent, so a row can declare one type over the bytes of another, as
    // DataUrl("tiff", "PNG") does.
    return QStringLiteral("data:image/%1;base64,%2")
        .arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

QString Base64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

// What the sanitiser keeps, drops and refuses of SVG text from outside.
class SvgSanitizerTest : public QObject {
    Q_OBJECT

private slots:
    void sanitize_data() {
        QTest::addColumn<QString>("svg");
        // A null QString here means that the whole text is refused.
        QTest::addColumn<QString>("safe");
        const QString xlink = QStringLiteral("xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
        // Only the quotes change, from single to double. The prefix a is not declared, yet a:b
        // passes.
        QTest::newRow("kept as written")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" a:b=\"1\"><!-- c --><g><path d=\"M0 0\" "
               "fill='#000'/></g></svg>"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" a:b=\"1\"><!-- c --><g><path d=\"M0 0\" "
               "fill=\"#000\"/></g></svg>";
        QTest::newRow("XML declaration goes")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg/>"
            << "<svg/>";
        QTest::newRow("plain DOCTYPE stays")
            << "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
               "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg/>"
            << "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
               "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg/>";
        // &#65; comes back as plain A, while &amp;, &lt; and the quote inside an attribute must be
        // escaped again or they would turn into markup.
        QTest::newRow("escapes written again")
            << "<svg><text a=\"&quot;&lt;\">&amp;&#65;</text></svg>"
            << "<svg><text a=\"&quot;&lt;\">&amp;A</text></svg>";
        QTest::newRow("linked picture goes with its content")
            << "<svg " + xlink +
                   "><image xlink:href=\"/etc/x.png\"><title>t</title></image><g/></svg>"
            << "<svg " + xlink + "><g/></svg>";
        // An element that loses all its children is written in the short form, <svg/>.
        QTest::newRow("SVG 2 link and file URL") << "<svg><image href=\"file:///x.png\"/><feImage "
                                                    "href=\"x.png\"/><use href=\"o.svg#a\"/></svg>"
                                                 << "<svg/>";
        QTest::newRow("any letter case and prefix")
            << "<svg><IMAGE HREF=\"x.png\"/><s:use q:href=\"x.svg#a\"/></svg>"
            << "<svg/>";
        QTest::newRow("empty link goes") << "<svg><image href=\"\"/></svg>"
                                         << "<svg/>";
        const QString png = DataUrl("png", "PNG");
        const QString gifInBase64Lines = "data:image/gif;base64,R0lGODlhAQABAIAAAP///\n"
                                         "wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==";
        // A reference within the text may have a leading space on use, and an image without a link
        // stays. 2048 by 2048 pixels is still kept; a row below drops 2049 by 2048.
        const QString links =
            QStringLiteral("<svg><use href=\" #a\"/><image href=\"%1\"/><image/><feImage "
                           "href=\"%2\"/><image href=\"%3\"/><image href=\"%4\"/><use "
                           "href=\"%5\"/></svg>")
                .arg(png, DataUrl("jpeg", "JPEG"), DataUrl("bmp", "BMP"),
                     DataUrl("png", "PNG", QSize(2048, 2048)), gifInBase64Lines);
        // An XML parser turns a line break inside an attribute value into a space, so the base64
        // of the GIF comes back with a space where the break was.
        QTest::newRow("links inside the text stay") << links << QString(links).replace(u'\n', u' ');
        // An image with "#a", with "Data:" in place of "data:" or with a space before the URL is
        // dropped, although use keeps " #a" in the row above.
        QTest::newRow("picture links that the renderer takes for file names")
            << "<svg><image href=\"#a\"/><image href=\"D" + png.mid(1) + "\"/><image href=\" " +
                   png + "\"/><feImage href=\"#a\"/></svg>"
            << "<svg/>";
        const QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        QTest::newRow("SVG in a data URL, whatever its declared type")
            << "<svg><image href=\"data:image/svg+xml;base64," + Base64(svg) +
                   "\"/><image href=\"data:image/png;base64," + Base64(svg) +
                   "\"/><use href=\"data:image/gif;base64," + Base64(svg) + "\"/></svg>"
            << "<svg/>";
        // In turn: a type that is not accepted even over PNG bytes, an extra parameter, a fragment
        // after the data, base64 too short to hold a picture, and a picture one pixel too wide.
        // QString(png) makes a copy because replace() changes its string in place.
        QTest::newRow("data URLs of other forms")
            << "<svg><image href=\"" + DataUrl("tiff", "PNG") + "\"/><image href=\"" +
                   QString(png).replace(";base64", ";charset=x;base64") + "\"/><image href=\"" +
                   png + "#a\"/><image href=\"data:image/png;base64,AA==\"/><image href=\"" +
                   DataUrl("png", "PNG", QSize(2049, 2048)) + "\"/></svg>"
            << "<svg/>";
        // Here just the attribute goes: the a element keeps its path, and "#top" stays because it
        // points into the text.
        QTest::newRow("other elements lose links that leave the text")
            << "<svg><a href=\"https://example.org/\"><path/></a><a href=\"#top\"/>"
               "<x:font-face-uri x:href=\"f.svg\" SRC=\"/f.ttf\"/></svg>"
            << "<svg><a><path/></a><a href=\"#top\"/><x:font-face-uri/></svg>";
        QTest::newRow("processing instructions go")
            << "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/css\" "
               "href=\"/dev/zero\"?><svg><?xml-stylesheet href=\"x.css\"?><g/></svg>"
            << "<svg><g/></svg>";
        // The sheet is judged on its joined text: the comment inside "@imp<!-- -->ort" does not
        // hide the import, and the CSS escape \72 is the letter r, so u\72l reads as url. The
        // sheet that stays loses its CDATA, comment and g tags but keeps their text.
        QTest::newRow("style sheets naming anything outside go")
            << "<svg><style>@import \"x.css\";</style><style>a{fill:url( '/x.png')}</style>"
               "<style>a{fill:u\\72l(x)}</style><style>@imp<!-- -->ort \"x.css\";</style>"
               "<s:style>a{fill:<b/>src(x)}</s:style><STYLE type=\"text/css\"><![CDATA[.a{fill:"
               "url(#g)}]]><!-- c --><g>.b{}</g></STYLE></svg>"
            << "<svg><STYLE type=\"text/css\">.a{fill:url(#g)}.b{}</STYLE></svg>";
        // The element stays and only the attributes go. xml:base would change what relative links
        // resolve against, and image-set names a file without any url(). A reference with a
        // backslash goes too, even before #g.
        QTest::newRow("attributes naming anything outside go")
            << "<svg xml:base=\"file:///etc/\"><rect fill=\"url(o.svg#g)\" stroke=\"URL( "
               "#g)\" style=\"fill:image-set('a.png' 1x)\" mask=\"url(&quot;/m.svg&quot;)\" "
               "filter=\"url(\\#g)\" clip-path=\"url(#c)\"/></svg>"
            << "<svg><rect stroke=\"URL( #g)\" clip-path=\"url(#c)\"/></svg>";
        // Refusals from here on: declaring an entity is enough, even one with harmless text.
        QTest::newRow("entity declared")
            << "<!DOCTYPE svg [<!ENTITY e \"x\">]><svg>&e;</svg>" << QString();
        QTest::newRow("external entity")
            << "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><svg>&e;</svg>"
            << QString();
        // The brackets alone cause the refusal; the DOCTYPE with only its identifiers stays in a
        // row above.
        QTest::newRow("empty internal subset") << "<!DOCTYPE svg [ ]><svg/>" << QString();
        QTest::newRow("undeclared entity") << "<svg>&e;</svg>" << QString();
        QTest::newRow("not well-formed") << "<svg><g></svg>" << QString();
        QTest::newRow("no element") << "<!-- nothing -->" << QString();
        // With the root dropped no element is left, so the result is a refusal and not the lone
        // comment.
        QTest::newRow("root element goes") << "<!-- c --><image href=\"x.png\"/>" << QString();
        QTest::newRow("root style sheet goes") << "<style>@import \"x.css\";</style>" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void sanitize() {
        QFETCH(QString, svg);
        QFETCH(QString, safe);
        const std::optional<QString> sanitized = SvgSanitizer::Sanitize(svg);
        // Tests isNull() and not isEmpty(), so only QString() stands for a refusal. QCOMPARE
        // leaves the function on failure, so the text is compared only when both sides have one.
        QCOMPARE(sanitized.has_value(), !safe.isNull());
        if (sanitized)
            QCOMPARE(*sanitized, safe);
    }

    // Elements nested up to the limit are written back; deeper nesting is refused, also when
    // the deepest element is one that would be dropped.
    void nestingIsLimited_data() {
        QTest::addColumn<int>("depth");
        // Goes between "<" and "/>", so it may carry attributes after the element name.
        QTest::addColumn<QString>("innermost");
        QTest::addColumn<bool>("taken");
        QTest::newRow("at the limit") << SvgSanitizer::MaxDepth << "g" << true;
        QTest::newRow("one deeper") << SvgSanitizer::MaxDepth + 1 << "g" << false;
        QTest::newRow("one deeper, a dropped picture")
            << SvgSanitizer::MaxDepth + 1 << "image href=\"x.png\"" << false;
        QTest::newRow("far deeper") << 100000 << "g" << false;
    }
    void nestingIsLimited() {
        QFETCH(int, depth);
        QFETCH(QString, innermost);
        QFETCH(bool, taken);
        // The svg root and the innermost element count as two levels, hence depth - 2: a depth of
        // 5 gives svg, three g and the innermost element.
        const QString svg = "<svg>" + QString("<g>").repeated(depth - 2) + "<" + innermost + "/>" +
                            QString("</g>").repeated(depth - 2) + "</svg>";
        const std::optional<QString> sanitized = SvgSanitizer::Sanitize(svg);
        QCOMPARE(sanitized.has_value(), taken);
        if (sanitized)
            QCOMPARE(*sanitized, svg);
    }
};

QTEST_APPLESS_MAIN(SvgSanitizerTest)
#include "tst_svgsanitizer.moc"
