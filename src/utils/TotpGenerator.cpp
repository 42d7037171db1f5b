/*
 * Turns a time into a step number by dividing its Unix seconds by the period, and passes that
 * number to HotpGenerator as the counter.
 */
#include "utils/TotpGenerator.h"

#include "utils/HotpGenerator.h"

namespace {

// Whole seconds since the Unix epoch, truncated toward zero.
int64_t UnixSeconds(DateTime time) {
    return (time.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

} // namespace

QString TotpGenerator::GenerateTotp(const QString& secret, int digits, int period,
                                    std::optional<DateTime> utcNow) {
    if (period < 1)
        return QStringLiteral("");
    return HotpGenerator::GenerateHotp(
        secret, GetCurrentCounter(utcNow ? *utcNow : DateTime::UtcNow(), period), digits);
}

int TotpGenerator::GetRemainingSeconds(int period, std::optional<DateTime> utcNow) {
    if (period < 1)
        return 0;
    // Floored remainder, so that times before 1970 also stay within 1..period.
    int64_t intoStep = UnixSeconds(utcNow ? *utcNow : DateTime::UtcNow()) % period;
    // The C++ remainder takes the sign of the dividend: at -10 s with period 30 it is -10, raised
    // to 20, which leaves 10 seconds.
    if (intoStep < 0)
        intoStep += period;
    return static_cast<int>(period - intoStep);
}

int64_t TotpGenerator::GetCurrentCounter(DateTime utcNow, int period) {
    if (period < 1)
        return 0;
    // With period 30, second 59 is in step 1 and second 60 starts step 2.
    return UnixSeconds(utcNow) / period;
}
