/*
 * Checks the built-in catalogue of service providers: its order and colours, the exact text of its
 * SVG icons, how those icons render, and which entry an issuer name leads to. The helpers above
 * the class hold the expected SVG forms and look entries up by exact name, so expectations do not
 * depend on the matching under test. The render and match tests are data-driven: a _data slot
 * fills rows and the slot of the same name runs once for each. Catalogue order is shared knowledge
 * here, since several tests rely on Microsoft being the last entry.
 */
#include "data/BuiltInServiceProviders.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

namespace {

// Plain literals: moc's lexer loses its way in raw strings that hold quotes.
constexpr char PathIconPattern[] =
    "^<svg xmlns=\"http://www\\.w3\\.org/2000/svg\" viewBox=\"0 0 24 24\">"
    "<path d=\"([^\"<>&]+)\" fill=\"(#[0-9A-F]{6})\"/></svg>$";

// Kept byte for byte, because the test compares the whole document and its length. Only this icon
// uses a 32-unit box and more than one colour, so it cannot pass the path pattern above.
constexpr char MicrosoftSvg[] =
    "<svg viewBox=\"0 0 32 32\" fill=\"none\" xmlns=\"http://www.w3.org/2000/svg\">"
    "<rect x=\"17\" y=\"17\" width=\"10\" height=\"10\" fill=\"#FEBA08\"/>"
    "<rect x=\"5\" y=\"17\" width=\"10\" height=\"10\" fill=\"#05A6F0\"/>"
    "<rect x=\"17\" y=\"5\" width=\"10\" height=\"10\" fill=\"#80BC06\"/>"
    "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"#F25325\"/></svg>";

// Exact, case-sensitive lookup, deliberately stricter than MatchByName. Returns -1 when no entry
// has the name, so callers must check before indexing.
int IndexOf(const QString& name) {
    const auto& all = BuiltInServiceProviders::All();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].Name == name)
            return int(i);
    return -1;
}

// The colours a rendered icon must show: the brand colour, or Microsoft's four squares.
QList<QColor> ExpectedColors(const BuiltInServiceProvider& entry) {
    // The entry's own Color is only one of the four squares (#F25325), so the general case below
    // would miss the other three.
    if (entry.Name == QStringLiteral("Microsoft"))
        return {QColor(0xFE, 0xBA, 0x08), QColor(0x05, 0xA6, 0xF0), QColor(0x80, 0xBC, 0x06),
                QColor(0xF2, 0x53, 0x25)};
    return {QColor(entry.Color)};
}

} // namespace

class BuiltInServiceProvidersTest : public QObject {
    Q_OBJECT

private slots:
    // Order matters: it becomes the seeded sort order and decides which entry a name matches.
    void catalogueOrderAndColors() {
        // Moving an entry can change match results as well as this list: "Git" leads to
        // DigitalOcean only because that entry comes before GitHub and GitLab.
        const QList<QPair<QString, QString>> expected = {
            {"Google", "#4285F4"},    {"Apple", "#000000"},
            {"Facebook", "#0866FF"},  {"Discord", "#5865F2"},
            {"Telegram", "#26A5E4"},  {"WhatsApp", "#25D366"},
            {"Binance", "#F0B90B"},   {"Cloudflare", "#F38020"},
            {"Claude", "#D97757"},    {"Alibaba Cloud", "#FF6A00"},
            {"Huawei", "#FF0000"},    {"Amazon", "#FF9900"},
            {"Coinbase", "#0052FF"},  {"DigitalOcean", "#0080FF"},
            {"GitHub", "#181717"},    {"GitLab", "#FC6D26"},
            {"Instagram", "#FF0069"}, {"JetBrains", "#000000"},
            {"NVIDIA", "#76B900"},    {"PayPal", "#002991"},
            {"Revolut", "#191C1F"},   {"Steam", "#000000"},
            {"Stripe", "#635BFF"},    {"Vultr", "#007BFC"},
            {"Wise", "#9FE870"},      {"X", "#000000"},
            {"Microsoft", "#F25325"}};
        QList<QPair<QString, QString>> actual;
        for (const auto& entry : BuiltInServiceProviders::All())
            actual.append({entry.Name, entry.Color});
        // Comparing whole lists also catches a missing, extra or repeated entry.
        QCOMPARE(actual, expected);
    }

    // Every path icon is the path data wrapped in the fixed 86 characters, in its own colour.
    void pathIconsUseTheFixedWrapper() {
        static const QRegularExpression wrapper{QLatin1String(PathIconPattern)};
        const auto& all = BuiltInServiceProviders::All();
        // Stops before the last entry, Microsoft, which has its own test. Writing i + 1 < size()
        // rather than i < size() - 1 avoids unsigned wrap-around if the list were empty.
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            const auto& entry = all[i];
            const QRegularExpressionMatch m = wrapper.match(entry.SvgContent);
            QVERIFY2(m.hasMatch(), qPrintable(entry.Name));
            // The pattern accepts only upper-case hex digits and this comparison is
            // case-sensitive, so a lower-case colour in the icon fails.
            QCOMPARE(m.captured(2), entry.Color);
            // The 86 is 60 for the svg tag, 9 up to the path data, 8 between data and colour, and
            // 9 for the end. The length check adds to the pattern, because $ also matches before a
            // final line break.
            QCOMPARE(entry.SvgContent.size(), m.captured(1).size() + entry.Color.size() + 86);
        }
    }

    void microsoftIsAFixedDocument() {
        const auto& microsoft = BuiltInServiceProviders::All().back();
        QCOMPARE(microsoft.Name, QStringLiteral("Microsoft"));
        QCOMPARE(microsoft.SvgContent, QLatin1String(MicrosoftSvg));
        // 72 for the opening tag, 59 + 58 + 58 + 57 for the four squares, 6 for the closing tag.
        QCOMPARE(microsoft.SvgContent.size(), 310);
    }

    void everyIconRenders_data() {
        QTest::addColumn<int>("index");
        const auto& all = BuiltInServiceProviders::All();
        // The row carries the index rather than the entry, so the test column stays a plain int;
        // the name only labels the row.
        for (std::size_t i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].Name)) << int(i);
    }

    // Each icon parses cleanly, draws in its colours and fills its box: path data taken from
    // another coordinate box would come out tiny or cropped.
    void everyIconRenders() {
        QFETCH(int, index);
        const BuiltInServiceProvider& entry = BuiltInServiceProviders::All().at(index);
        // Must come before the renderer is built: the SVG parser reports bad path data as a
        // warning, and isValid() can still be true afterwards.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

        QSvgRenderer renderer(entry.SvgContent.toUtf8());
        QVERIFY(renderer.isValid());

        // A multiple of both boxes, giving 4 pixels a unit for the 24-unit icons and 3 for
        // Microsoft's 32-unit one. Its squares therefore end on whole pixels.
        constexpr int size = 96;
        QImage image(size, size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, which would otherwise count as drawing.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            renderer.render(&painter);
        }

        // Start values are inside out, so the first drawn pixel sets all four edges. If nothing is
        // drawn, right stays -1, which is tested below.
        int left = size, top = size, right = -1, bottom = -1;
        QSet<QRgb> opaqueColors;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // Smoothed edge pixels are partly transparent: they count towards the extent
                // above, but only fully opaque ones show the exact fill colour.
                if (qAlpha(pixel) == 255)
                    opaqueColors.insert(pixel);
            }
        }
        QVERIFY2(right >= 0, "nothing was drawn");
        // Takes the longer side, so a wide, flat logo passes. The + 1 is there because both edges
        // are inclusive. Path data made for a 10-unit box would span at most 40 of the 96 pixels
        // and fail the limit of 48.
        QVERIFY2(std::max(right - left, bottom - top) + 1 >= size / 2,
                 qPrintable(QStringLiteral("drawing spans only %1x%2 pixels")
                                .arg(right - left + 1)
                                .arg(bottom - top + 1)));
        for (const QColor& color : ExpectedColors(entry))
            QVERIFY2(opaqueColors.contains(color.rgba()), qPrintable(color.name()));
    }

    void matchByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // entry name; empty for no match

        QTest::newRow("null") << QString() << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("white space only") << " \t\n "
                                          << "";
        QTest::newRow("capitals") << "GOOGLE"
                                  << "Google";
        QTest::newRow("spaces around") << "  Google  "
                                       << "Google";
        // Plain spaces do not count on either side of the comparison, so two spaces or none both
        // find the entry.
        QTest::newRow("two spaces inside") << "Alibaba  Cloud"
                                           << "Alibaba Cloud";
        QTest::newRow("no space inside") << "alibabacloud"
                                         << "Alibaba Cloud";
        // Only plain spaces are ignored inside a name. A tab or non-breaking space stays, and then
        // neither text contains the other.
        QTest::newRow("tab inside is kept") << "Alibaba\tCloud"
                                            << "";
        QTest::newRow("non-breaking space inside is kept") << "Git\u00A0Hub"
                                                           << "";
        QTest::newRow("input contains entry") << "Amazon Web Services"
                                              << "Amazon";
        // "digitalocean" contains "git" and stands earlier in the catalogue than GitHub, so order
        // decides.
        QTest::newRow("earlier entry contains input") << "Git"
                                                      << "DigitalOcean";
        QTest::newRow("equal after removing spaces") << "Git Hub"
                                                     << "GitHub";
        QTest::newRow("exact") << "GitLab"
                               << "GitLab";
        // The word rule below does not apply in this direction: an input of one letter may match
        // inside an entry name. Google has no "a", so Apple is first.
        QTest::newRow("single letter") << "a"
                                       << "Apple";
        // A name shorter than three letters matches inside a longer issuer only as a word of
        // its own: start or end, or next to anything but a letter or digit.
        QTest::newRow("X alone") << "X"
                                 << "X";
        QTest::newRow("x in lower case") << " x "
                                         << "X";
        QTest::newRow("X as the last word") << "Twitter X"
                                            << "X";
        QTest::newRow("X as the first word") << "X Corp"
                                             << "X";
        QTest::newRow("X in lower case as a word") << "twitter x"
                                                   << "X";
        QTest::newRow("X before a dot") << "x.com"
                                        << "X";
        QTest::newRow("X after a tab") << "Twitter\tX"
                                       << "X";
        QTest::newRow("X in parentheses") << "Twitter (X)"
                                          << "X";
        QTest::newRow("x inside a word") << "Dropbox"
                                         << "";
        QTest::newRow("x at the end of a word") << "Box"
                                                << "";
        QTest::newRow("x at the start of a word") << "Xbox Live"
                                                  << "";
        QTest::newRow("x at the start of the only word") << "Xbox"
                                                         << "";
        QTest::newRow("x in lower case inside a word") << "example"
                                                       << "";
        QTest::newRow("x in capitals inside a word") << "EXAMPLE"
                                                     << "";
        // The letter takes two UTF-16 units. Code that looked only at the single unit before the x
        // would see half a pair, not a letter, and wrongly accept the match.
        QTest::newRow("x after a letter outside the basic plane") << "\U0001D44Ex"
                                                                  << "";
        QTest::newRow("x next to a digit") << "X1 Bank"
                                           << "";
        // The first x fails the word rule, so the search has to go on to later occurrences.
        QTest::newRow("x inside a word, X as another") << "Box X"
                                                       << "X";
        // Names of three letters or more are free of the word rule and match in the middle of a
        // word.
        QTest::newRow("longer name inside a word") << "MyGitHubMirror"
                                                   << "GitHub";
        QTest::newRow("longer name in another case") << "GITHUB Enterprise"
                                                     << "GitHub";
        QTest::newRow("fixed document entry") << "Microsoft Authenticator"
                                              << "Microsoft";
        QTest::newRow("suffix") << "Steam Community"
                                << "Steam";
        QTest::newRow("unknown") << "Epic Games"
                                 << "";
    }

    void matchByName() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const auto match = BuiltInServiceProviders::MatchByName(name);
        if (expected.isEmpty()) {
            // The conditional keeps the message from reading an empty optional.
            QVERIFY2(!match, match ? qPrintable(match->second) : "");
            return;
        }
        const int index = IndexOf(expected);
        // A misspelt expected name in the table fails here instead of indexing the catalogue with
        // -1.
        QVERIFY(index >= 0);
        QVERIFY(match.has_value());
        // The SVG text tells entries apart where the colour cannot: Apple, JetBrains, Steam and X
        // are all #000000.
        QCOMPARE(match->first, BuiltInServiceProviders::All().at(index).SvgContent);
        QCOMPARE(match->second, BuiltInServiceProviders::All().at(index).Color);
    }
};

// Rendering needs the GUI application object this macro creates. The .moc include below is
// required because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(BuiltInServiceProvidersTest)
#include "tst_builtinserviceproviders.moc"
