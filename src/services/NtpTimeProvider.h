#pragma once

#include "services/INtpTimeProvider.h"

// SNTP over IPv4 UDP. Each query has its own socket and buffer, so concurrent queries do
// not interfere. A reply is believed only when it is a well-formed, synchronised server
// answer to this very request; anything else is passed over while the query waits, up to
// its time-out, for one that is.
class NtpTimeProvider final : public INtpTimeProvider {
public:
    static constexpr uint16_t NtpPort = 123;

    // The port is for tests that run their own responder on the loopback interface.
    explicit NtpTimeProvider(uint16_t port = NtpPort) : _port(port) {}

    std::optional<DateTime> GetNetworkTimeAsync(const QString& ntpServer,
                                                int timeoutMs = DefaultTimeoutMs) override;
    std::optional<int64_t> GetTimeOffsetAsync(const QString& ntpServer,
                                              int timeoutMs = DefaultTimeoutMs) override;

private:
    const uint16_t _port;
};
