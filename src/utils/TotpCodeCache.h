#pragma once

#include "models/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The time-based code of one secret as a display refreshes it every second: the secret is
// decoded only when it changes, and the code computed only when the time step, the secret or
// the digit count changes, so a refresh inside a step costs no HMAC. Not thread-safe; one per
// account card. The decoded key is wiped when it is replaced or goes away.
class TotpCodeCache {
public:
    struct Reading {
        QString Code;
        int RemainingSeconds = 0;
    };

    TotpCodeCache() = default;
    TotpCodeCache(const TotpCodeCache&) = delete;
    TotpCodeCache& operator=(const TotpCodeCache&) = delete;
    ~TotpCodeCache();

    // The code at `utcNow` and the seconds left in its step (1..period), as TotpGenerator gives
    // them. A period below 1 or a digit count outside 1..10 gives the empty code and 0 seconds.
    // Throws std::runtime_error only when the HMAC itself fails.
    Reading Read(const QString& secret, int digits, int period, DateTime utcNow);

private:
    void ForgetKey();

    QString _secret;
    QByteArray _key;
    bool _hasKey = false;
    int _digits = 0;
    int _period = 0;
    int64_t _step = 0;
    bool _hasCode = false;
    QString _code;
};
