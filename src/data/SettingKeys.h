#pragma once

#include <QString>

// Keys of the settings that have a named constant; other keys are written as text by their users.
namespace SettingKeys {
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
} // namespace SettingKeys
