#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class LocalOffsets;

// A point in time with 100-nanosecond resolution and a zone marker, as stored in the
// database ("2024-05-01T12:00:00.1234567Z"). QDateTime keeps milliseconds only.
class DateTime {
public:
    enum class Kind { Unspecified, Utc, Local };

    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMillisecond = 10'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, Kind kind) : _ticks(ticks), _kind(kind) {}

    static DateTime UtcNow();
    static DateTime Now();
    static constexpr DateTime MinValue() { return {}; }
    static DateTime FromQDateTime(const QDateTime& value);
    static DateTime FromUnixMilliseconds(int64_t ms);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr Kind GetKind() const { return _kind; }

    // Local and Unspecified values are taken as local clock time when converting to UTC. A
    // local value made by ToLocalTime keeps the offset of its instant, so a clock time that
    // occurs twice (the hour when daylight saving time ends) converts back to the right one.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    int64_t ToUnixMilliseconds() const;
    QDateTime ToQDateTime() const;

    // The round-trip form: seven fraction digits, then "Z", "+hh:mm" or nothing.
    QString ToRoundTripString() const;

    // ISO 8601 date-time, with or without fraction (up to seven digits) and zone, with "T"
    // or a blank between date and time, or a date alone. A value with a zone is returned
    // as local time; one without keeps its clock value, unmarked.
    static std::optional<DateTime> TryParse(const QString& text);
    // The same, converting to local time with offsets that a read of many times shares.
    static std::optional<DateTime> TryParse(const QString& text, LocalOffsets& offsets);

    // Tick equality only: the zone marker is not compared.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) {
        return a._ticks == b._ticks;
    }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) {
        return a._ticks <=> b._ticks;
    }

private:
    static constexpr int32_t UnknownOffset = INT32_MIN;

    constexpr DateTime(int64_t ticks, int32_t offsetSeconds)
        : _ticks(ticks), _kind(Kind::Local), _offsetSeconds(offsetSeconds) {}
    // The local time of a UTC time, given the local zone's offset there.
    static DateTime LocalAt(int64_t utcTicks, int64_t offsetSeconds);
    static std::optional<DateTime> Parse(const QString& text, LocalOffsets* offsets);
    // The UTC offset of a local value, in seconds.
    int64_t LocalOffsetSeconds() const;

    int64_t _ticks = 0;
    Kind _kind = Kind::Unspecified;
    // For local values made from an instant; otherwise looked up from the clock time.
    int32_t _offsetSeconds = UnknownOffset;
};

// The local zone's offsets from UTC for converting many times in one go, as a read of many rows
// does: the zone is asked once per stretch between two of its transitions instead of once per
// time. Gives exactly the offsets of ToLocalTime. One reader at a time; not shared.
class LocalOffsets {
public:
    // Seconds east of UTC of the local zone at this UTC time.
    int64_t SecondsAtUtc(int64_t utcTicks);

private:
    // One offset from FromMs up to, but not including, ToMs (milliseconds since 1970).
    struct Span {
        int64_t FromMs;
        int64_t ToMs;
        int OffsetSeconds;
        bool Contains(int64_t ms) const { return ms >= FromMs && ms < ToMs; }
    };
    static constexpr size_t MaxSpans = 16;
    // The stretch of one offset around this moment, unless the zone leaves it in doubt.
    static std::optional<Span> SpanAround(int64_t ms);

    std::vector<Span> _spans;
    size_t _last = 0;
};
