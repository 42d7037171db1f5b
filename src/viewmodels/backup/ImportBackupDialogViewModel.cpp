/*
 * Shows what a chosen backup file says about itself and turns the dialog's settings into an
 * ImportBackupResult. A wrong password is not noticed here; only a blank one is.
 */
#include "viewmodels/backup/ImportBackupDialogViewModel.h"

#include "viewmodels/backup/BackupText.h"

ImportBackupDialogViewModel::ImportBackupDialogViewModel(const BackupFile& backupFile,
                                                         QObject* parent)
    : ViewModelBase(parent),
      _backupTimestamp(backupFile.Timestamp.ToLocalTime().ToQDateTime().toString(
          QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
      _appVersion(backupFile.AppVersion) {
    // Metadata is optional; without it the counts keep their initial "0".
    if (backupFile.Metadata) {
        _accountCount = QString::number(backupFile.Metadata->AccountCount);
        _categoryCount = QString::number(backupFile.Metadata->CategoryCount);
    }
}

QVariant ImportBackupDialogViewModel::OnImportClick(const QString& password) {
    SetField(_errorMessage, QStringLiteral(""), QStringLiteral("ErrorMessage"));
    // A password of spaces alone counts as blank, but any other is passed on untrimmed.
    if (password.trimmed().isEmpty()) {
        SetField(_errorMessage,
                 BackupText::Get(QStringLiteral("Lang.Backup.PasswordEmpty"),
                                 QStringLiteral("备份密码不能为空")),
                 QStringLiteral("ErrorMessage"));
        return {};
    }
    ImportBackupResult result{password, _isMergeMode ? ImportMode::Merge : ImportMode::Overwrite,
                              ConflictStrategy::Skip};
    // Index 1 means overwrite and 2 means rename; 0 and any other value keep Skip.
    if (_conflictStrategyIndex == 1)
        result.ConflictStrategy = ConflictStrategy::Overwrite;
    else if (_conflictStrategyIndex == 2)
        result.ConflictStrategy = ConflictStrategy::Rename;
    return QVariant::fromValue(result);
}
