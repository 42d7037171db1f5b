#pragma once

#include "data/Setting.h"
#include "models/DateTime.h"
#include "models/TimeSource.h"

#include <QString>
#include <QStringList>

// The stored forms of the settings' values. Each reads what it writes and the other texts the
// key's readers have always taken.
namespace SettingCodecs {
// The text as it is, also when empty.
extern const SettingCodec<QString> Text;
// Written "true" or "false". On: exactly "1", or "true" in any letter case with white space and
// NULs around it; any other text is off.
extern const SettingCodec<bool> Switch;
// Written "True" or "False". On: exactly "True"; any other text, "true" included, is off.
extern const SettingCodec<bool> ExactTrue;
// A decimal 32-bit integer, white space around it and a sign allowed; written in decimal.
extern const SettingCodec<int> Int32;
// The same, and none for 0 and below: a count of minutes or seconds that is no count.
extern const SettingCodec<int> PositiveInt32;
// The member name ("System", "Ntp") or its number ("0", "1"), letter case as written.
extern const SettingCodec<TimeSource> TimeSourceName;
// Pieces joined by ";"; empty pieces are skipped, the others are not trimmed.
extern const SettingCodec<QStringList> List;
// Written with seven fraction digits and the zone; read with or without fraction and zone, a
// time with a zone as local time.
extern const SettingCodec<DateTime> Time;
} // namespace SettingCodecs

// The table of the settings the program reads or writes: each has a constant here, with its
// default and stored form, and a place in Known; a key that only another program or an older
// version wrote is unknown.
namespace SettingKeys {
// The setup wizard runs while the theme or the language is blank; a theme other than "Dark" is
// light.
inline const Setting<QString> Theme{QStringLiteral("Theme"), QStringLiteral("Light"),
                                    SettingCodecs::Text};
inline const Setting<QString> Language{QStringLiteral("Language"), QStringLiteral("zh-CN"),
                                       SettingCodecs::Text};
inline const Setting<bool> BlockScreenshots{QStringLiteral("Security.BlockScreenshots"), false,
                                            SettingCodecs::Switch};
inline const Setting<bool> AppLockEnabled{QStringLiteral("Security.AppLockEnabled"), false,
                                          SettingCodecs::Switch};
inline const Setting<bool> IdleAutoLockEnabled{QStringLiteral("Security.IdleAutoLockEnabled"),
                                               false, SettingCodecs::Switch};
inline const Setting<int> AutoLockMinutes{QStringLiteral("AutoLockMinutes"), 5,
                                          SettingCodecs::PositiveInt32};
// Null when no row exists, so that a later read looks again; blank: no master password.
inline const Setting<QString> MasterPasswordHash{QStringLiteral("MasterPasswordHash"), QString(),
                                                 SettingCodecs::Text};
inline const Setting<bool> ClipboardClearEnabled{QStringLiteral("Security.ClipboardClearEnabled"),
                                                 false, SettingCodecs::Switch};
inline const Setting<int> ClipboardClearDelaySeconds{
    QStringLiteral("Security.ClipboardClearDelaySeconds"), 30, SettingCodecs::PositiveInt32};
inline const Setting<bool> CategoryManualSortMode{QStringLiteral("Category.ManualSortMode"), false,
                                                  SettingCodecs::Switch};
inline const Setting<::TimeSource> TimeSource{QStringLiteral("Time.Source"), ::TimeSource::System,
                                              SettingCodecs::TimeSourceName};
// Empty: the built-in public server.
inline const Setting<QString> NtpServer{QStringLiteral("Time.NtpServer"), QStringLiteral(""),
                                        SettingCodecs::Text};
inline const Setting<QStringList> CustomNtpServers{
    QStringLiteral("Time.CustomNtpServers"), {}, SettingCodecs::List};
inline const Setting<bool> ShowRawLog{QStringLiteral("Logs.ShowRawLog"), false,
                                      SettingCodecs::ExactTrue};
// Local time with its offset. Never: the earliest time, a backup long overdue.
inline const Setting<DateTime> LastBackupTime{QStringLiteral("LastBackupTime"),
                                              DateTime::MinValue(), SettingCodecs::Time};
inline const Setting<int> RefreshPeriod{QStringLiteral("RefreshPeriod"), 30, SettingCodecs::Int32};
// Written and read by the provider seeding with its own statements; 0: not refreshed yet.
inline const Setting<int> BuiltInProvidersVersion{QStringLiteral("BuiltInProviders.Version"), 0,
                                                  SettingCodecs::PositiveInt32};

// Every key the program uses, in its own spelling.
inline const QStringList Known = {
    Theme.Key,
    Language.Key,
    BlockScreenshots.Key,
    AppLockEnabled.Key,
    IdleAutoLockEnabled.Key,
    AutoLockMinutes.Key,
    MasterPasswordHash.Key,
    ClipboardClearEnabled.Key,
    ClipboardClearDelaySeconds.Key,
    CategoryManualSortMode.Key,
    TimeSource.Key,
    NtpServer.Key,
    CustomNtpServers.Key,
    ShowRawLog.Key,
    LastBackupTime.Key,
    RefreshPeriod.Key,
    BuiltInProvidersVersion.Key,
};

// The program's spelling of `key`, letter case ignored as the settings store ignores it; a null
// text for a key the program does not use.
inline QString KnownSpelling(const QString& key) {
    for (const QString& known : Known) {
        if (known.compare(key, Qt::CaseInsensitive) == 0)
            return known;
    }
    return QString();
}
} // namespace SettingKeys
