/*
 * Checks the path of an issuer icon from SVG text to pixels. Registering a text gives a key, the
 * key and the current revision make an image URL, and the provider turns the id in that URL back
 * into the SVG and renders it for the active theme. The tests take the steps in that order: first
 * keys and URLs, then the renderer alone, then the provider on top of both.
 */
#include "data/BuiltInServiceProviders.h"
#include "types/IconImageProvider.h"
#include "utils/SvgIconRenderer.h"
#include "viewmodels/IconImages.h"
#include "viewmodels/shell/UiApplication.h"

#include <QTest>

#include <memory>

namespace {

// Both squares fill their whole 24 by 24 view box, so a sampled pixel inside the drawn icon has
// the fill colour, with no edge blending.
const QString BlackSquare = QStringLiteral(
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M0 0H24V24H0z" )"
    R"(fill="#000000"/></svg>)");
const QString RedSquare = QStringLiteral(
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M0 0H24V24H0z" )"
    R"(fill="#F93920"/></svg>)");

} // namespace

// Issuer icons as the views get them: an image URL per SVG text whose revision a theme switch
// changes, answered by the image provider with the SVG drawn in the current theme.
class IconImagesTest : public QObject {
    Q_OBJECT

private slots:
    void urlsNameTheSvgAndTheRevision() {
        QVERIFY(IconImages::Register(QStringLiteral("  ")).isNull());
        QCOMPARE(IconImages::Url(QString()), QStringLiteral(""));
        const QString key = IconImages::Register(BlackSquare);
        // The same text gives the same key again, so registering an icon twice is harmless to URLs
        // already handed out.
        QCOMPARE(IconImages::Register(BlackSquare), key);
        QVERIFY(key != IconImages::Register(RedSquare));
        const QString url = IconImages::Url(key);
        QVERIFY(url.startsWith(QStringLiteral("image://icons/") + key + u'/'));
        // The key stays and only the revision part of the URL changes, which makes a view see a
        // new source and ask for the picture again.
        IconImages::BumpRevision();
        const QString next = IconImages::Url(key);
        QVERIFY(next != url);
        // Qt hands an image provider the id without scheme and provider name, so the prefix is cut
        // off before the lookup.
        const QString id = next.mid(QStringLiteral("image://icons/").size());
        QCOMPARE(IconImages::SvgFor(id), BlackSquare);
        QVERIFY(IconImages::SvgFor(QStringLiteral("unknown/1")).isNull());
    }

    // Dark marks turn light on the dark theme; bright brand colours stay.
    void darkThemeLightensDarkColoursOnly() {
        const QImage light = SvgIconRenderer::Render(BlackSquare, {16, 16}, false);
        const QImage dark = SvgIconRenderer::Render(BlackSquare, {16, 16}, true);
        QCOMPARE(light.pixelColor(8, 8), QColor(Qt::black));
        QVERIFY(dark.pixelColor(8, 8).lightnessF() > 0.9);
        QCOMPARE(SvgIconRenderer::Render(RedSquare, {16, 16}, true).pixelColor(8, 8),
                 QColor(QStringLiteral("#F93920")));
    }

    void renderingKeepsTheAspectAndRefusesNonsense() {
        // The square view box is scaled to 16 by 16 and centred in the 32 wide picture, covering x
        // from 8 to 24. So x = 2 is transparent and x = 16 is opaque.
        const QImage wide = SvgIconRenderer::Render(RedSquare, {32, 16}, false);
        QCOMPARE(wide.size(), QSize(32, 16));
        QCOMPARE(wide.pixelColor(2, 8).alpha(), 0);
        QCOMPARE(wide.pixelColor(16, 8).alpha(), 255);
        // Text that isn't SVG, no text and a size without width each give a null image, which
        // callers can test for.
        QVERIFY(SvgIconRenderer::Render(QStringLiteral("not svg"), {16, 16}, false).isNull());
        QVERIFY(SvgIconRenderer::Render(QString(), {16, 16}, false).isNull());
        QVERIFY(SvgIconRenderer::Render(RedSquare, {0, 16}, false).isNull());
        // Every built-in icon draws.
        for (const BuiltInServiceProvider& provider : BuiltInServiceProviders::All())
            QVERIFY2(!SvgIconRenderer::Render(provider.SvgContent, {64, 64}, true).isNull(),
                     qPrintable(provider.Name));
    }

    void providerDrawsInTheCurrentTheme() {
        UiApplication app;
        IconImageProvider provider;
        const QString id = IconImages::Url(IconImages::Register(BlackSquare))
                               .mid(QStringLiteral("image://icons/").size());
        QSize size;
        app.SetRequestedThemeVariant(UiApplication::ThemeVariant::Light);
        // An invalid requested size, as when a view sets no source size, gives the default of 64
        // by 64, reported back through the size argument.
        QImage image = provider.requestImage(id, &size, QSize());
        QCOMPARE(size, QSize(64, 64));
        QCOMPARE(image.pixelColor(32, 32), QColor(Qt::black));
        app.SetRequestedThemeVariant(UiApplication::ThemeVariant::Dark);
        // The id is the same as before, so the lighter colour comes from the theme at the time of
        // the request, not from anything stored in the id.
        image = provider.requestImage(id, &size, QSize(32, 32));
        QCOMPARE(size, QSize(32, 32));
        QVERIFY(image.pixelColor(16, 16).lightnessF() > 0.9);
        QVERIFY(provider.requestImage(QStringLiteral("unknown/0"), &size, QSize()).isNull());
    }
};

QTEST_MAIN(IconImagesTest)
#include "tst_iconimages.moc"
