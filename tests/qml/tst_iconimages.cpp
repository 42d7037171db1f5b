#include "data/BuiltInServiceProviders.h"
#include "types/SvgImageProvider.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/shell/UiApplication.h"

#include <QTest>

namespace {

const QString BlackSquare = QStringLiteral(
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M0 0H24V24H0z" )"
    R"(fill="#000000"/></svg>)");

QString ImageId(const QString& url) {
    return url.mid(
        QStringLiteral("image://%1/").arg(QLatin1String(SvgImageHelper::ProviderId)).size());
}

} // namespace

// Icons as the views get them: the image provider answers a URL with the icon drawn in the
// theme the application is in, and a theme switch gives the URLs a new generation.
class IconImagesTest : public QObject {
    Q_OBJECT

private slots:
    void providerDrawsInTheCurrentTheme() {
        UiApplication app;
        SvgImageProvider provider;
        const int id = SvgImageHelper::Register(BlackSquare);
        QSize size;
        app.SetRequestedThemeVariant(UiApplication::ThemeVariant::Light);
        const QString lightUrl = SvgImageHelper::ImageUrl(id, 64, 64);
        QImage image = provider.requestImage(ImageId(lightUrl), &size, QSize());
        QCOMPARE(size, QSize(64, 64));
        QCOMPARE(image.pixelColor(32, 32), QColor(Qt::black));

        app.SetRequestedThemeVariant(UiApplication::ThemeVariant::Dark);
        const QString darkUrl = SvgImageHelper::ImageUrl(id, 32, 32);
        QVERIFY(darkUrl.section(u'/', -1) != lightUrl.section(u'/', -1));
        image = provider.requestImage(ImageId(darkUrl), &size, QSize());
        QCOMPARE(size, QSize(32, 32));
        QCOMPARE(image.pixelColor(16, 16), QColor(Qt::white));
    }

    // A URL that names nothing gives a transparent picture of the size it names, not a
    // missing one that the view would keep asking for.
    void unknownIconIsTransparent() {
        SvgImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(QStringLiteral("99999/20x10/0"), &size, {});
        QCOMPARE(size, QSize(20, 10));
        QCOMPARE(image.pixelColor(5, 5).alpha(), 0);
    }

    // Every built-in brand icon draws, in both themes.
    void everyBuiltInIconDraws_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void everyBuiltInIconDraws() {
        QFETCH(bool, dark);
        UiApplication app;
        app.SetRequestedThemeVariant(dark ? UiApplication::ThemeVariant::Dark
                                          : UiApplication::ThemeVariant::Light);
        for (const BuiltInServiceProvider& provider : BuiltInServiceProviders::All()) {
            const QImage image = SvgImageHelper::FromSvgString(provider.SvgContent, 64, 64);
            QVERIFY2(!image.isNull(), qPrintable(provider.Name));
        }
    }
};

QTEST_MAIN(IconImagesTest)
#include "tst_iconimages.moc"
