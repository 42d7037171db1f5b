#include "models/ServiceProvider.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/ValueConverters.h"

#include <QColor>
#include <QTest>

// The converters that give views an icon and an icon colour.
class IconConvertersTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SvgImageHelper::SetDarkMode(false); }

    // In the dark theme a colour whose red, green and blue are each at most 50 turns opaque
    // white; in the light theme every colour stays; what does not parse gives nothing.
    void iconColourThreshold_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("colour");
        const QVariant white = QColor(Qt::white);
        QTest::newRow("50 each, dark") << true << QVariant("#323232") << white;
        QTest::newRow("51 each, dark")
            << true << QVariant("#333333") << QVariant(QColor("#333333"));
        QTest::newRow("one channel past, dark")
            << true << QVariant("#003300") << QVariant(QColor("#003300"));
        QTest::newRow("half-transparent black, dark") << true << QVariant("#80000000") << white;
        QTest::newRow("name, dark") << true << QVariant("black") << white;
        QTest::newRow("black, light")
            << false << QVariant("#000000") << QVariant(QColor(Qt::black));
        QTest::newRow("no colour") << false << QVariant("#12") << QVariant();
        QTest::newRow("empty") << true << QVariant("") << QVariant();
        QTest::newRow("not a text") << true << QVariant(12) << QVariant();
    }
    void iconColourThreshold() {
        QFETCH(bool, dark);
        QFETCH(QVariant, value);
        QFETCH(QVariant, colour);
        SvgImageHelper::SetDarkMode(dark);
        QCOMPARE(IconColorConverter().Convert(value), colour);
        QCOMPARE(IconColorConverter::IsDarkMode(), dark);
    }

    // A provider's icon at 32 by 32 pixels: the document itself, or the path data wrapped in
    // its colour; nothing without one.
    void providerIcon() {
        ServiceProvider provider;
        const SvgToBitmapConverter converter;
        QCOMPARE(converter.Convert(QVariant::fromValue(&provider)).toString(), QString(""));
        QCOMPARE(converter.Convert(QVariant("M0 0")).toString(), QString(""));

        provider.SetIconPath("M0 0H24V24H0Z");
        provider.SetIconColor("#00FF00");
        const QString url = converter.Convert(QVariant::fromValue(&provider)).toString();
        QCOMPARE(url, SvgImageHelper::ImageUrl(
                          SvgImageHelper::Register(
                              SvgImageHelper::WrapPathDataAsSvg("M0 0H24V24H0Z", "#00FF00")),
                          32, 32));
        const QImage image = SvgImageHelper::RequestImage(url.mid(17));
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixelColor(16, 16), QColor(0, 255, 0));

        provider.SetIconPath("<svg/>");
        QCOMPARE(converter.Convert(QVariant::fromValue(&provider)).toString(),
                 SvgImageHelper::ImageUrl(SvgImageHelper::Register("<svg/>"), 32, 32));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, converter.ConvertBack(QVariant()));
    }
};

QTEST_MAIN(IconConvertersTest)
#include "tst_iconconverters.moc"
