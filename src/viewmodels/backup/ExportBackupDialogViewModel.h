#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// What the export dialog hands back when it is confirmed.
struct ExportBackupResult {
    QString Password = QStringLiteral("");
    bool IncludeSettings = false;
    bool IncludeLogs = false;
};
Q_DECLARE_METATYPE(ExportBackupResult)

// The export dialog: the backup password, typed twice, and the two export options. Validates the
// passwords when the dialog is confirmed; the first rule that fails is shown in ErrorMessage.
class ExportBackupDialogViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool IncludeSettings READ IncludeSettings WRITE SetIncludeSettings NOTIFY
                   IncludeSettingsChanged)
    Q_PROPERTY(bool IncludeLogs READ IncludeLogs WRITE SetIncludeLogs NOTIFY IncludeLogsChanged)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage NOTIFY ErrorMessageChanged)

public:
    static constexpr int MinimumPasswordLength = 8;

    using ViewModelBase::ViewModelBase;

    bool IncludeSettings() const { return _includeSettings; }
    void SetIncludeSettings(bool value) {
        SetField(_includeSettings, value, QStringLiteral("IncludeSettings"));
    }
    bool IncludeLogs() const { return _includeLogs; }
    void SetIncludeLogs(bool value) {
        SetField(_includeLogs, value, QStringLiteral("IncludeLogs"));
    }
    const QString& ErrorMessage() const { return _errorMessage; }

    // The confirm button, with the texts of the two password boxes: an ExportBackupResult when
    // they pass (the password exactly as typed), else nothing and the first failing rule's text in
    // ErrorMessage.
    Q_INVOKABLE QVariant OnExportClick(const QString& password, const QString& confirmPassword);

signals:
    void IncludeSettingsChanged();
    void IncludeLogsChanged();
    void ErrorMessageChanged();

private:
    bool _includeSettings = true;
    bool _includeLogs = false;
    QString _errorMessage = QStringLiteral("");
};
