#pragma once

#include <QString>
#include <QStringList>

// The keys of the settings table. Each key the program reads or writes has a constant here and a
// place in Known; a key that only another program or an older version wrote is unknown.
namespace SettingKeys {
inline const QString Theme = QStringLiteral("Theme");
inline const QString Language = QStringLiteral("Language");
inline const QString BlockScreenshots = QStringLiteral("Security.BlockScreenshots");
inline const QString AppLockEnabled = QStringLiteral("Security.AppLockEnabled");
inline const QString IdleAutoLockEnabled = QStringLiteral("Security.IdleAutoLockEnabled");
inline const QString AutoLockMinutes = QStringLiteral("AutoLockMinutes");
inline const QString MasterPasswordHash = QStringLiteral("MasterPasswordHash");
inline const QString ClipboardClearEnabled = QStringLiteral("Security.ClipboardClearEnabled");
inline const QString ClipboardClearDelaySeconds =
    QStringLiteral("Security.ClipboardClearDelaySeconds");
inline const QString CategoryManualSortMode = QStringLiteral("Category.ManualSortMode");
inline const QString TimeSource = QStringLiteral("Time.Source");
inline const QString NtpServer = QStringLiteral("Time.NtpServer");
inline const QString CustomNtpServers = QStringLiteral("Time.CustomNtpServers");
inline const QString ShowRawLog = QStringLiteral("Logs.ShowRawLog");
inline const QString LastBackupTime = QStringLiteral("LastBackupTime");
inline const QString RefreshPeriod = QStringLiteral("RefreshPeriod");
inline const QString BuiltInProvidersVersion = QStringLiteral("BuiltInProviders.Version");

// Every key the program uses, in its own spelling.
inline const QStringList Known = {
    Theme,
    Language,
    BlockScreenshots,
    AppLockEnabled,
    IdleAutoLockEnabled,
    AutoLockMinutes,
    MasterPasswordHash,
    ClipboardClearEnabled,
    ClipboardClearDelaySeconds,
    CategoryManualSortMode,
    TimeSource,
    NtpServer,
    CustomNtpServers,
    ShowRawLog,
    LastBackupTime,
    RefreshPeriod,
    BuiltInProvidersVersion,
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
