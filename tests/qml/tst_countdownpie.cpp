#include "types/CountdownPieControl.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QColor Fill(0, 0, 255);
const QColor Track(200, 200, 200);

// The ring of a control of `size`, painted into a transparent picture of that size.
QImage Paint(const QSize& size, double angle, const QColor& fill = Fill,
             const QColor& track = Track) {
    QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintCountdownPie(painter, QSizeF(size), angle, fill, track);
    return image;
}

// The colour at the middle of a quarter of a 100 by 100 ring: "ur" is the upper right.
QColor Quarter(const QImage& image, const char* which) {
    const int x = which[1] == 'r' ? 70 : 30;
    const int y = which[0] == 'l' ? 70 : 30;
    return image.pixelColor(x, y);
}

} // namespace

class CountdownPieTest : public QObject {
    Q_OBJECT

private slots:
    // The sector grows clockwise from 12 o'clock; the rest of the circle is the track.
    void sectorFollowsTheAngle_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("filled");
        QTest::newRow("0") << 0.0 << "";
        QTest::newRow("negative") << -45.0 << "";
        QTest::newRow("90") << 90.0 << "ur";
        QTest::newRow("180") << 180.0 << "ur lr";
        QTest::newRow("270") << 270.0 << "ur lr ll";
        QTest::newRow("360") << 360.0 << "ur lr ll ul";
        QTest::newRow("above 360") << 400.0 << "ur lr ll ul";
    }
    void sectorFollowsTheAngle() {
        QFETCH(double, angle);
        QFETCH(QString, filled);
        const QImage image = Paint({100, 100}, angle);
        for (const char* quarter : {"ur", "lr", "ll", "ul"}) {
            const bool inSector = filled.contains(QLatin1String(quarter));
            QCOMPARE(Quarter(image, quarter), inSector ? Fill : Track);
        }
        // Outside the circle nothing is drawn.
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(image.pixelColor(98, 98).alpha(), 0);
    }

    void emptySizeDrawsNothing_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("no width") << QSize(0, 36);
        QTest::newRow("no height") << QSize(36, 0);
        QTest::newRow("nothing") << QSize(0, 0);
    }
    void emptySizeDrawsNothing() {
        QFETCH(QSize, size);
        const QImage image = Paint(size, 180);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void missingColoursDrawNothingOfTheirPart() {
        // No fill: only the track, whatever the angle.
        QImage image = Paint({100, 100}, 270, QColor());
        for (const char* quarter : {"ur", "lr", "ll", "ul"})
            QCOMPARE(Quarter(image, quarter), Track);
        // No track: what the sector leaves stays transparent.
        image = Paint({100, 100}, 90, Fill, QColor());
        QCOMPARE(Quarter(image, "ur"), Fill);
        QCOMPARE(Quarter(image, "ll").alpha(), 0);
    }

    // The item paints the picture the function draws, for every angle it is given.
    void itemPaintsWhatTheFunctionDraws() {
        CountdownPieControl item;
        QCOMPARE(item.Angle(), 360.0);
        QVERIFY(!item.Fill().isValid());
        item.setSize({36, 36});
        item.SetFill(Fill);
        item.SetTrackFill(Track);
        for (double angle : {0.0, 12.0, 90.0, 348.0, 12.0, 360.0}) {
            item.SetAngle(angle);
            QImage painted(36, 36, QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::transparent);
            {
                QPainter painter(&painted);
                item.paint(&painter);
            }
            QImage drawn(36, 36, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                PaintCountdownPie(painter, QSizeF(36, 36), angle, Fill, Track);
            }
            QCOMPARE(painted, drawn);
        }
        item.paint(nullptr);
    }

    // In a 36 by 20 item the circle has the smaller side as diameter, centred in the longer.
    void nonSquareItemCentresTheCircle() {
        const QImage image = Paint({36, 20}, 360);
        QCOMPARE(image.pixelColor(18, 10), Fill);
        QCOMPARE(image.pixelColor(10, 10), Fill);
        QCOMPARE(image.pixelColor(26, 10), Fill);
        QCOMPARE(image.pixelColor(6, 10).alpha(), 0);
        QCOMPARE(image.pixelColor(30, 10).alpha(), 0);
    }
};

QTEST_MAIN(CountdownPieTest)
#include "tst_countdownpie.moc"
