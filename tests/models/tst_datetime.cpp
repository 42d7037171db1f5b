#include "models/DateTime.h"
#include "models/Guid.h"

#include <QTest>

class DateTimeTest : public QObject {
    Q_OBJECT

private slots:
    // Local times are those of a zone five hours west of UTC, without daylight saving time,
    // so that conversions move the clock (the zone is looked up once, on first use).
    void initTestCase() { qputenv("TZ", "Etc/GMT+5"); }

    void roundTripForm_data() {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<QString>("text");
        // 2023-11-14 22:13:20 UTC plus a fraction.
        QTest::newRow("utc") << qint64(DateTime::UnixEpochTicks + 1'700'000'000LL * 10'000'000 +
                                       1234567)
                             << QStringLiteral("2023-11-14T22:13:20.1234567Z");
        QTest::newRow("year 1") << qint64(864'000'000'000)
                                << QStringLiteral("0001-01-02T00:00:00.0000000Z");
        QTest::newRow("leap day") << qint64(DateTime::UnixEpochTicks + 951'782'400LL * 10'000'000)
                                  << QStringLiteral("2000-02-29T00:00:00.0000000Z");
    }
    void roundTripForm() {
        QFETCH(qint64, ticks);
        QFETCH(QString, text);
        const DateTime utc(ticks, DateTime::Kind::Utc);
        QCOMPARE(utc.ToRoundTripString(), text);
        const auto parsed = DateTime::TryParse(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->Ticks(), utc.ToLocalTime().Ticks());
        QCOMPARE(parsed->GetKind(), DateTime::Kind::Local);
        QCOMPARE(parsed->ToUniversalTime().Ticks(), ticks);
    }

    void localRoundTripKeepsInstant() {
        const DateTime now = DateTime::UtcNow();
        const QString localText = now.ToLocalTime().ToRoundTripString();
        QVERIFY(localText.contains(QLatin1Char('+')) ||
                localText.lastIndexOf(QLatin1Char('-')) > 10);
        QCOMPARE(DateTime::TryParse(localText)->ToUniversalTime().Ticks(), now.Ticks());
    }

    // A conversion past year 1 or year 9999 stops at the edge, so the result still has a
    // text form that reads back.
    void conversionsStopAtTheCalendarEdges_data() {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("toLocal");
        QTest::addColumn<qint64>("converted");
        constexpr qint64 hour = 3600 * DateTime::TicksPerSecond;
        QTest::newRow("UTC minimum to local")
            << qint64(0) << int(DateTime::Kind::Utc) << true << qint64(0);
        QTest::newRow("early UTC time to local")
            << 3 * hour << int(DateTime::Kind::Utc) << true << qint64(0);
        QTest::newRow("first local hour to local")
            << 6 * hour << int(DateTime::Kind::Utc) << true << hour;
        QTest::newRow("local maximum to UTC")
            << qint64(DateTime::MaxTicks) << int(DateTime::Kind::Local) << false
            << qint64(DateTime::MaxTicks);
        QTest::newRow("unmarked maximum to UTC")
            << qint64(DateTime::MaxTicks) << int(DateTime::Kind::Unspecified) << false
            << qint64(DateTime::MaxTicks);
        QTest::newRow("late local time to UTC")
            << qint64(DateTime::MaxTicks - 6 * hour) << int(DateTime::Kind::Local) << false
            << qint64(DateTime::MaxTicks - hour);
    }
    void conversionsStopAtTheCalendarEdges() {
        QFETCH(qint64, ticks);
        QFETCH(int, kind);
        QFETCH(bool, toLocal);
        QFETCH(qint64, converted);
        const DateTime time(ticks, DateTime::Kind(kind));
        const DateTime result = toLocal ? time.ToLocalTime() : time.ToUniversalTime();
        QCOMPARE(result.Ticks(), converted);
        const QString text = result.ToRoundTripString();
        QVERIFY2(DateTime::TryParse(text), qPrintable(text));
    }

    void parseForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        QTest::newRow("no zone") << "2024-05-01T12:30:00.5" << true
                                 << int(DateTime::Kind::Unspecified);
        QTest::newRow("offset") << "2024-05-01T12:30:00+02:00" << true
                                << int(DateTime::Kind::Local);
        QTest::newRow("blank separator")
            << "2024-05-01 12:30:00" << true << int(DateTime::Kind::Unspecified);
        QTest::newRow("date only") << "2024-05-01" << true << int(DateTime::Kind::Unspecified);
        QTest::newRow("bad month") << "2024-13-01T00:00:00Z" << false << 0;
        QTest::newRow("bad day") << "2023-02-29T00:00:00Z" << false << 0;
        QTest::newRow("number") << "1700000000" << false << 0;
        QTest::newRow("word") << "yesterday" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }
    void parseForms() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        const auto parsed = DateTime::TryParse(text);
        QCOMPARE(bool(parsed), ok);
        if (ok)
            QCOMPARE(int(parsed->GetKind()), kind);
    }

    void offsetConvertsInstant() {
        const auto a = DateTime::TryParse(QStringLiteral("2024-05-01T12:00:00+02:00"));
        const auto b = DateTime::TryParse(QStringLiteral("2024-05-01T10:00:00Z"));
        QCOMPARE(a->Ticks(), b->Ticks());
    }

    void guidForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::newRow("hyphenated") << id << true;
        QTest::newRow("upper") << id.toUpper() << true;
        QTest::newRow("digits") << QString(id).remove(QLatin1Char('-')) << true;
        QTest::newRow("braces") << "{" + id + "}" << true;
        QTest::newRow("parentheses") << " (" + id + ") " << true;
        QTest::newRow("record")
            << "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}" << true;
        QTest::newRow("mixed brackets") << "{" + id + ")" << false;
        QTest::newRow("integer") << "42" << false;
        QTest::newRow("empty") << "" << false;
    }
    void guidForms() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const auto parsed = Guid::TryParse(text);
        QCOMPARE(bool(parsed), ok);
        if (ok)
            QCOMPARE(Guid::ToText(*parsed), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    }
};

QTEST_GUILESS_MAIN(DateTimeTest)
#include "tst_datetime.moc"
