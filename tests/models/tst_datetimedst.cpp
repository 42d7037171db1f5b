#include "models/DateTime.h"

#include <QTest>

namespace {

DateTime Utc(const char* text) {
    return DateTime::TryParse(QString::fromLatin1(text))->ToUniversalTime();
}

} // namespace

// Local times in a zone with daylight saving time. A program of its own, since the zone is
// looked up once, on first use.
class DateTimeDstTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void localTimeKeepsTheOffsetOfItsInstant_data() {
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("local");
        // 02:00 to 03:00 local time happens twice when summer time ends, once in each offset.
        QTest::newRow("autumn hour, first pass") << "2023-10-29T00:30:00.0000000Z"
                                                 << "2023-10-29T02:30:00.0000000+02:00";
        QTest::newRow("autumn hour, second pass") << "2023-10-29T01:30:00.0000000Z"
                                                  << "2023-10-29T02:30:00.0000000+01:00";
        QTest::newRow("just before the change") << "2023-10-29T00:59:59.9999999Z"
                                                << "2023-10-29T02:59:59.9999999+02:00";
        QTest::newRow("at the change") << "2023-10-29T01:00:00.0000000Z"
                                       << "2023-10-29T02:00:00.0000000+01:00";
        QTest::newRow("spring") << "2023-03-26T01:30:00.0000000Z"
                                << "2023-03-26T03:30:00.0000000+02:00";
        QTest::newRow("winter") << "2024-01-15T12:00:00.0000000Z"
                                << "2024-01-15T13:00:00.0000000+01:00";
        // Local mean time, +00:53:28, before Berlin took standard time in 1893: the text
        // form has whole minutes only.
        QTest::newRow("local mean time") << "1005-10-29T00:30:00.0000000Z"
                                         << "1005-10-29T01:23:00.0000000+00:53";
    }
    void localTimeKeepsTheOffsetOfItsInstant() {
        QFETCH(QString, utc);
        QFETCH(QString, local);
        const DateTime instant = Utc(qPrintable(utc));
        QCOMPARE(instant.ToRoundTripString(), utc);

        const DateTime converted = instant.ToLocalTime();
        QCOMPARE(converted.GetKind(), DateTime::Kind::Local);
        QCOMPARE(converted.ToRoundTripString(), local);
        QCOMPARE(converted.ToUniversalTime().ToRoundTripString(), utc);
        QCOMPARE(converted.ToUnixMilliseconds(), instant.ToUnixMilliseconds());
        QCOMPARE(converted.ToQDateTime().toMSecsSinceEpoch(), instant.ToUnixMilliseconds());

        // Stored as text and read back, as the repositories do.
        const auto parsed = DateTime::TryParse(local);
        QVERIFY(parsed);
        QCOMPARE(parsed->ToRoundTripString(), local);
        QCOMPARE(parsed->ToUniversalTime().ToRoundTripString(), utc);
        QCOMPARE(DateTime::TryParse(utc)->ToRoundTripString(), local);
    }

    // A clock time given without its instant has no offset to keep: it is taken in the
    // offset the zone gives it, as before.
    void bareLocalClockTime() {
        const DateTime local = *DateTime::TryParse(QStringLiteral("2024-07-01T12:00:00"));
        const DateTime marked(local.Ticks(), DateTime::Kind::Local);
        QCOMPARE(marked.ToRoundTripString(), QStringLiteral("2024-07-01T12:00:00.0000000+02:00"));
        QCOMPARE(marked.ToUniversalTime().ToRoundTripString(),
                 QStringLiteral("2024-07-01T10:00:00.0000000Z"));
    }
};

QTEST_GUILESS_MAIN(DateTimeDstTest)
#include "tst_datetimedst.moc"
