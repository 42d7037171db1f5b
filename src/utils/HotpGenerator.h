#pragma once

#include "utils/OtpConstants.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Counter-based codes (RFC 4226), always HMAC-SHA1. Stateless; safe from any thread.
class HotpGenerator {
public:
    static constexpr int MinDigits = 1;
    // 10^10 exceeds the 31-bit truncated value, so more digits would only add zeros.
    static constexpr int MaxDigits = 10;

    static bool IsValidDigits(int digits) { return digits >= MinDigits && digits <= MaxDigits; }

    // The secret is Base32 (foreign characters skipped; an empty key still yields a code).
    // A digit count outside MinDigits..MaxDigits gives the empty text.
    static QString GenerateHotp(const QString& secret, int64_t counter,
                                int digits = OtpConstants::DefaultDigits);
    // The same from the decoded key, for callers that keep it between codes.
    static QString GenerateHotpFromKey(const QByteArray& key, int64_t counter,
                                       int digits = OtpConstants::DefaultDigits);
};
