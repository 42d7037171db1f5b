/*
 * Checks that QR codes drawn by the generator have exact geometry and can be read again, and that
 * the decoder copes with pictures made elsewhere. Pictures pass from the generator to the decoder
 * in memory or through a PNG in a temporary directory. The external programs qrencode and zbarimg
 * serve as independent writer and reader; where one is missing, the test skips what depends on it.
 * The remaining tests fix the limits: which sizes and contents are refused, and which files the
 * loader reports as errors.
 */
#include "utils/QrCodeDecoder.h"
#include "utils/QrCodeGenerator.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <climits>
#include <optional>
#include <stdexcept>

namespace {

const QString SampleUri =
    QStringLiteral("otpauth://totp/Example%3aalice%40example.com?secret=JBFHX9CSUMMI2IFV&issuer="
                   "Example");

// Runs an installed tool for its output; empty when it is missing or fails.
std::optional<QByteArray> RunTool(const QString& name, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // The wait also fails when the program cannot be started or exceeds the default 30 seconds.
    // The exit status is checked before the exit code, which means nothing after a crash.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    // Output may be empty and still count as success: qrencode prints nothing when it writes to a
    // file, yet the optional then holds a value.
    return process.readAllStandardOutput();
}

// Pixels of each module side in a picture of one code: the top-left finder pattern is seven
// modules wide, and its top edge is the first dark run.
struct Geometry {
    QRect darkArea;
    int scale = 0;
};

Geometry Measure(const QImage& picture) {
    Geometry g;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Uniting a null rectangle with one pixel gives that pixel, so the area grows from
            // nothing to the bounding box of everything dark.
            if (qGray(picture.pixel(x, y)) < 128)
                g.darkArea |= QRect(x, y, 1, 1);
        }
    }
    int run = 0;
    // The loop has no bound of its own. It needs a picture with at least one dark pixel and relies
    // on the light modules beside the finder pattern to end the run. At 5 pixels a module the run
    // is 35, and 35 / 7 gives 5.
    while (qGray(picture.pixel(g.darkArea.left() + run, g.darkArea.top())) < 128)
        ++run;
    g.scale = run / 7;
    return g;
}

// A code drawn into a bigger white picture at the given place.
void Place(QImage& canvas, const QString& text, QPoint at) {
    // The painter is released at the end of this function, so the canvas is free to be read or
    // painted again afterwards.
    QPainter painter(&canvas);
    painter.drawImage(at, QrCodeGenerator::Generate(text, 400, 400));
}

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

class QrCodecTest : public QObject {
    Q_OBJECT

private slots:
    void generateGeometry_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("512 square") << 512 << 512;
        QTest::newRow("default") << 256 << 256;
        QTest::newRow("odd square") << 257 << 257;
        QTest::newRow("wide") << 300 << 200;
        QTest::newRow("tall") << 130 << 611;
        // A QR code has at least 21 modules a side, 23 with the quiet ones, so 20 pixels cannot
        // hold it. The scale stays at 1, the height grows to fit and the width remains 600. The 0
        // by 0 row grows in both directions.
        QTest::newRow("too short for one pixel a module") << 600 << 20;
        QTest::newRow("nothing") << 0 << 0;
    }

    // Whole pixels per module, one quiet module around, centred, and exactly the size asked
    // for unless a single pixel per module does not fit.
    void generateGeometry() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage picture = QrCodeGenerator::Generate(SampleUri, width, height);
        const Geometry g = Measure(picture);
        QVERIFY(g.scale >= 1);
        QCOMPARE(g.darkArea.width() % g.scale, 0);
        QCOMPARE(g.darkArea.height(), g.darkArea.width());
        // A code 37 modules wide would make this 39. At 300 x 200 the scale is then 200 / 39 = 5
        // and the side 195, so the dark area starts at (300 - 195) / 2 + 5 = 57 from the left and
        // (200 - 195) / 2 + 5 = 7 from the top.
        const int modules = g.darkArea.width() / g.scale + 2;

        QCOMPARE(g.scale, std::max(1, std::min(width, height) / modules));
        const int side = modules * g.scale;
        QCOMPARE(picture.size(), QSize(std::max(width, side), std::max(height, side)));
        QCOMPARE(g.darkArea.left(), (picture.width() - side) / 2 + g.scale);
        QCOMPARE(g.darkArea.top(), (picture.height() - side) / 2 + g.scale);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Pure black and white shows that modules fall on whole pixels; smoothing or
                // scaling afterwards would leave greys.
                const QRgb p = picture.pixel(x, y);
                QVERIFY(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
            }
        }
        if (g.scale >= 2) // a reader needs more than one pixel a module
            QCOMPARE(QrCodeDecoder::DecodeQrTexts(picture), QStringList{SampleUri});
    }

    void generateDefaultsTo256() {
        QCOMPARE(QrCodeGenerator::Generate(SampleUri).size(), QSize(256, 256));
    }

    void generateRejectsBadInput_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("empty content") << QString() << 256 << 256;
        QTest::newRow("negative width") << "x" << -1 << 10;
        QTest::newRow("negative height") << "x" << 10 << -1;
        // The largest QR version holds 2953 bytes, and lower-case letters need byte mode, so 8000
        // of them cannot fit.
        QTest::newRow("too long for any version") << QString(8000, u'a') << 512 << 512;
        // Refused by the writer's own limit, never by an allocation that happens to fail.
        QTest::newRow("too large for a picture") << "x" << 100'000 << 100'000;
        // The area is small here, so a limit on the number of pixels alone would let it through.
        // Each side has to be checked.
        QTest::newRow("one side too large") << "x" << INT_MAX << 1;
        QTest::newRow("just over the limit")
            << "x" << QrCodeGenerator::MaxPictureSide + 1 << QrCodeGenerator::MaxPictureSide + 1;
        QTest::newRow("height over the limit") << "x" << 10 << QrCodeGenerator::MaxPictureSide + 1;
    }
    void generateRejectsBadInput() {
        QFETCH(QString, content);
        QFETCH(int, width);
        QFETCH(int, height);
        // The size rows use content that is valid, so the size is the one possible reason for the
        // refusal.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 QrCodeGenerator::Generate(content, width, height));
    }

    void generateAtTheSizeLimit() {
        const int side = QrCodeGenerator::MaxPictureSide;
        QCOMPARE(QrCodeGenerator::Generate(SampleUri, side, side).size(), QSize(side, side));
    }

    // Text beyond ASCII is written as UTF-8 and says so; a reader left to guess took the
    // Latin-1 bytes 0xA1 to 0xDF for Japanese half-width letters.
    void roundTripsText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts") << QStringLiteral("ÄÖÜ");
        QTest::newRow("signs") << QStringLiteral("±5°");
        QTest::newRow("Latin-1 in a link")
            << QStringLiteral("otpauth://totp/Bäckerei:jürgen?secret=JBSWY3DP&issuer=Bäckerei");
        // This text begins with U+00A0, a no-break space, which trimming would remove. It must
        // come back with the rest.
        QTest::newRow("all of Latin-1") << [] {
            QString text;
            for (char16_t c = 0xA0; c <= 0xFF; ++c)
                text += QChar(c);
            return text;
        }();
        QTest::newRow("CJK") << QStringLiteral("日本語のテキスト");
        QTest::newRow("mixed with emoji") << QStringLiteral("Grüße 🔑 ±");
        QTest::newRow("ASCII") << SampleUri;
    }
    void roundTripsText() {
        QFETCH(QString, text);
        const QImage picture = QrCodeGenerator::Generate(text, 512, 512);
        QCOMPARE(QrCodeDecoder::DecodeQrTexts(picture), QStringList{text});

        // Our own reader has been checked by now, so a skip loses just the second opinion.
        if (QStandardPaths::findExecutable("zbarimg").isEmpty())
            QSKIP("zbarimg is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("text.png");
        QVERIFY(picture.save(path, "PNG"));
        const auto zbar = RunTool("zbarimg", {"--raw", "-q", path});
        QVERIFY(zbar);
        // zbarimg ends its output with a line break. Cutting exactly one byte removes it, while
        // trimmed() would also take the no-break space at the start of the Latin-1 row.
        QCOMPARE(QString::fromUtf8(zbar->chopped(1)), text);
    }

    // Codes of other writers, which declare no character set, are read as before: UTF-8
    // bytes are recognised as such.
    void readsUndeclaredUtf8OfOtherWriters() {
        if (QStandardPaths::findExecutable("qrencode").isEmpty())
            QSKIP("qrencode is not installed");
        const QString text = QStringLiteral("Grüße 日本");
        QTemporaryDir dir;
        const QString path = dir.filePath("foreign.png");
        // -8 makes qrencode write the bytes as they are, and -s 6 gives six pixels a module,
        // enough for a reader.
        QVERIFY(RunTool("qrencode", {"-8", "-s", "6", "-o", path, text}));
        QCOMPARE(QrCodeDecoder::DecodeQrTexts(QrCodeDecoder::LoadPicture(path)), QStringList{text});
    }

    // Ours and an independent reader both read the PNG that an export would save.
    void generatedPngReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("code.png");
        QVERIFY(QrCodeGenerator::Generate(SampleUri, 512, 512).save(path, "PNG"));

        const QImage loaded = QrCodeDecoder::LoadPicture(path);
        QCOMPARE(loaded.size(), QSize(512, 512));
        QCOMPARE(QrCodeDecoder::DecodeQrTexts(loaded), QStringList{SampleUri});

        if (QStandardPaths::findExecutable("zbarimg").isEmpty())
            QSKIP("zbarimg is not installed");
        const auto zbar = RunTool("zbarimg", {"--raw", "-q", path});
        QVERIFY(zbar);
        QCOMPARE(QString::fromUtf8(*zbar).trimmed(), SampleUri);
    }

    void decodesForeignPictures_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("rotation");
        QTest::newRow("plain") << QStringList{} << 0;
        QTest::newRow("rotated 90") << QStringList{} << 90;
        // -m 0 leaves out the margin, so the dark modules touch the edge of the picture and the
        // decoder cannot count on a light border.
        QTest::newRow("rotated 270, no quiet zone") << QStringList{"-m", "0"} << 270;
        // Transparent black around black modules: ignoring alpha would see one black square.
        QTest::newRow("black on transparent")
            << QStringList{"-t", "PNG32", "--foreground=000000FF", "--background=00000000"} << 0;
        // Alpha 0x80 is 128 of 255, so black laid over white comes out near grey 127. That has to
        // count as dark against the white of the clear background.
        QTest::newRow("half-transparent dark")
            << QStringList{"-t", "PNG32", "--foreground=00000080", "--background=00000000"} << 90;
    }

    void decodesForeignPictures() {
        QFETCH(QStringList, options);
        QFETCH(int, rotation);
        if (QStandardPaths::findExecutable("qrencode").isEmpty())
            QSKIP("qrencode is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("foreign.png");
        QVERIFY(RunTool("qrencode", options + QStringList{"-s", "6", "-o", path, SampleUri}));

        // Quarter turns move pixels without blending them, so the rotation adds no blur that could
        // explain a failed read.
        const QImage picture =
            QrCodeDecoder::LoadPicture(path).transformed(QTransform().rotate(rotation));
        QCOMPARE(QrCodeDecoder::DecodeQrTexts(picture), QStringList{SampleUri});
    }

    void decodesEveryCode_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("texts");
        const QString other = QStringLiteral("otpauth://hotp/%3abob?secret=MFRGG&counter=3");
        QTest::newRow("two codes")
            << QStringList{SampleUri, other} << QStringList{SampleUri, other};
        // The result lists distinct texts and not sightings, so two copies give one entry.
        QTest::newRow("same code twice")
            << QStringList{SampleUri, SampleUri} << QStringList{SampleUri};
        QTest::newRow("blank code left out") << QStringList{"   ", other} << QStringList{other};
        QTest::newRow("texts kept untrimmed") << QStringList{" a b "} << QStringList{" a b "};
    }

    void decodesEveryCode() {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, texts);
        // The codes are 400 pixels wide and start at x = 30 and 480, so they end before 430 and
        // 880. That leaves 50 white pixels between them and room for two codes, not three.
        QImage canvas(900, 500, QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory, so it must be filled before anything is drawn
        // on it.
        canvas.fill(Qt::white);
        for (int i = 0; i < codes.size(); ++i)
            Place(canvas, codes[i], QPoint(30 + i * 450, 50));
        // The order in which the decoder finds the codes is left open, so both lists are sorted
        // first.
        QCOMPARE(Sorted(QrCodeDecoder::DecodeQrTexts(canvas)), Sorted(texts));
    }

    void nothingFound_data() {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("null") << QImage();
        QTest::newRow("0 by 0") << QImage(0, 0, QImage::Format_ARGB32);
        QImage white(300, 200, QImage::Format_Grayscale8);
        white.fill(Qt::white);
        QTest::newRow("white") << white;
        QImage clear(300, 200, QImage::Format_ARGB32);
        // Clear pixels have black colour values beneath their zero alpha, yet the picture must
        // count as blank.
        clear.fill(Qt::transparent);
        QTest::newRow("transparent") << clear;
    }

    void nothingFound() {
        QFETCH(QImage, picture);
        // A picture without a code is an ordinary result: an empty list and no exception, even for
        // a null image.
        QVERIFY(QrCodeDecoder::DecodeQrTexts(picture).isEmpty());
    }

    // The size comes from the header: a file that claims too many pixels is refused before
    // any pixel is read (this one has none to read).
    void loadPictureRefusesHugePictures() {
        QByteArray bmp;
        QDataStream out(&bmp, QIODevice::WriteOnly);
        // BMP fields are little-endian, while QDataStream writes big-endian unless told otherwise.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        // The file header takes 14 bytes and the info header 40. Their sum, 54, serves both as the
        // file size and as the offset where pixels would start.
        out << quint32(54) << quint32(0) << quint32(54); // file header
        out << quint32(40) << qint32(8000) << qint32(5000) << quint16(1) << quint16(24); // info
        out << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.bmp");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bmp);
        // Closing flushes the buffered bytes; before that the loader could find an empty file.
        file.close();

        try {
            QrCodeDecoder::LoadPicture(path);
            QFAIL("a 40-megapixel picture was accepted");
        } catch (const std::runtime_error& e) {
            // An unreadable file also raises std::runtime_error, so the type alone would not prove
            // that the size was the reason. The text does, with 8000 x 5000 = 40 million pixels
            // against 32 million.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The picture is too large (8000 x 5000 pixels); at most 32 "
                                    "million pixels are supported."));
        }
    }

    void loadPictureReportsUnreadableFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath("not-a-picture.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name promises a PNG but the content is plain text, so the loader has to report the
        // failed read and not hand back a null image.
        file.write("this is text");
        file.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, QrCodeDecoder::LoadPicture(path));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 QrCodeDecoder::LoadPicture(dir.filePath("missing.png")));
    }
};

// Images can be painted and saved without a GUI application, so these tests need no display.
// Drawing text with fonts would need one.
QTEST_GUILESS_MAIN(QrCodecTest)
#include "tst_qrcodec.moc"
