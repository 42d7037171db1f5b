#pragma once

#include "models/DateTime.h"
#include "utils/OtpConstants.h"

#include <QString>
#include <cstdint>
#include <optional>

// Time-based codes (RFC 6238) on top of HotpGenerator. Stateless; safe from any thread.
// Without a time the current UTC time is used. A period below one second has no time
// steps: the code is the empty text, the counter and the seconds left are 0.
class TotpGenerator {
public:
    static QString GenerateTotp(const QString& secret, int digits = OtpConstants::DefaultDigits,
                                int period = OtpConstants::DefaultPeriod,
                                std::optional<DateTime> utcNow = std::nullopt);

    // Seconds left in the current time step: 1..period, never 0 for a valid period.
    static int GetRemainingSeconds(int period = OtpConstants::DefaultPeriod,
                                   std::optional<DateTime> utcNow = std::nullopt);

    // The time-step number. The kind of the time is not looked at: pass UTC.
    static int64_t GetCurrentCounter(DateTime utcNow, int period);
};
