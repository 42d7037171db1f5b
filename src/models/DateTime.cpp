#include "models/DateTime.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <chrono>

namespace {

int64_t LocalOffsetSecondsAtUtc(int64_t utcTicks) {
    // Looking the zone up is costly (it reads the zone files); the program's zone is fixed.
    static const QTimeZone local = QTimeZone::systemTimeZone();
    const int64_t ms = (utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
    // The text form holds whole minutes. Local mean time before a zone had standard time has
    // seconds too (Berlin +00:53:28 until 1893); cut so, a time reads back as the same instant.
    return local.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)) / 60 * 60;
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
    const DateTime utc = ToUniversalTime();
    const int64_t offset = LocalOffsetSecondsAtUtc(utc._ticks);
    const int64_t ticks = utc._ticks + offset * TicksPerSecond;
    // At the calendar's edges the clock time is cut off and no longer matches the offset.
    if (ticks != ClampTicks(ticks))
        return {ClampTicks(ticks), Kind::Local};
    return {ticks, int32_t(offset)};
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
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,7})\d*)?)?)?)"
        R"(\s*(Z|[+-]\d{2}(?::?\d{2})?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int64_t fraction = 0;
    if (!m.captured(7).isEmpty())
        fraction = m.captured(7).leftJustified(7, QLatin1Char('0')).toLongLong();

    const int64_t ticks =
        (DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) *
            TicksPerSecond +
        fraction;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return DateTime(ticks, Kind::Unspecified);

    int64_t offsetMinutes = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        const int hh = digits.left(2).toInt();
        const int mm = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (hh > 14 || mm > 59)
            return std::nullopt;
        offsetMinutes = (hh * 60 + mm) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    const int64_t utcTicks = ticks - offsetMinutes * 60 * TicksPerSecond;
    if (utcTicks < 0 || utcTicks > MaxTicks)
        return std::nullopt;
    return DateTime(utcTicks, Kind::Utc).ToLocalTime();
}
