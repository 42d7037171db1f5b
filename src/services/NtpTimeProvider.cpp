#include "services/NtpTimeProvider.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr size_t PacketSize = 48;
// Room for extension fields or a MAC after the 48-byte header; only the header is read.
constexpr size_t ReceiveBufferSize = 512;
constexpr size_t OriginOffset = 24;
constexpr size_t TransmitOffset = 40;
constexpr uint8_t ClientRequest = 0x1B; // leap indicator 0, version 3, mode 3 (client)
constexpr int ServerMode = 4;
constexpr int LeapAlarm = 3; // the server's clock is not synchronised
constexpr int MaxStratum = 15;
// Ticks from 0001-01-01 to the NTP epoch, 1900-01-01T00:00:00Z.
constexpr int64_t NtpEpochTicks = DateTime::UnixEpochTicks - 2'208'988'800LL * 10'000'000;

class SocketHandle {
public:
    explicit SocketHandle(int fd) : _fd(fd) {}
    ~SocketHandle() {
        if (_fd >= 0)
            ::close(_fd);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

uint32_t ReadBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The first IPv4 address of the host; an address literal resolves to itself.
std::optional<in_addr> ResolveIPv4(const QString& host) {
    const QByteArray name = host.toUtf8();
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return address;
}

// Waits for the socket to become readable, at most until the deadline.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Past the deadline even a datagram already queued is too late, so a flood cannot
        // keep the query going.
        if (left.count() <= 0)
            return false;
        pollfd request{fd, POLLIN, 0};
        const int ready = ::poll(&request, 1, int(left.count()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// The transmit time of a reply to `request`, when the reply is one to believe.
std::optional<DateTime> ParseReply(const unsigned char* reply, size_t length,
                                   const std::array<unsigned char, PacketSize>& request) {
    if (length < PacketSize)
        return std::nullopt;
    const int leap = reply[0] >> 6;
    const int mode = reply[0] & 0x07;
    const int stratum = reply[1]; // 0 is a kiss-o'-death message
    if (mode != ServerMode || leap == LeapAlarm || stratum < 1 || stratum > MaxStratum)
        return std::nullopt;
    // The server echoes our transmit time as its origin time; anything else is not an
    // answer to this request (stale, or spoofed).
    if (std::memcmp(reply + OriginOffset, request.data() + TransmitOffset, 8) != 0)
        return std::nullopt;
    const uint32_t seconds = ReadBigEndian32(reply + TransmitOffset);
    const uint32_t fraction = ReadBigEndian32(reply + TransmitOffset + 4);
    if (seconds == 0 && fraction == 0)
        return std::nullopt;
    // The 32-bit seconds wrap on 2036-02-07; with the top bit clear they belong to the
    // next era (RFC 4330), which keeps the client right until 2104.
    const uint64_t sinceEpoch = seconds & 0x8000'0000u ? seconds : seconds + (1ULL << 32);
    const uint64_t ms = sinceEpoch * 1000 + ((uint64_t(fraction) * 1000) >> 32);
    return DateTime(NtpEpochTicks + int64_t(ms) * DateTime::TicksPerMillisecond,
                    DateTime::Kind::Utc);
}

} // namespace

std::optional<DateTime> NtpTimeProvider::GetNetworkTimeAsync(const QString& ntpServer,
                                                             int timeoutMs) {
    try {
        const auto address = ResolveIPv4(ntpServer);
        if (!address)
            return std::nullopt;

        const SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (socket.Get() < 0)
            return std::nullopt;
        // At least a millisecond: a zero time-out would mean "wait forever" to the socket.
        const int waitMs = std::max(timeoutMs, 1);
        const timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
        if (::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
            return std::nullopt;

        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(_port);
        server.sin_addr = *address;
        if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0)
            return std::nullopt;

        std::array<unsigned char, PacketSize> request{};
        request[0] = ClientRequest;
        // A random transmit time that the server must echo back as the origin time.
        const quint64 nonce = QRandomGenerator::system()->generate64();
        std::memcpy(request.data() + TransmitOffset, &nonce, sizeof nonce);
        if (::send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL) !=
            ssize_t(request.size()))
            return std::nullopt;

        // A datagram that fails the checks (junk, or a stale or forged reply) is passed over:
        // the real reply may still come before the deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::array<unsigned char, ReceiveBufferSize> reply{};
        while (WaitReadable(socket.Get(), deadline)) {
            const ssize_t received = ::recv(socket.Get(), reply.data(), reply.size(), MSG_DONTWAIT);
            if (received < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    continue;
                return std::nullopt;
            }
            if (const auto time = ParseReply(reply.data(), size_t(received), request))
                return time;
        }
        return std::nullopt;
    } catch (...) {
        // No error leaves a query: a failure is an absent time.
        return std::nullopt;
    }
}

std::optional<int64_t> NtpTimeProvider::GetTimeOffsetAsync(const QString& ntpServer,
                                                           int timeoutMs) {
    const auto serverTime = GetNetworkTimeAsync(ntpServer, timeoutMs);
    if (!serverTime)
        return std::nullopt;
    // No round-trip correction: the offset includes the reply's network delay.
    return serverTime->Ticks() - DateTime::UtcNow().Ticks();
}
