/*
 * Sets real interface texts with Qt's own text layout and checks the glyphs that come out. One
 * test takes a row per language code and collects the texts with an undrawable character before it
 * fails; the other draws a pictograph into an image and counts its coloured pixels. Both get their
 * glyph runs from the same helper, so font fallback works alike in them. The results depend on the
 * fonts of the machine that runs the tests.
 */
#include "viewmodels/UiTextDictionary.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

namespace {

// The glyph runs of `text` set in the UI font, with the system's fallback fonts where it has no
// glyph.
QList<QGlyphRun> GlyphRuns(const QString& text) {
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(32);
    QTextLayout layout(text, font);
    layout.beginLayout();
    // No width is set for the line, so the text isn't wrapped and one line yields its runs.
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

} // namespace

// Every UI text can be drawn with the fonts the set-up installs: no character comes out as an
// empty box, and the pictographs come out in colour, not as black shapes.
class UiTextGlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void everyCharacterHasAGlyph_data() {
        QTest::addColumn<QString>("code");
        for (const QString& code : UiTextDictionaries::Codes())
            QTest::newRow(qPrintable(code)) << code;
    }
    void everyCharacterHasAGlyph() {
        QFETCH(QString, code);
        const auto dictionary = UiTextDictionaries::Build(code);
        QVERIFY(dictionary);
        QStringList missing;
        for (const QString& key : dictionary->Keys()) {
            const QString text = *dictionary->Find(key);
            // Glyph index 0 is a font's "missing glyph" box. A text with such glyphs in two runs
            // is listed twice.
            for (const QGlyphRun& run : GlyphRuns(text))
                if (run.glyphIndexes().contains(0))
                    missing << key + QStringLiteral(": ") + text;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("No font has a glyph for a character of these texts "
                                           "(scripts/deps.sh installs the fonts):\n") +
                            missing.join(u'\n')));
    }

    void pictographIsInColour_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("character");
        QTest::newRow("backup statistics") << "Lang.Backup.DataStatistics"
                                           << "📊";
    }
    void pictographIsInColour() {
        QFETCH(QString, key);
        QFETCH(QString, character);
        const auto english = UiTextDictionaries::Build(QStringLiteral("en-US"));
        // Ties the sample to a text in use: the row fails here once its key no longer holds the
        // character.
        QVERIFY(english && english->Find(key)->contains(character));

        QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&picture);
            for (const QGlyphRun& run : GlyphRuns(character))
                painter.drawGlyphRun(QPointF(8, 8), run);
        }
        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Black and grey have saturation 0 and don't count. The value limit drops
                // near-black pixels, whose saturation can still be high: (20, 0, 0) has saturation
                // 255 but value 20.
                coloured += pixel.hsvSaturation() > 100 && pixel.value() > 60 ? 1 : 0;
            }
        QVERIFY2(coloured > 50,
                 qPrintable(QStringLiteral("%1 coloured pixels; the fonts: %2")
                                .arg(coloured)
                                .arg(GlyphRuns(character).constFirst().rawFont().familyName())));
    }
};

QTEST_MAIN(UiTextGlyphsTest)
#include "tst_uitextglyphs.moc"
