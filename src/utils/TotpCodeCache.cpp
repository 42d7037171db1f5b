/*
 * Keeps the decoded key and the last code between reads and redoes each step only when its inputs
 * change. Read refreshes the key first, then the code, and works out the seconds left on every
 * call.
 */
#include "utils/TotpCodeCache.h"

#include "utils/Base32.h"
#include "utils/HotpGenerator.h"
#include "utils/TotpGenerator.h"

#include <openssl/crypto.h>

TotpCodeCache::~TotpCodeCache() {
    ForgetKey();
}

TotpCodeCache::Reading TotpCodeCache::Read(const QString& secret, int digits, int period,
                                           DateTime utcNow) {
    if (period < 1 || !HotpGenerator::IsValidDigits(digits))
        return {QStringLiteral(""), 0};
    if (!_hasKey || secret != _secret) {
        // Wipes the old bytes before the assignment drops them, and clears _hasKey until the new
        // key is in place.
        ForgetKey();
        _key = Base32::Decode(secret);
        _secret = secret;
        _hasKey = true;
        // A new key outdates the code even within the same time step.
        _hasCode = false;
    }
    const int64_t step = TotpGenerator::GetCurrentCounter(utcNow, period);
    if (!_hasCode || step != _step || digits != _digits || period != _period) {
        // Marked stale first, so a failing HMAC is tried again at the next read.
        _hasCode = false;
        _code = HotpGenerator::GenerateHotpFromKey(_key, step, digits);
        _step = step;
        _digits = digits;
        _period = period;
        _hasCode = true;
    }
    return {_code, TotpGenerator::GetRemainingSeconds(period, utcNow)};
}

void TotpCodeCache::ForgetKey() {
    // Must precede clear(), which gives up the buffer; unlike a plain memset, OPENSSL_cleanse is
    // not optimised away.
    if (!_key.isEmpty())
        OPENSSL_cleanse(_key.data(), size_t(_key.size()));
    _key.clear();
    _hasKey = false;
}
