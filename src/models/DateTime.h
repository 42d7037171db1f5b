#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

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
    // The UTC offset of a local value, in seconds.
    int64_t LocalOffsetSeconds() const;

    int64_t _ticks = 0;
    Kind _kind = Kind::Unspecified;
    // For local values made from an instant; otherwise looked up from the clock time.
    int32_t _offsetSeconds = UnknownOffset;
};
