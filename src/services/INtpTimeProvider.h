#pragma once

#include "models/DateTime.h"

#include <QString>
#include <cstdint>
#include <optional>

// A minimal SNTP client. Blocking: call it off the UI thread.
class INtpTimeProvider {
public:
    static constexpr int DefaultTimeoutMs = 3000;

    virtual ~INtpTimeProvider() = default;

    // The server's UTC time, or nothing on any failure (no error leaves the call).
    virtual std::optional<DateTime> GetNetworkTimeAsync(const QString& ntpServer,
                                                        int timeoutMs = DefaultTimeoutMs) = 0;
    // The server's time minus the local UTC time, in 100-ns ticks, or nothing.
    virtual std::optional<int64_t> GetTimeOffsetAsync(const QString& ntpServer,
                                                      int timeoutMs = DefaultTimeoutMs) = 0;
};
