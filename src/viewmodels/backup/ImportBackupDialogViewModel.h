#pragma once

#include "models/BackupRecords.h"
#include "services/BackupService.h"
#include "viewmodels/ViewModelBase.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// What the import dialog hands back when it is confirmed.
struct ImportBackupResult {
    QString Password = QStringLiteral("");
    ImportMode Mode = ImportMode::Merge;
    // Qualified: the member takes the type's name.
    ::ConflictStrategy ConflictStrategy = ::ConflictStrategy::Skip;
};
Q_DECLARE_METATYPE(ImportBackupResult)

// The import dialog: what the chosen backup says about itself, and its password, the import mode
// and the conflict strategy.
class ImportBackupDialogViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString BackupTimestamp READ BackupTimestamp CONSTANT)
    Q_PROPERTY(QString AccountCount READ AccountCount CONSTANT)
    Q_PROPERTY(QString CategoryCount READ CategoryCount CONSTANT)
    Q_PROPERTY(QString AppVersion READ AppVersion CONSTANT)
    Q_PROPERTY(bool IsMergeMode READ IsMergeMode WRITE SetIsMergeMode NOTIFY IsMergeModeChanged)
    Q_PROPERTY(int ConflictStrategyIndex READ ConflictStrategyIndex WRITE SetConflictStrategyIndex
                   NOTIFY ConflictStrategyIndexChanged)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage NOTIFY ErrorMessageChanged)

public:
    // Empty time and version, counts "0".
    explicit ImportBackupDialogViewModel(QObject* parent = nullptr) : ViewModelBase(parent) {}
    // Shows the file's time in local time and its counts and version; counts "0" for a file
    // without metadata.
    explicit ImportBackupDialogViewModel(const BackupFile& backupFile, QObject* parent = nullptr);

    const QString& BackupTimestamp() const { return _backupTimestamp; }
    const QString& AccountCount() const { return _accountCount; }
    const QString& CategoryCount() const { return _categoryCount; }
    const QString& AppVersion() const { return _appVersion; }
    bool IsMergeMode() const { return _isMergeMode; }
    void SetIsMergeMode(bool value) {
        SetField(_isMergeMode, value, QStringLiteral("IsMergeMode"));
    }
    int ConflictStrategyIndex() const { return _conflictStrategyIndex; }
    void SetConflictStrategyIndex(int value) {
        SetField(_conflictStrategyIndex, value, QStringLiteral("ConflictStrategyIndex"));
    }
    const QString& ErrorMessage() const { return _errorMessage; }

    // The confirm button, with the password box's text: an ImportBackupResult unless the password
    // is blank (then nothing, and the reason in ErrorMessage). There is no length rule here.
    Q_INVOKABLE QVariant OnImportClick(const QString& password);

signals:
    void IsMergeModeChanged();
    void ConflictStrategyIndexChanged();
    void ErrorMessageChanged();

private:
    QString _backupTimestamp = QStringLiteral("");
    QString _accountCount = QStringLiteral("0");
    QString _categoryCount = QStringLiteral("0");
    QString _appVersion = QStringLiteral("");
    bool _isMergeMode = true;
    int _conflictStrategyIndex = 0;
    QString _errorMessage = QStringLiteral("");
};
