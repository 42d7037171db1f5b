/*
 * Checks OtpService's codes, remaining seconds and verification against a clock the tests control.
 * ScriptedClock hands out prepared times, so expected codes can be written down and clock readings
 * counted. A time code is the counter code for step seconds / period, which lets verifyWindow make
 * codes for neighbouring steps with HotpGenerator and offer them to VerifyOtp. The clock is
 * declared before the service in each test and so outlives it.
 */
#include "services/ITimeService.h"
#include "services/OtpService.h"
#include "utils/HotpGenerator.h"

#include <QTest>

#include <deque>

namespace {

const QString RfcSecret = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");

// extraTicks reaches between whole seconds: with 10,000,000 ticks to a second, 9,999,999 is the
// last instant before the next one.
DateTime AtUnixSeconds(qint64 seconds, qint64 extraTicks = 0) {
    return DateTime(DateTime::UnixEpochTicks + seconds * DateTime::TicksPerSecond + extraTicks,
                    DateTime::Kind::Utc);
}

// A clock that answers with the queued times in order, then keeps the last one.
class ScriptedClock final : public ITimeService {
public:
    explicit ScriptedClock(std::deque<DateTime> times) : _times(std::move(times)) {}
    DateTime UtcNow() const override {
        ++Reads;
        const DateTime now = _times.front();
        if (_times.size() > 1)
            _times.pop_front();
        return now;
    }
    void InitializeAsync() override {}
    void UpdateTimeOffsetAsync() override {}

    mutable int Reads = 0;

private:
    mutable std::deque<DateTime> _times;
};

} // namespace

class OtpServiceTest : public QObject {
    Q_OBJECT

private slots:
    void codesFollowTheServiceClock() {
        // Far from the real time, so that the system clock cannot give the same code.
        const ScriptedClock clock({AtUnixSeconds(1111111109)});
        const OtpService service(clock);
        QCOMPARE(service.GenerateTotp(RfcSecret, 8, 30), QStringLiteral("07081804"));
        // 1111111109 = 37037036 * 30 + 29, so one second of the step is left.
        QCOMPARE(service.GetRemainingSeconds(30), 1);
        // Depends on the counter alone; the clock plays no part.
        QCOMPARE(service.GenerateHotp(RfcSecret, 9), QStringLiteral("520489"));
    }

    // The code is computed first, then the seconds left, each with its own clock reading.
    void totpWithRemainingReadsClockTwice() {
        // One tick before the step changes, then just after. Step 1 covers seconds 30 to 59, so
        // the code is still the old one while a full 30 seconds remain; a single reading would
        // have given 1.
        const ScriptedClock clock({AtUnixSeconds(59, 9'999'999), AtUnixSeconds(60)});
        const OtpService service(clock);
        const auto [code, remaining] = service.GetTotpWithRemaining(RfcSecret, 8, 30);
        QCOMPARE(clock.Reads, 2);
        QCOMPARE(code, QStringLiteral("94287082")); // step 1
        QCOMPARE(remaining, 30);                    // already step 2
    }

    // A bad period leaves nothing to count, so the seconds are 0. Bad digits spoil only the code:
    // at second 59 a 30-second period still has 1 second left.
    void invalidValuesGiveEmptyCodeAndNoSeconds_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("remaining");
        QTest::newRow("period 0") << 6 << 0 << 0;
        QTest::newRow("negative period") << 6 << -30 << 0;
        QTest::newRow("digits 0") << 0 << 30 << 1;
        QTest::newRow("digits 11") << 11 << 30 << 1;
    }
    void invalidValuesGiveEmptyCodeAndNoSeconds() {
        QFETCH(int, digits);
        QFETCH(int, period);
        QFETCH(int, remaining);
        const ScriptedClock clock({AtUnixSeconds(59)});
        const OtpService service(clock);
        const auto [code, seconds] = service.GetTotpWithRemaining(RfcSecret, digits, period);
        QCOMPARE(code, QStringLiteral(""));
        QCOMPARE(seconds, remaining);
        // An empty input must not pass for the empty code.
        QVERIFY(!service.VerifyOtp(RfcSecret, QStringLiteral(""), digits, period, 1));
    }

    void verifyWindow_data() {
        QTest::addColumn<int>("stepOffset");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("current, tolerance 1") << 0 << 1 << true;
        QTest::newRow("previous, tolerance 1") << -1 << 1 << true;
        QTest::newRow("next, tolerance 1") << 1 << 1 << true;
        QTest::newRow("two back, tolerance 1") << -2 << 1 << false;
        QTest::newRow("two ahead, tolerance 1") << 2 << 1 << false;
        QTest::newRow("current, tolerance 0") << 0 << 0 << true;
        QTest::newRow("previous, tolerance 0") << -1 << 0 << false;
        QTest::newRow("next, tolerance 0") << 1 << 0 << false;
        // The window runs from -tolerance to +tolerance, so a negative value makes it empty and
        // even the current code fails.
        QTest::newRow("current, negative tolerance") << 0 << -1 << false;
        QTest::newRow("two back, tolerance 2") << -2 << 2 << true;
    }
    void verifyWindow() {
        QFETCH(int, stepOffset);
        QFETCH(int, tolerance);
        QFETCH(bool, accepted);
        // Step 37037036. With tolerance 1 the steps 37037035 to 37037037 are accepted.
        const qint64 counter = 1111111109 / 30;
        const ScriptedClock clock({AtUnixSeconds(1111111109)});
        const OtpService service(clock);
        const QString otp = HotpGenerator::GenerateHotp(RfcSecret, counter + stepOffset, 6);
        QCOMPARE(service.VerifyOtp(RfcSecret, otp, 6, 30, tolerance), accepted);
    }

    void verifyComparesExactly_data() {
        QTest::addColumn<QString>("otp");
        QTest::newRow("other code") << "000000";
        QTest::newRow("with blank") << "081804 ";
        QTest::newRow("8-digit code at 6 digits") << "07081804";
        QTest::newRow("empty") << "";
    }
    void verifyComparesExactly() {
        QFETCH(QString, otp);
        const ScriptedClock clock({AtUnixSeconds(1111111109)});
        const OtpService service(clock);
        // The right code has to pass first, or the refusal below would prove nothing. These are
        // the last six digits of the 8-digit code 07081804, which itself must not pass at 6
        // digits.
        QVERIFY(service.VerifyOtp(RfcSecret, QStringLiteral("081804"), 6, 30, 0));
        QVERIFY(!service.VerifyOtp(RfcSecret, otp, 6, 30, 0));
    }
};

QTEST_GUILESS_MAIN(OtpServiceTest)
#include "tst_otpservice.moc"
