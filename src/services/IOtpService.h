#pragma once

#include "models/DateTime.h"
#include "utils/OtpConstants.h"

#include <QString>
#include <cstdint>
#include <utility>

// One-time codes at the time of the application's clock.
class IOtpService {
public:
    virtual ~IOtpService() = default;

    // The instant the codes are computed for: the application's clock, NTP-corrected when
    // chosen. A caller that computes many codes reads it once, so all of them agree.
    virtual DateTime UtcNow() const = 0;

    virtual QString GenerateTotp(const QString& secret, int digits = OtpConstants::DefaultDigits,
                                 int period = OtpConstants::DefaultPeriod) const = 0;
    virtual QString GenerateHotp(const QString& secret, int64_t counter,
                                 int digits = OtpConstants::DefaultDigits) const = 0;
    virtual int GetRemainingSeconds(int period) const = 0;
    // The code and the seconds left; the clock is read once for each, so on a step
    // boundary the pair may straddle two steps (it is a display value).
    virtual std::pair<QString, int>
    GetTotpWithRemaining(const QString& secret, int digits = OtpConstants::DefaultDigits,
                         int period = OtpConstants::DefaultPeriod) const = 0;
    // True when otp is the code of the current time step or of one up to `tolerance`
    // steps before or after it.
    virtual bool VerifyOtp(const QString& secret, const QString& otp,
                           int digits = OtpConstants::DefaultDigits,
                           int period = OtpConstants::DefaultPeriod, int tolerance = 1) const = 0;
};
