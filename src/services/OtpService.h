/*
 * Offers time-based and counter-based codes, the seconds left in a period, and verification, over
 * a borrowed time service. Time-based calls take no time argument, while counter-based ones leave
 * it to the caller to keep and advance the counter.
 */
#pragma once

#include "services/IOtpService.h"
#include "services/ITimeService.h"

// Codes from the static generators at ITimeService::UtcNow, so that they follow the NTP
// correction. Holds no mutable state.
class OtpService final : public IOtpService {
public:
    explicit OtpService(const ITimeService& timeService) : _timeService(timeService) {}

    DateTime UtcNow() const override { return _timeService.UtcNow(); }
    QString GenerateTotp(const QString& secret, int digits = OtpConstants::DefaultDigits,
                         int period = OtpConstants::DefaultPeriod) const override;
    QString GenerateHotp(const QString& secret, int64_t counter,
                         int digits = OtpConstants::DefaultDigits) const override;
    int GetRemainingSeconds(int period) const override;
    std::pair<QString, int>
    GetTotpWithRemaining(const QString& secret, int digits = OtpConstants::DefaultDigits,
                         int period = OtpConstants::DefaultPeriod) const override;
    // The tolerance counts whole periods on each side of the current one, not seconds.
    bool VerifyOtp(const QString& secret, const QString& otp,
                   int digits = OtpConstants::DefaultDigits,
                   int period = OtpConstants::DefaultPeriod, int tolerance = 1) const override;

private:
    // Not owned: the time service must outlive this object.
    const ITimeService& _timeService;
};
