#include "utils/SvgSanitizer.h"

#include <QTest>

// What the sanitiser keeps, drops and refuses of SVG text from outside.
class SvgSanitizerTest : public QObject {
    Q_OBJECT

private slots:
    void sanitize_data() {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("safe");
        const QString xlink = QStringLiteral("xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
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
        QTest::newRow("escapes written again")
            << "<svg><text a=\"&quot;&lt;\">&amp;&#65;</text></svg>"
            << "<svg><text a=\"&quot;&lt;\">&amp;A</text></svg>";
        QTest::newRow("linked picture goes with its content")
            << "<svg " + xlink +
                   "><image xlink:href=\"/etc/x.png\"><title>t</title></image><g/></svg>"
            << "<svg " + xlink + "><g/></svg>";
        QTest::newRow("SVG 2 link and file URL") << "<svg><image href=\"file:///x.png\"/><feImage "
                                                    "href=\"x.png\"/><use href=\"o.svg#a\"/></svg>"
                                                 << "<svg/>";
        QTest::newRow("any letter case and prefix")
            << "<svg><IMAGE HREF=\"x.png\"/><s:use q:href=\"x.svg#a\"/></svg>"
            << "<svg/>";
        QTest::newRow("empty link goes") << "<svg><image href=\"\"/></svg>"
                                         << "<svg/>";
        QTest::newRow("links inside the text stay")
            << "<svg><use href=\" #a\"/><image href=\"DATA:image/png;base64,AA==\"/><image/></svg>"
            << "<svg><use href=\" #a\"/><image href=\"DATA:image/png;base64,AA==\"/><image/></svg>";
        QTest::newRow("other elements keep their links")
            << "<svg><a href=\"https://example.org/\"/></svg>"
            << "<svg><a href=\"https://example.org/\"/></svg>";
        QTest::newRow("entity declared")
            << "<!DOCTYPE svg [<!ENTITY e \"x\">]><svg>&e;</svg>" << QString();
        QTest::newRow("external entity")
            << "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><svg>&e;</svg>"
            << QString();
        QTest::newRow("empty internal subset") << "<!DOCTYPE svg [ ]><svg/>" << QString();
        QTest::newRow("undeclared entity") << "<svg>&e;</svg>" << QString();
        QTest::newRow("not well-formed") << "<svg><g></svg>" << QString();
        QTest::newRow("no element") << "<!-- nothing -->" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void sanitize() {
        QFETCH(QString, svg);
        QFETCH(QString, safe);
        const std::optional<QString> sanitized = SvgSanitizer::Sanitize(svg);
        QCOMPARE(sanitized.has_value(), !safe.isNull());
        if (sanitized)
            QCOMPARE(*sanitized, safe);
    }

    // Deep nesting costs no stack.
    void deepNestingIsWrittenBack() {
        const int depth = 100000;
        const QString svg =
            "<svg>" + QString("<g>").repeated(depth) + QString("</g>").repeated(depth) + "</svg>";
        const std::optional<QString> sanitized = SvgSanitizer::Sanitize(svg);
        QVERIFY(sanitized);
        QCOMPARE(sanitized->count(QStringLiteral("<g")), depth);
    }
};

QTEST_APPLESS_MAIN(SvgSanitizerTest)
#include "tst_svgsanitizer.moc"
