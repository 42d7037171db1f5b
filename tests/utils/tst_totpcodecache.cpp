/*
 * Checks that a caching reader of one-time codes cannot be told apart from computing each code
 * anew. One cache serves all combinations of secret, digits, period and time, so an entry reused
 * for the wrong input shows up as a mismatch with TotpGenerator. The other tests pin one known
 * code and the empty result for invalid settings.
 */
#include "utils/TotpCodeCache.h"
#include "utils/TotpGenerator.h"

#include <QTest>

namespace {

DateTime At(int64_t unixSeconds) {
    return {DateTime::UnixEpochTicks + unixSeconds * DateTime::TicksPerSecond, DateTime::Kind::Utc};
}

} // namespace

class TotpCodeCacheTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever was read before, a read gives what the generator gives for the same input.
    void readsAsTheGeneratorComputes() {
        TotpCodeCache cache;
        const QString secrets[] = {QStringLiteral("JBFHX9CSUMMI2IFV"),
                                   QStringLiteral("gezd gnbv gy3t qojq"), QStringLiteral("")};
        // With period 30, the first three times share a step (1234567890 is 41152263 * 30),
        // 1234567920 starts the next one, and 59 and 0 jump back to earlier steps.
        const int64_t times[] = {1234567890, 1234567891, 1234567919, 1234567920, 59, 0};
        for (const QString& secret : secrets) {
            for (int digits : {6, 8, 1, 10}) {
                for (int period : {30, 60, 1}) {
                    for (int64_t time : times) {
                        const TotpCodeCache::Reading reading =
                            cache.Read(secret, digits, period, At(time));
                        QCOMPARE(reading.Code,
                                 TotpGenerator::GenerateTotp(secret, digits, period, At(time)));
                        // The seconds left change within a step while the code does not, so they
                        // cannot be kept along with it.
                        QCOMPARE(reading.RemainingSeconds,
                                 TotpGenerator::GetRemainingSeconds(period, At(time)));
                    }
                }
            }
        }
    }

    // Fixed values catch an error that cache and generator would share. The time is the first
    // second of a step, so all 30 seconds remain.
    void acceptanceCode() {
        TotpCodeCache cache;
        const auto reading = cache.Read(QStringLiteral("JBFHX9CSUMMI2IFV"), 6, 30, At(1234567890));
        QCOMPARE(reading.Code, QStringLiteral("742275"));
        QCOMPARE(reading.RemainingSeconds, 30);
    }

    void noCodeWithoutAValidPeriodOrDigitCount_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("period");
        QTest::newRow("period 0") << 6 << 0;
        QTest::newRow("negative period") << 6 << -1;
        QTest::newRow("no digits") << 0 << 30;
        QTest::newRow("eleven digits") << 11 << 30;
    }
    void noCodeWithoutAValidPeriodOrDigitCount() {
        QFETCH(int, digits);
        QFETCH(int, period);
        TotpCodeCache cache;
        // Fills the cache with a valid code for the same secret and time, which the invalid read
        // must not hand back.
        cache.Read(QStringLiteral("JBFHX9CSUMMI2IFV"), 6, 30, At(1234567890));
        const auto reading =
            cache.Read(QStringLiteral("JBFHX9CSUMMI2IFV"), digits, period, At(1234567890));
        QCOMPARE(reading.Code, QStringLiteral(""));
        // QString compares null and empty as equal, so the check above would let a null code
        // through.
        QVERIFY(!reading.Code.isNull());
        QCOMPARE(reading.RemainingSeconds, 0);
    }
};

QTEST_MAIN(TotpCodeCacheTest)
#include "tst_totpcodecache.moc"
