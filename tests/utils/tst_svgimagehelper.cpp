#include "utils/SvgImageHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString Ns = QStringLiteral("xmlns=\"http://www.w3.org/2000/svg\"");

QString Svg(const QString& viewBox, const QString& body) {
    return QStringLiteral("<svg %1 viewBox=\"%2\">%3</svg>").arg(Ns, viewBox, body);
}

QRgb Pixel(const QImage& image, int x, int y) {
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

QByteArray Png(const QColor& colour) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool MakeFifo([[maybe_unused]] const QString& path) {
#ifdef Q_OS_UNIX
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    return true;
#endif
}

// Draws the icon on another thread; nothing when the drawing waited on the FIFO. A renderer
// that opened the FIFO would wait for a writer for ever: after ten seconds the FIFO's other
// end is opened and closed, so that the drawing ends and the test can fail.
std::optional<QImage> DrawWatched(const QString& svg, [[maybe_unused]] const QString& fifo) {
    std::future<QImage> drawn = std::async(
        std::launch::async, [svg] { return SvgImageHelper::FromSvgString(svg, 10, 10, false); });
    if (drawn.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return drawn.get();
#ifdef Q_OS_UNIX
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
#endif
    drawn.wait();
    return std::nullopt;
}

// Restores the light theme and an empty cache whatever a test did.
struct ThemeGuard {
    ~ThemeGuard() {
        SvgImageHelper::SetDarkMode(false);
        SvgImageHelper::ClearCache();
    }
};

} // namespace

// The one icon renderer: what it draws, what it refuses to read, and its cache.
class SvgImageHelperTest : public QObject {
    Q_OBJECT

    // Files an icon must not reach: a style sheet and a picture that would draw green, a FIFO,
    // and pictures under the relative names that the renderer takes picture links for.
    QTemporaryDir _outside;

    QString Outside(const QString& name) const { return _outside.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(_outside.isValid());
        const QByteArray green = Png(Qt::green);
        QVERIFY(WriteFile(Outside("green.css"), "rect { fill: #00FF00 }"));
        QVERIFY(WriteFile(Outside("green.png"), green));
        QVERIFY(WriteFile(Outside("#green"), green));
        QVERIFY(QDir(_outside.path()).mkdir("DATA:image"));
        QVERIFY(WriteFile(Outside("DATA:image/png;base64,AA=="), green));
        QVERIFY(MakeFifo(Outside("fifo")));
    }

    void init() { SvgImageHelper::ClearCache(); }
    void cleanup() { SvgImageHelper::SetDarkMode(false); }

    // A 48 by 24 drawing fills the width of a 64 by 64 picture, centred, with transparent
    // bands of 16 pixels above and below.
    void wideDrawingIsCentredWithTransparentBands() {
        const QImage image = SvgImageHelper::FromSvgString(
            Svg("0 0 48 24", "<rect width=\"48\" height=\"24\" fill=\"#FF0000\"/>"), 64, 64);
        QCOMPARE(image.size(), QSize(64, 64));
        for (int x : {0, 31, 63}) {
            QCOMPARE(qAlpha(Pixel(image, x, 0)), 0);
            QCOMPARE(qAlpha(Pixel(image, x, 15)), 0);
            QCOMPARE(Pixel(image, x, 16), qRgb(255, 0, 0));
            QCOMPARE(Pixel(image, x, 47), qRgb(255, 0, 0));
            QCOMPARE(qAlpha(Pixel(image, x, 48)), 0);
            QCOMPARE(qAlpha(Pixel(image, x, 63)), 0);
        }
    }

    // Path data without a colour is black; in the dark theme, with adaptation, it is drawn
    // white; without adaptation the theme is not asked.
    void blackFillsTurnWhiteInTheDarkTheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("adapt");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("light") << false << true << qRgb(0, 0, 0);
        QTest::newRow("dark") << true << true << qRgb(255, 255, 255);
        QTest::newRow("dark, not adapted") << true << false << qRgb(0, 0, 0);
    }
    void blackFillsTurnWhiteInTheDarkTheme() {
        QFETCH(bool, dark);
        QFETCH(bool, adapt);
        QFETCH(QRgb, colour);
        const ThemeGuard guard;
        SvgImageHelper::SetDarkMode(dark);
        const QString svg = SvgImageHelper::WrapPathDataAsSvg(QStringLiteral("M0 0H24V24H0Z"));
        const QImage image = SvgImageHelper::FromSvgString(svg, 32, 32, adapt);
        QCOMPARE(Pixel(image, 16, 16), colour);
    }

    // The dark theme changes nothing but the listed black fills: brand colours, a navy style
    // value that starts like black, and lower-case near-black stay.
    void multiColourIconKeepsItsColoursInTheDarkTheme() {
        const ThemeGuard guard;
        SvgImageHelper::SetDarkMode(true);
        const QString svg =
            Svg("0 0 50 10", "<rect x=\"0\" width=\"10\" height=\"10\" fill=\"#E53935\"/>"
                             "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#1E88E5\"/>"
                             "<rect x=\"20\" width=\"10\" height=\"10\" style=\"fill:#000080\"/>"
                             "<rect x=\"30\" width=\"10\" height=\"10\" fill=\"#191c1f\"/>"
                             "<rect x=\"40\" width=\"10\" height=\"10\" style=\"fill:#000;\"/>");
        const QImage image = SvgImageHelper::FromSvgString(svg, 50, 10);
        QCOMPARE(Pixel(image, 5, 5), qRgb(0xE5, 0x39, 0x35));
        QCOMPARE(Pixel(image, 15, 5), qRgb(0x1E, 0x88, 0xE5));
        QCOMPARE(Pixel(image, 25, 5), qRgb(0, 0, 0x80));
        QCOMPARE(Pixel(image, 35, 5), qRgb(0x19, 0x1C, 0x1F));
        QCOMPARE(Pixel(image, 45, 5), qRgb(255, 255, 255));
    }

    // The renderer would read a local file named by an image's link; such links are dropped
    // before drawing, in every spelling, while pictures inside the text still draw.
    void linkedLocalPictureIsNotDrawn_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("absolute path") << "%1" << false;
        QTest::newRow("file URL") << "file://%1" << false;
        QTest::newRow("padded path") << "  %1" << false;
        QTest::newRow("data URI") << "data:image/png;base64,%2" << true;
    }
    void linkedLocalPictureIsNotDrawn() {
        QFETCH(QString, link);
        QFETCH(bool, drawn);
        const QString href = QString(link)
                                 .replace("%1", Outside("green.png"))
                                 .replace("%2", QString::fromLatin1(Png(Qt::green).toBase64()));
        for (const QString& attribute : {QStringLiteral("href"), QStringLiteral("xlink:href")}) {
            const QString svg =
                Svg("0 0 10 10",
                    QStringLiteral("<rect width=\"1\" height=\"1\" fill=\"#FF0000\"/>"
                                   "<image width=\"10\" height=\"10\" %1=\"%2\" %3/>")
                        .arg(attribute, href, "xmlns:xlink=\"http://www.w3.org/1999/xlink\""));
            const QImage image = SvgImageHelper::FromSvgString(svg, 10, 10, false);
            QVERIFY(!image.isNull());
            // This Qt reads pictures only from the xlink spelling.
            QCOMPARE(Pixel(image, 5, 5) == qRgb(0, 255, 0), drawn && attribute != u"href");
        }
    }

    // Hostile icons draw only their black square, and at once: the renderer opens no style
    // sheet named by an instruction (a FIFO would block it for ever), draws no SVG from a data:
    // URL (whose own links it would follow unsanitised), whatever type the URL declares, and
    // reads no picture link as a file name in the working folder.
    void hostileIconReadsNothingOutside_data() {
        QTest::addColumn<QString>("svg");
        const QString square = QStringLiteral("<rect width=\"10\" height=\"10\"/>");
        const QString xlink = QStringLiteral("xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
        const auto picture = [&](const QString& link) {
            return QStringLiteral("<svg %1 %2 viewBox=\"0 0 10 10\">%3<image width=\"10\" "
                                  "height=\"10\" xlink:href=\"%4\"/></svg>")
                .arg(Ns, xlink, square, link);
        };
        const auto styleSheet = [&](const QString& path) {
            return QStringLiteral("<?xml-stylesheet type=\"text/css\" href=\"%1\"?>").arg(path) +
                   Svg("0 0 10 10", square);
        };
        const QByteArray nested = picture(Outside("green.png")).toUtf8().toBase64();
        QTest::newRow("style sheet instruction") << styleSheet(Outside("green.css"));
        QTest::newRow("style sheet instruction naming a FIFO") << styleSheet(Outside("fifo"));
        QTest::newRow("SVG in a data URL")
            << picture("data:image/svg+xml;base64," + QString::fromLatin1(nested));
        QTest::newRow("SVG in a data URL declared as PNG")
            << picture("data:image/png;base64," + QString::fromLatin1(nested));
        QTest::newRow("picture link to a fragment") << picture("#green");
        QTest::newRow("upper-case data URL") << picture("DATA:image/png;base64,AA==");
    }
    void hostileIconReadsNothingOutside() {
        QFETCH(QString, svg);
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(_outside.path()));
        const std::optional<QImage> image = DrawWatched(svg, Outside("fifo"));
        QVERIFY(QDir::setCurrent(workingFolder));
        QVERIFY2(image, "the renderer waited on the FIFO");
        QVERIFY(!image->isNull());
        QCOMPARE(Pixel(*image, 5, 5), qRgb(0, 0, 0));
    }

    // Hits need the same text, size and effective theme; any difference draws anew.
    void cacheHitsOnlyTheSameTextSizeAndTheme_data() {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("hit");
        const QString icon = SvgImageHelper::WrapPathDataAsSvg("M0 0H24V24Z", "#123456");
        QTest::newRow("same") << icon << 64 << 64 << false << true;
        QTest::newRow("one character more") << icon + u' ' << 64 << 64 << false << false;
        QTest::newRow("width") << icon << 40 << 64 << false << false;
        QTest::newRow("height") << icon << 64 << 40 << false << false;
        QTest::newRow("theme") << icon << 64 << 64 << true << false;
    }
    void cacheHitsOnlyTheSameTextSizeAndTheme() {
        QFETCH(QString, svg);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, dark);
        QFETCH(bool, hit);
        const ThemeGuard guard;
        const QString icon = SvgImageHelper::WrapPathDataAsSvg("M0 0H24V24Z", "#123456");
        const QImage first = SvgImageHelper::FromSvgString(icon, 64, 64);
        QCOMPARE(SvgImageHelper::CacheSize(), 1);
        SvgImageHelper::SetDarkMode(dark);
        const QImage second = SvgImageHelper::FromSvgString(svg, width, height);
        QCOMPARE(second.cacheKey() == first.cacheKey(), hit);
        QCOMPARE(SvgImageHelper::CacheSize(), hit ? 1 : 2);
        QCOMPARE(SvgImageHelper::FromSvgString(svg, width, height).cacheKey(), second.cacheKey());
    }

    // Nothing to draw is not remembered: blank text, a size below one pixel, text the
    // sanitiser refuses or the renderer cannot read.
    void failuresAreNotCached_data() {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<int>("width");
        QTest::newRow("blank") << " \n\t" << 64;
        QTest::newRow("zero width") << Svg("0 0 1 1", "") << 0;
        QTest::newRow("not XML") << "<svg" << 64;
        QTest::newRow("entity") << "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg/>" << 64;
        QTest::newRow("not SVG") << "<html/>" << 64;
        QTest::newRow("empty view box") << Svg("0 0 0 10", "") << 64;
    }
    void failuresAreNotCached() {
        QFETCH(QString, svg);
        QFETCH(int, width);
        QVERIFY(SvgImageHelper::FromSvgString(svg, width, 64).isNull());
        QCOMPARE(SvgImageHelper::CacheSize(), 0);
    }

    void adaptForDarkMode_data() {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("adapted");
        QTest::newRow("attribute forms")
            << "fill=\"#000000\" fill=\"#000\" fill=\"black\" fill=\"#181717\" fill=\"#191C1F\""
            << "fill=\"#FFFFFF\" fill=\"#FFFFFF\" fill=\"#FFFFFF\" fill=\"#FFFFFF\" "
               "fill=\"#FFFFFF\"";
        QTest::newRow("style values")
            << "style=\"fill:#000;stroke:red\" .a{fill:black} fill:#181717 x fill:#191C1F"
            << "style=\"fill:#FFFFFF;stroke:red\" .a{fill:#FFFFFF} fill:#FFFFFF x fill:#FFFFFF";
        QTest::newRow("style value at the end") << "fill:#000000"
                                                << "fill:#FFFFFF";
        QTest::newRow("longer style values stay") << "fill:#000080; fill:#0000; fill:blackish"
                                                  << "fill:#000080; fill:#0000; fill:blackish";
        QTest::newRow("other spellings stay")
            << "fill='#000' fill = \"#000\" fill: #000 fill=\"#191c1f\" stroke=\"#000\""
            << "fill='#000' fill = \"#000\" fill: #000 fill=\"#191c1f\" stroke=\"#000\"";
    }
    void adaptForDarkMode() {
        QFETCH(QString, svg);
        QFETCH(QString, adapted);
        QCOMPARE(SvgImageHelper::AdaptForDarkMode(svg), adapted);
    }

    // Valid path data and colours give the exact document; anything that could leave the
    // attribute gives no icon.
    void wrapPathDataAsSvg_data() {
        QTest::addColumn<QString>("pathData");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("svg");
        const QString head = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                            "viewBox=\"0 0 24 24\"><path d=\"");
        QTest::newRow("no colour")
            << "M1 2" << QString() << head + "M1 2\" fill=\"#000000\"/></svg>";
        QTest::newRow("empty colour") << "M1 2"
                                      << "" << head + "M1 2\" fill=\"#000000\"/></svg>";
        QTest::newRow("every path character")
            << "M1.5,-2e+3 l.1 1E-2\nHhVvCcSsQqTtAaZzm\t"
            << "#abc" << head + "M1.5,-2e+3 l.1 1E-2\nHhVvCcSsQqTtAaZzm\t\" fill=\"#abc\"/></svg>";
        QTest::newRow("colour name") << "M0 0"
                                     << "SteelBlue" << head + "M0 0\" fill=\"SteelBlue\"/></svg>";
        QTest::newRow("markup in the path") << "M0 0\"/><image href=\"x"
                                            << "#000000" << QString();
        QTest::newRow("a letter outside the alphabet") << "M0 0 X1"
                                                       << "#000000" << QString();
        QTest::newRow("markup in the colour") << "M0 0"
                                              << "red\"/><image href=\"x" << QString();
        QTest::newRow("unknown name") << "M0 0"
                                      << "reddish" << QString();
        QTest::newRow("four hex digits") << "M0 0"
                                         << "#abcd" << QString();
        QTest::newRow("rgb()") << "M0 0"
                               << "rgb(1,2,3)" << QString();
    }
    void wrapPathDataAsSvg() {
        QFETCH(QString, pathData);
        QFETCH(QString, color);
        QFETCH(QString, svg);
        const QString wrapped = SvgImageHelper::WrapPathDataAsSvg(pathData, color);
        QCOMPARE(wrapped, svg);
        QCOMPARE(wrapped.isNull(), svg.isNull());
    }

    void isFullSvg_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("full");
        QTest::newRow("null") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("svg after blanks, upper case") << " \n <SVG/>" << true;
        QTest::newRow("xml declaration") << "<?XML version=\"1.0\"?><svg/>" << true;
        QTest::newRow("doctype") << "<!DOCTYPE svg PUBLIC \"x\" \"y\"><svg/>" << true;
        QTest::newRow("doctype, lower case") << "<!doctype SVG><svg/>" << true;
        QTest::newRow("comment then svg") << "<!-- icon --><svg/>" << true;
        QTest::newRow("comment without svg") << "<!-- icon --><path d=\"M0 0\"/>" << false;
        QTest::newRow("path data") << "M0 0L24 24" << false;
        QTest::newRow("other doctype") << "<!DOCTYPE html><svg/>" << false;
    }
    void isFullSvg() {
        QFETCH(QString, content);
        QFETCH(bool, full);
        QCOMPARE(SvgImageHelper::IsFullSvg(content), full);
    }

    // A URL names a registered text at a size; a new generation starts with a cleared cache
    // and a change of theme, so views ask again.
    void urlsNameRegisteredTextsAndGenerations() {
        const ThemeGuard guard;
        const QString icon = SvgImageHelper::WrapPathDataAsSvg("M0 0H24V24H0Z", "#00FF00");
        const int id = SvgImageHelper::Register(icon);
        QCOMPARE(SvgImageHelper::Register(QString(icon)), id);
        QVERIFY(SvgImageHelper::Register(icon + u' ') != id);
        QCOMPARE(SvgImageHelper::Register(QStringLiteral("  ")), -1);
        QCOMPARE(SvgImageHelper::ImageUrl(-1, 64, 64), QString(""));

        const quint64 generation = SvgImageHelper::Generation();
        const QString url = SvgImageHelper::ImageUrl(id, 40, 32);
        QCOMPARE(url, QStringLiteral("image://svgicons/%1/40x32/%2").arg(id).arg(generation));
        const QImage image = SvgImageHelper::RequestImage(url.mid(17));
        QCOMPARE(image.size(), QSize(40, 32));
        QCOMPARE(Pixel(image, 20, 16), qRgb(0, 255, 0));

        SvgImageHelper::SetDarkMode(false);
        QCOMPARE(SvgImageHelper::Generation(), generation);
        SvgImageHelper::SetDarkMode(true);
        QCOMPARE(SvgImageHelper::Generation(), generation + 1);
        SvgImageHelper::ClearCache();
        QCOMPARE(SvgImageHelper::Generation(), generation + 2);
        QCOMPARE(SvgImageHelper::CacheSize(), 0);
    }

    void requestImageRefusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("imageId");
        QTest::newRow("unknown id") << "99999/64x64/0";
        QTest::newRow("negative id") << "-1/64x64/0";
        QTest::newRow("no size") << "0/64/0";
        QTest::newRow("too large") << "0/1025x64/0";
        QTest::newRow("no generation") << "0/64x64";
        QTest::newRow("words") << "icon/big/new";
    }
    void requestImageRefusesWhatItCannotRead() {
        QFETCH(QString, imageId);
        SvgImageHelper::Register(SvgImageHelper::WrapPathDataAsSvg("M0 0H24V24Z"));
        QVERIFY(SvgImageHelper::RequestImage(imageId).isNull());
    }
};

QTEST_MAIN(SvgImageHelperTest)
#include "tst_svgimagehelper.moc"
