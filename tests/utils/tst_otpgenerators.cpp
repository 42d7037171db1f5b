/*
 * Checks the one-time code generators against published vectors and against each other. Counter
 * codes are compared with the RFC 4226 table; the time-based tests then reduce a moment to a step
 * number and expect the code that the counter generator gives for that number. Qt pairs a slot
 * with its table through the _data suffix, and the types streamed into a row must equal the column
 * types. The tests share nothing but constants.
 */
#include "utils/HotpGenerator.h"
#include "utils/TotpGenerator.h"

#include <QTest>
#include <QtConcurrent/QtConcurrentMap>

#include <climits>

namespace {

// "12345678901234567890", the key of the RFC 4226 and RFC 6238 SHA-1 vectors.
const QString RfcSecret = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
// RFC 4226 appendix D, counters 0 to 9.
const char* const RfcHotpCodes[] = {"755224", "287082", "359152", "969429", "338314",
                                    "254676", "287922", "162583", "399871", "520489"};

// A tick is a ten-millionth of a second, so extraTicks reaches moments between whole seconds: 29 s
// plus 9'999'999 ticks is the last tick before second 30. Negative seconds give times before 1970.
DateTime AtUnixSeconds(qint64 seconds, qint64 extraTicks = 0) {
    return DateTime(DateTime::UnixEpochTicks + seconds * DateTime::TicksPerSecond + extraTicks,
                    DateTime::Kind::Utc);
}

} // namespace

class OtpGeneratorsTest : public QObject {
    Q_OBJECT

private slots:
    void hotpRfc4226_data() {
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("code");
        for (int i = 0; i < 10; ++i)
            QTest::addRow("counter %d", i) << qint64(i) << QString::fromLatin1(RfcHotpCodes[i]);
    }
    void hotpRfc4226() {
        QFETCH(qint64, counter);
        QFETCH(QString, code);
        // No digit count is passed, so the vectors also pin the default of six.
        QCOMPARE(HotpGenerator::GenerateHotp(RfcSecret, counter), code);
    }

    // The truncated values of RFC 4226 appendix D decide the leading zeros.
    void digitCounts_data() {
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("code");
        // The counter 0 rows cut the same truncated value, 1284755224, to its last digits: one
        // digit gives 4, eight give 84755224. The value has 31 bits, at most 2147483647, so ten
        // digits hold it whole.
        QTest::newRow("1 digit") << qint64(0) << 1 << "4";
        QTest::newRow("8 digits") << qint64(0) << 8 << "84755224";
        QTest::newRow("10 digits is the whole value") << qint64(0) << 10 << "1284755224";
        QTest::newRow("10 digits padded") << qint64(2) << 10 << "0137359152";
        QTest::newRow("9 digits padded") << qint64(7) << 9 << "082162583";
        QTest::newRow("10 digits padded twice") << qint64(7) << 10 << "0082162583";
    }
    void digitCounts() {
        QFETCH(qint64, counter);
        QFETCH(int, digits);
        QFETCH(QString, code);
        QCOMPARE(HotpGenerator::GenerateHotp(RfcSecret, counter, digits), code);
    }

    void digitCountOutOfRangeGivesEmptyText_data() {
        QTest::addColumn<int>("digits");
        // The accepted range is 1 to 10, so 0 and 11 lie just outside it. The int extremes would
        // upset code that does arithmetic with the count before checking it.
        QTest::newRow("0") << 0;
        QTest::newRow("-6") << -6;
        QTest::newRow("11") << 11;
        QTest::newRow("INT_MIN") << INT_MIN;
        QTest::newRow("INT_MAX") << INT_MAX;
    }
    void digitCountOutOfRangeGivesEmptyText() {
        QFETCH(int, digits);
        const QString hotp = HotpGenerator::GenerateHotp(RfcSecret, 1, digits);
        // QString treats null and empty as equal, so the QCOMPARE below could not tell them apart.
        QVERIFY(!hotp.isNull());
        QCOMPARE(hotp, QStringLiteral(""));
        QCOMPARE(TotpGenerator::GenerateTotp(RfcSecret, digits, 30, AtUnixSeconds(59)),
                 QStringLiteral(""));
    }

    // HMAC with an empty key, and not with the key of the code computed just before.
    void secretWithoutBytesStillGivesCode_data() {
        QTest::addColumn<QString>("secret");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        // Base32 uses A to Z and 2 to 7. None of these characters belongs to it, so skipping them
        // leaves no key bytes and the code must equal that of the rows above.
        QTest::newRow("nothing from the alphabet") << QStringLiteral("0189 -==");
    }
    void secretWithoutBytesStillGivesCode() {
        QFETCH(QString, secret);
        // This call has to come first: a key left behind in reused state would make the next line
        // give 287082 again.
        QCOMPARE(HotpGenerator::GenerateHotp(RfcSecret, 1), QStringLiteral("287082"));
        QCOMPARE(HotpGenerator::GenerateHotp(secret, 1), QStringLiteral("812658"));
    }

    void secretFormsGiveSameCode() {
        QCOMPARE(HotpGenerator::GenerateHotp(QStringLiteral("gezd gnbv gy3t qojq gezd gnbv "
                                                            "gy3t qojq"),
                                             3),
                 QStringLiteral("969429"));
    }

    // RFC 6238 appendix B, SHA-1 column.
    void totpRfc6238_data() {
        // The counter is the seconds divided by 30. Second 59 gives 1, and 94287082 ends in
        // 287082, the six-digit code of counter 1. A step starts at 1111111110, so the rows on
        // either side of it use counters 37037036 and 37037037.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("code");
        QTest::newRow("59") << qint64(59) << "94287082";
        QTest::newRow("1111111109") << qint64(1111111109) << "07081804";
        QTest::newRow("1111111111") << qint64(1111111111) << "14050471";
        QTest::newRow("1234567890") << qint64(1234567890) << "89005924";
        QTest::newRow("2000000000") << qint64(2000000000) << "69279037";
        QTest::newRow("20000000000") << qint64(20000000000) << "65353130";
    }
    void totpRfc6238() {
        QFETCH(qint64, seconds);
        QFETCH(QString, code);
        QCOMPARE(TotpGenerator::GenerateTotp(RfcSecret, 8, 30, AtUnixSeconds(seconds)), code);
    }

    void timeSteps_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<int>("period");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<int>("remaining");
        // The seconds left are the period minus the position within the step, so a step start
        // gives the whole period and the last second gives 1, even at 29.9999999 s.
        QTest::newRow("epoch") << qint64(0) << qint64(0) << 30 << qint64(0) << 30;
        QTest::newRow("one second in") << qint64(1) << qint64(0) << 30 << qint64(0) << 29;
        QTest::newRow("last second of step")
            << qint64(29) << qint64(9'999'999) << 30 << qint64(0) << 1;
        QTest::newRow("step start") << qint64(30) << qint64(0) << 30 << qint64(1) << 30;
        QTest::newRow("59 s") << qint64(59) << qint64(0) << 30 << qint64(1) << 1;
        QTest::newRow("period 1") << qint64(59) << qint64(5'000'000) << 1 << qint64(59) << 1;
        QTest::newRow("period 60")
            << qint64(1'700'000'000) << qint64(0) << 60 << qint64(28'333'333) << 40;
        QTest::newRow("longest period") << qint64(1'700'000'000) << qint64(0) << INT_MAX
                                        << qint64(0) << int(INT_MAX - 1'700'000'000);
        // Before 1970 the seconds count is negative and truncates toward zero; the seconds
        // left must still lie in 1..period.
        QTest::newRow("before epoch") << qint64(-1) << qint64(0) << 30 << qint64(0) << 1;
        // Here the division is exact, -30 / 30 = -1, and the full 30 seconds are left, whereas
        // second -1 shares counter 0 with the first step after 1970.
        QTest::newRow("step before epoch") << qint64(-30) << qint64(0) << 30 << qint64(-1) << 30;
        QTest::newRow("minimum date") << qint64(-DateTime::UnixEpochTicks / 10'000'000) << qint64(0)
                                      << 30 << qint64(-2'071'186'560) << 30;
    }
    void timeSteps() {
        QFETCH(qint64, seconds);
        QFETCH(qint64, ticks);
        QFETCH(int, period);
        QFETCH(qint64, counter);
        QFETCH(int, remaining);
        const DateTime time = AtUnixSeconds(seconds, ticks);
        QCOMPARE(TotpGenerator::GetCurrentCounter(time, period), counter);
        QCOMPARE(TotpGenerator::GetRemainingSeconds(period, time), remaining);
        // A TOTP is the HOTP of its step number, and the rows before 1970 demand this for negative
        // counters too.
        QCOMPARE(TotpGenerator::GenerateTotp(RfcSecret, 6, period, time),
                 HotpGenerator::GenerateHotp(RfcSecret, counter, 6));
    }

    void periodBelowOneHasNoSteps_data() {
        QTest::addColumn<int>("period");
        QTest::newRow("0") << 0;
        QTest::newRow("-30") << -30;
        QTest::newRow("INT_MIN") << INT_MIN;
    }
    void periodBelowOneHasNoSteps() {
        QFETCH(int, period);
        const DateTime time = AtUnixSeconds(59);
        QCOMPARE(TotpGenerator::GetCurrentCounter(time, period), qint64(0));
        QCOMPARE(TotpGenerator::GetRemainingSeconds(period, time), 0);
        QCOMPARE(TotpGenerator::GetRemainingSeconds(period), 0);
        const QString code = TotpGenerator::GenerateTotp(RfcSecret, 6, period, time);
        QVERIFY(!code.isNull());
        QCOMPARE(code, QStringLiteral(""));
    }

    void currentTimeByDefault() {
        const int remaining = TotpGenerator::GetRemainingSeconds();
        QVERIFY(remaining >= 1 && remaining <= 30);
        // The clock may enter a new step between these calls. Reading it before and after brackets
        // the moment the generator used, so its code matches one of the two unless the call
        // outlasts a whole step.
        const DateTime before = DateTime::UtcNow();
        const QString code = TotpGenerator::GenerateTotp(RfcSecret);
        const DateTime after = DateTime::UtcNow();
        QVERIFY(code == TotpGenerator::GenerateTotp(RfcSecret, 6, 30, before) ||
                code == TotpGenerator::GenerateTotp(RfcSecret, 6, 30, after));
    }

    // The generators are called from the UI thread and worker threads alike.
    void concurrentCallsAgree() {
        QList<qint64> counters;
        for (int i = 0; i < 2000; ++i)
            counters.append(i % 10);
        // The results keep the order of the input, so codes[i] belongs to counter i % 10, and
        // state shared between threads would show up as a wrong code.
        const QList<QString> codes = QtConcurrent::blockingMapped(counters, [](qint64 counter) {
            return HotpGenerator::GenerateHotp(RfcSecret, counter);
        });
        for (int i = 0; i < counters.size(); ++i)
            QCOMPARE(codes[i], QString::fromLatin1(RfcHotpCodes[i % 10]));
    }
};

QTEST_GUILESS_MAIN(OtpGeneratorsTest)
#include "tst_otpgenerators.moc"
