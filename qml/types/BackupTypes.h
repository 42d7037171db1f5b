#pragma once

#include "viewmodels/backup/BackupViewModel.h"

#include <QQmlEngine>

// The backup page's view models as QML types, so views declare them as property types and the main
// window picks a page by its view model's type. C++ creates them; QML only receives them.

struct BackupViewModelForeign {
    Q_GADGET
    QML_FOREIGN(BackupViewModel)
    QML_NAMED_ELEMENT(BackupViewModel)
    QML_UNCREATABLE("Created by the shell")
};
