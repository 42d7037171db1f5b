/*
 * Checks the two typed passwords when export is confirmed and returns either the dialog's options
 * or an empty QVariant with the reason in ErrorMessage.
 */
#include "viewmodels/backup/ExportBackupDialogViewModel.h"

#include "viewmodels/backup/BackupText.h"

QVariant ExportBackupDialogViewModel::OnExportClick(const QString& password,
                                                    const QString& confirmPassword) {
    // Clears the previous attempt's error, so a valid retry leaves none showing.
    SetField(_errorMessage, QStringLiteral(""), QStringLiteral("ErrorMessage"));
    QString error;
    // Trimming serves only this blank test; the length rule counts spaces, so six letters and two
    // spaces pass as 8.
    if (password.trimmed().isEmpty())
        error = BackupText::Get(QStringLiteral("Lang.Backup.PasswordEmpty"),
                                QStringLiteral("备份密码不能为空"));
    else if (password.size() < MinimumPasswordLength)
        error = BackupText::Get(QStringLiteral("Lang.Backup.PasswordTooShort"),
                                QStringLiteral("密码至少需要8个字符"));
    else if (password != confirmPassword)
        error = BackupText::Get(QStringLiteral("Lang.Backup.PasswordMismatch"),
                                QStringLiteral("两次输入的密码不一致"));
    if (!error.isEmpty()) {
        SetField(_errorMessage, error, QStringLiteral("ErrorMessage"));
        return {};
    }
    return QVariant::fromValue(ExportBackupResult{password, _includeSettings, _includeLogs});
}
