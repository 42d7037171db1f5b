#pragma once

#include "viewmodels/backup/BackupMessageViewModel.h"
#include "viewmodels/backup/BackupViewModel.h"
#include "viewmodels/backup/ExportBackupDialogViewModel.h"
#include "viewmodels/backup/ImportBackupDialogViewModel.h"

#include <QQmlEngine>

// The view models of the backup page and its dialogs as QML types, so views declare them as
// property types. C++ creates them; QML only receives them.

struct BackupViewModelForeign {
    Q_GADGET
    QML_FOREIGN(BackupViewModel)
    QML_NAMED_ELEMENT(BackupViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct ExportBackupDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ExportBackupDialogViewModel)
    QML_NAMED_ELEMENT(ExportBackupDialogViewModel)
    QML_UNCREATABLE("Created by the backup page")
};

struct ImportBackupDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ImportBackupDialogViewModel)
    QML_NAMED_ELEMENT(ImportBackupDialogViewModel)
    QML_UNCREATABLE("Created by the backup page")
};

struct BackupMessageViewModelForeign {
    Q_GADGET
    QML_FOREIGN(BackupMessageViewModel)
    QML_NAMED_ELEMENT(BackupMessageViewModel)
    QML_UNCREATABLE("Created by the backup page")
};
