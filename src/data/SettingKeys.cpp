/*
 * Pairs one parse and one format function for each stored form and publishes the pairs as codec
 * constants. Setting::Find turns a missing row into none before it calls Parse, so a parser's own
 * none means unreadable text, for which Setting::Read gives the default. The text, switch and list
 * parsers accept whatever they get, so their defaults apply only when there is no row.
 */
#include "data/SettingKeys.h"

namespace {

std::optional<QString> ParseText(const QString& stored) {
    return stored;
}

QString FormatText(const QString& value) {
    return value;
}

// "1" is compared before trimming, so " 1" is off while " TRUE " is on.
std::optional<bool> ParseSwitch(const QString& stored) {
    if (stored == u"1")
        return true;
    // NULs count as blanks: a text padded with them by another writer still reads as it says.
    const auto trimmedAway = [](QChar c) { return c.isSpace() || c.isNull(); };
    QStringView text(stored);
    // The emptiness test must come first: front() needs a character, and a text of blanks alone
    // shrinks to nothing, which then reads as off.
    while (!text.isEmpty() && trimmedAway(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && trimmedAway(text.back()))
        text.chop(1);
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

QString FormatSwitch(const bool& value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<bool> ParseExactTrue(const QString& stored) {
    return stored == u"True";
}

QString FormatCapitalised(const bool& value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// An empty text or one beyond 32 bits, such as "2147483648", fails the conversion and gives none;
// " +15 " gives 15.
std::optional<int> ParseInt32(const QString& stored) {
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// With "0" or "-5" stored, AutoLockMinutes therefore reads as its default of 5.
std::optional<int> ParsePositiveInt32(const QString& stored) {
    const std::optional<int> value = ParseInt32(stored);
    return value && *value > 0 ? value : std::nullopt;
}

QString FormatInt32(const int& value) {
    return QString::number(value);
}

// "ntp" matches neither spelling and gives none.
std::optional<TimeSource> ParseTimeSource(const QString& stored) {
    if (stored == u"System" || stored == u"0")
        return TimeSource::System;
    if (stored == u"Ntp" || stored == u"1")
        return TimeSource::Ntp;
    return std::nullopt;
}

QString FormatTimeSource(const TimeSource& value) {
    return value == TimeSource::Ntp ? QStringLiteral("Ntp") : QStringLiteral("System");
}

// ";a;; b" gives "a" and " b"; an empty text gives an empty list.
std::optional<QStringList> ParseList(const QString& stored) {
    return stored.split(u';', Qt::SkipEmptyParts);
}

QString FormatList(const QStringList& value) {
    // An empty list joins to the null text, which the table cannot store.
    return value.isEmpty() ? QStringLiteral("") : value.join(u';');
}

std::optional<DateTime> ParseTime(const QString& stored) {
    return DateTime::TryParse(stored);
}

QString FormatTime(const DateTime& value) {
    return value.ToRoundTripString();
}

} // namespace

// Constant-initialised, so the table's constants can copy them whatever the order of start-up.
namespace SettingCodecs {
constinit const SettingCodec<QString> Text{ParseText, FormatText};
constinit const SettingCodec<bool> Switch{ParseSwitch, FormatSwitch};
constinit const SettingCodec<bool> ExactTrue{ParseExactTrue, FormatCapitalised};
constinit const SettingCodec<int> Int32{ParseInt32, FormatInt32};
constinit const SettingCodec<int> PositiveInt32{ParsePositiveInt32, FormatInt32};
constinit const SettingCodec<TimeSource> TimeSourceName{ParseTimeSource, FormatTimeSource};
constinit const SettingCodec<QStringList> List{ParseList, FormatList};
constinit const SettingCodec<DateTime> Time{ParseTime, FormatTime};
} // namespace SettingCodecs
