#include "models/DateTime.h"

#include "models/TextCursor.h"

#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <limits>

namespace {

const QTimeZone& LocalZone() {
    // Looking the zone up is costly (it reads the zone files); the program's zone is fixed.
    static const QTimeZone local = QTimeZone::systemTimeZone();
    return local;
}

// The zone is asked in whole milliseconds since 1970.
int64_t UnixMilliseconds(int64_t utcTicks) {
    return (utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
}

// The text form holds whole minutes. Local mean time before a zone had standard time has
// seconds too (Berlin +00:53:28 until 1893); cut so, a time reads back as the same instant.
int WholeMinutes(int offsetSeconds) {
    return offsetSeconds / 60 * 60;
}

int64_t LocalOffsetSecondsAtUtc(int64_t utcTicks) {
    return WholeMinutes(LocalZone().offsetFromUtc(
        QDateTime::fromMSecsSinceEpoch(UnixMilliseconds(utcTicks), Qt::UTC)));
}

// Offset of the local zone for a local clock time (the offset in force at that moment).
int64_t LocalOffsetSecondsAtLocal(int64_t localTicks) {
    // Two passes settle the offset around a transition.
    int64_t offset = LocalOffsetSecondsAtUtc(localTicks);
    offset = LocalOffsetSecondsAtUtc(localTicks - offset * DateTime::TicksPerSecond);
    return offset;
}

// A conversion that would leave years 1 to 9999 stops at their edge instead.
int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

QString TwoDigits(int64_t v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 0001-01-01 to the given date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day) {
    const int y = year - 1;
    int64_t days = int64_t(y) * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

struct Civil {
    int year, month, day, hour, minute, second;
    int64_t fraction; // 100-ns units within the second
};

Civil ToCivil(int64_t ticks) {
    int64_t days = ticks / (86400 * DateTime::TicksPerSecond);
    int64_t rest = ticks % (86400 * DateTime::TicksPerSecond);
    // 400-year cycles keep the loop below short.
    constexpr int64_t daysPer400 = 146097;
    int year = 1 + int(days / daysPer400) * 400;
    days %= daysPer400;
    while (true) {
        const int len = IsLeapYear(year) ? 366 : 365;
        if (days < len)
            break;
        days -= len;
        ++year;
    }
    int month = 1;
    while (days >= DaysInMonth(year, month)) {
        days -= DaysInMonth(year, month);
        ++month;
    }
    Civil c{};
    c.year = year;
    c.month = month;
    c.day = int(days) + 1;
    c.hour = int(rest / (3600 * DateTime::TicksPerSecond));
    rest %= 3600 * DateTime::TicksPerSecond;
    c.minute = int(rest / (60 * DateTime::TicksPerSecond));
    rest %= 60 * DateTime::TicksPerSecond;
    c.second = int(rest / DateTime::TicksPerSecond);
    c.fraction = rest % DateTime::TicksPerSecond;
    return c;
}

} // namespace

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const int64_t ticks = duration_cast<nanoseconds>(sinceEpoch).count() / 100;
    return {UnixEpochTicks + ticks, Kind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    return {UnixEpochTicks + ms * TicksPerMillisecond, Kind::Utc};
}

DateTime DateTime::FromQDateTime(const QDateTime& value) {
    const DateTime utc = FromUnixMilliseconds(value.toMSecsSinceEpoch());
    return value.timeSpec() == Qt::UTC ? utc : utc.ToLocalTime();
}

int64_t LocalOffsets::SecondsAtUtc(int64_t utcTicks) {
    const int64_t ms = UnixMilliseconds(utcTicks);
    if (_last < _spans.size() && _spans[_last].Contains(ms))
        return _spans[_last].OffsetSeconds;
    for (size_t i = 0; i < _spans.size(); ++i) {
        if (_spans[i].Contains(ms)) {
            _last = i;
            return _spans[i].OffsetSeconds;
        }
    }
    // Finding a stretch costs more than one look-up: a read of times from many stretches asks
    // the zone directly beyond the first few.
    const std::optional<Span> span = _spans.size() < MaxSpans ? SpanAround(ms) : std::nullopt;
    if (!span)
        return LocalOffsetSecondsAtUtc(utcTicks);
    _spans.push_back(*span);
    _last = _spans.size() - 1;
    return span->OffsetSeconds;
}

std::optional<LocalOffsets::Span> LocalOffsets::SpanAround(int64_t ms) {
    constexpr int64_t Before = std::numeric_limits<int64_t>::min();
    constexpr int64_t After = std::numeric_limits<int64_t>::max();
    const QTimeZone& zone = LocalZone();
    const auto offsetAt = [&](int64_t at) {
        return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC));
    };
    const int offset = offsetAt(ms);
    if (!zone.hasTransitions())
        return Span{Before, After, WholeMinutes(offset)};
    // The offset holds from the transition at or before this moment up to the next one.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    const QTimeZone::OffsetData previous = zone.previousTransition(at.addMSecs(1));
    QTimeZone::OffsetData next = zone.nextTransition(at);
    // Exactly at the last transition its zone file lists, Qt finds no next one although the
    // zone's rule goes on; a moment later it does.
    if (!next.atUtc.isValid())
        next = zone.nextTransition(at.addMSecs(1));
    const Span span{previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch() : Before,
                    next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : After,
                    WholeMinutes(offset)};
    // Both ends are checked against the offsets themselves; any doubt leaves the moment alone.
    if ((span.FromMs != Before && offsetAt(span.FromMs) != offset) ||
        (span.ToMs != After && offsetAt(span.ToMs - 1) != offset))
        return std::nullopt;
    return span;
}

int64_t DateTime::LocalOffsetSeconds() const {
    return _offsetSeconds != UnknownOffset ? _offsetSeconds : LocalOffsetSecondsAtLocal(_ticks);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == Kind::Utc)
        return *this;
    return {ClampTicks(_ticks - LocalOffsetSeconds() * TicksPerSecond), Kind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == Kind::Local)
        return *this;
    const int64_t utcTicks = ToUniversalTime()._ticks;
    return LocalAt(utcTicks, LocalOffsetSecondsAtUtc(utcTicks));
}

DateTime DateTime::LocalAt(int64_t utcTicks, int64_t offsetSeconds) {
    const int64_t ticks = utcTicks + offsetSeconds * TicksPerSecond;
    // At the calendar's edges the clock time is cut off and no longer matches the offset.
    if (ticks != ClampTicks(ticks))
        return {ClampTicks(ticks), Kind::Local};
    return {ticks, int32_t(offsetSeconds)};
}

int64_t DateTime::ToUnixMilliseconds() const {
    return (ToUniversalTime()._ticks - UnixEpochTicks) / TicksPerMillisecond;
}

QDateTime DateTime::ToQDateTime() const {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ToUnixMilliseconds(), Qt::UTC);
    return _kind == Kind::Utc ? utc : utc.toLocalTime();
}

QString DateTime::ToRoundTripString() const {
    const Civil c = ToCivil(_ticks);
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(c.year, 4, 10, QLatin1Char('0'))
                       .arg(TwoDigits(c.month), TwoDigits(c.day), TwoDigits(c.hour),
                            TwoDigits(c.minute), TwoDigits(c.second))
                       .arg(c.fraction, 7, 10, QLatin1Char('0'));
    if (_kind == Kind::Utc) {
        text += QLatin1Char('Z');
    } else if (_kind == Kind::Local) {
        const int64_t offset = LocalOffsetSeconds() / 60;
        const int64_t magnitude = offset < 0 ? -offset : offset;
        text += (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) + TwoDigits(magnitude / 60) +
                QLatin1Char(':') + TwoDigits(magnitude % 60);
    }
    return text;
}

std::optional<DateTime> DateTime::TryParse(const QString& text) {
    return Parse(text, nullptr);
}

std::optional<DateTime> DateTime::TryParse(const QString& text, LocalOffsets& offsets) {
    return Parse(text, &offsets);
}

std::optional<DateTime> DateTime::Parse(const QString& text, LocalOffsets* offsets) {
    TextCursor at(text);
    at.SkipBlanks();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!at.Digits(4, year) || !at.Skip(u'-') || !at.Digits(2, month) || !at.Skip(u'-') ||
        !at.Digits(2, day))
        return std::nullopt;
    int64_t fraction = 0;
    // A time follows only "T" or one blank directly before its digits; a blank before anything
    // else belongs to the white space before the zone.
    if ((at.Is(u'T') || at.Is(u' ')) && at.IsDigit(1)) {
        at.Advance();
        if (!at.Digits(2, hour) || !at.Skip(u':') || !at.Digits(2, minute))
            return std::nullopt;
        if (at.Skip(u':')) {
            if (!at.Digits(2, second))
                return std::nullopt;
            if (at.Is(u'.') || at.Is(u',')) {
                at.Advance();
                // Up to seven digits count; any further ones are dropped, not rounded.
                int digits = 0;
                for (; at.IsDigit(); at.Advance(), ++digits) {
                    if (digits < 7)
                        fraction = fraction * 10 + at.Digit();
                }
                if (digits == 0)
                    return std::nullopt;
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t ticks =
        (DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) *
            TicksPerSecond +
        fraction;

    at.SkipBlanks();
    std::optional<int64_t> offsetMinutes;
    if (at.Skip(u'Z')) {
        offsetMinutes = 0;
    } else if (at.Is(u'+') || at.Is(u'-')) {
        const int sign = at.Is(u'-') ? -1 : 1;
        at.Advance();
        int hh = 0, mm = 0;
        if (!at.Digits(2, hh))
            return std::nullopt;
        // Minutes are optional, with or without a colon before them.
        if (at.Is(u':') ? at.IsDigit(1) && at.IsDigit(2) : at.IsDigit() && at.IsDigit(1)) {
            at.Skip(u':');
            at.Digits(2, mm);
        }
        if (hh > 14 || mm > 59)
            return std::nullopt;
        offsetMinutes = sign * (hh * 60 + mm);
    }
    at.SkipBlanks();
    if (!at.AtEnd())
        return std::nullopt;

    if (!offsetMinutes)
        return DateTime(ticks, Kind::Unspecified);
    const int64_t utcTicks = ticks - *offsetMinutes * 60 * TicksPerSecond;
    if (utcTicks < 0 || utcTicks > MaxTicks)
        return std::nullopt;
    if (offsets == nullptr)
        return DateTime(utcTicks, Kind::Utc).ToLocalTime();
    return LocalAt(utcTicks, offsets->SecondsAtUtc(utcTicks));
}
