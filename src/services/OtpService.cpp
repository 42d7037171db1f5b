/*
 * Makes and checks one-time codes by handing the static generators either the time service's clock
 * or a counter from the caller. Time-based calls read that clock on each call, so code, countdown
 * and verification all follow its correction. Verification turns the time into a counter and
 * compares counter-based codes around it.
 */
#include "services/OtpService.h"

#include "utils/HotpGenerator.h"
#include "utils/TotpGenerator.h"

QString OtpService::GenerateTotp(const QString& secret, int digits, int period) const {
    return TotpGenerator::GenerateTotp(secret, digits, period, _timeService.UtcNow());
}

QString OtpService::GenerateHotp(const QString& secret, int64_t counter, int digits) const {
    return HotpGenerator::GenerateHotp(secret, counter, digits);
}

int OtpService::GetRemainingSeconds(int period) const {
    return TotpGenerator::GetRemainingSeconds(period, _timeService.UtcNow());
}

std::pair<QString, int> OtpService::GetTotpWithRemaining(const QString& secret, int digits,
                                                         int period) const {
    QString code = GenerateTotp(secret, digits, period);
    const int remaining = GetRemainingSeconds(period);
    return {std::move(code), remaining};
}

bool OtpService::VerifyOtp(const QString& secret, const QString& otp, int digits, int period,
                           int tolerance) const {
    // Without a valid digit count or period every code is the empty text, which must not
    // verify an empty input.
    if (!HotpGenerator::IsValidDigits(digits) || period < 1)
        return false;
    const int64_t counter = TotpGenerator::GetCurrentCounter(_timeService.UtcNow(), period);
    // At 59 seconds past the Unix epoch with period 30 the counter is 1, so tolerance 1 tries 0, 1
    // and 2. A negative tolerance tries none and returns false.
    for (int64_t i = -int64_t(tolerance); i <= tolerance; ++i) {
        if (HotpGenerator::GenerateHotp(secret, counter + i, digits) == otp)
            return true;
    }
    return false;
}
