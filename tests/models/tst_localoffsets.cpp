#include "models/DateTime.h"

#include <QTest>

#include <algorithm>

// A read of many rows converts their times to local time with offsets they share. In a zone
// with daylight saving time they must be exactly the offsets of a conversion on its own,
// whatever order the times come in.
class LocalOffsetsTest : public QObject {
    Q_OBJECT

    struct Case {
        const char* Utc;
        // The local clock time it reads as, in Berlin.
        const char* Local;
    };

    static inline const Case Cases[] = {
        {"2024-01-01T12:00:00Z", "2024-01-01T13:00:00"},
        {"2024-07-01T12:00:00Z", "2024-07-01T14:00:00"},
        {"2024-07-01T14:00:00+02:00", "2024-07-01T14:00:00"},
        // Spring forward: the last tick and millisecond before the change, and the change.
        {"2024-03-31T00:59:59.9999999Z", "2024-03-31T01:59:59.9999999"},
        {"2024-03-31T00:59:59.999Z", "2024-03-31T01:59:59.9990000"},
        {"2024-03-31T01:00:00.0000000Z", "2024-03-31T03:00:00.0000000"},
        // Fall back: the local hour from two to three comes twice.
        {"2024-10-27T00:59:59.9999999Z", "2024-10-27T02:59:59.9999999"},
        {"2024-10-27T01:00:00.0000000Z", "2024-10-27T02:00:00.0000000"},
        // The last change the zone file lists, then the zone's rule.
        {"2037-10-25T01:00:00Z", "2037-10-25T02:00:00"},
        {"2037-10-24T23:59:59Z", "2037-10-25T01:59:59"},
        {"2038-07-01T00:00:00Z", "2038-07-01T02:00:00"},
        {"5497-10-18T17:24:22Z", "5497-10-18T19:24:22"},
        {"5497-12-01T00:00:00Z", "5497-12-01T01:00:00"},
        // Before the first change: local mean time (+00:53:28), cut to the whole minutes that
        // the text form holds.
        {"1800-06-01T00:00:00Z", "1800-06-01T00:53:00"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:53:00"},
        // Past the end of year 9999 the conversion stops at its last tick.
        {"9999-12-31T23:00:00Z", "9999-12-31T23:59:59.9999999"},
    };

    static void CheckRead(const Case& c, const std::optional<DateTime>& read) {
        QVERIFY2(read, c.Utc);
        QCOMPARE(read->GetKind(), DateTime::Kind::Local);
        QCOMPARE(read->Ticks(), DateTime::TryParse(QString::fromLatin1(c.Local))->Ticks());
    }

private slots:
    // The zone is looked up on first use: set it before anything converts.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void sharedOffsetsReadLikeSingleConversions() {
        LocalOffsets forward;
        for (const Case& c : Cases) {
            CheckRead(c, DateTime::TryParse(QString::fromLatin1(c.Utc), forward));
            CheckRead(c, DateTime::TryParse(QString::fromLatin1(c.Utc)));
        }
        LocalOffsets backward;
        for (auto it = std::rbegin(Cases); it != std::rend(Cases); ++it)
            CheckRead(*it, DateTime::TryParse(QString::fromLatin1(it->Utc), backward));
    }

    // Times from more stretches than the offsets keep still read right.
    void manyStretches() {
        LocalOffsets offsets;
        for (int year = 1990; year < 2030; ++year) {
            for (int month : {1, 7}) {
                const QString text = QStringLiteral("%1-%2-15T12:00:00Z")
                                         .arg(year)
                                         .arg(month, 2, 10, QLatin1Char('0'));
                // Without its "Z" the text reads as that clock time, unconverted.
                const int64_t utcTicks = DateTime::TryParse(text.chopped(1))->Ticks();
                QCOMPARE(DateTime::TryParse(text, offsets)->Ticks(),
                         utcTicks + (month == 7 ? 7200 : 3600) * DateTime::TicksPerSecond);
            }
        }
    }
};

QTEST_GUILESS_MAIN(LocalOffsetsTest)
#include "tst_localoffsets.moc"
