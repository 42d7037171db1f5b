#pragma once

#include "viewmodels/security/LockScreenViewModel.h"
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"

#include <QQmlEngine>

// The view models of the password dialogs and the lock screen as QML types, so views declare them
// as property types. C++ creates them; QML only receives them.

struct PasswordDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(PasswordDialogViewModel)
    QML_NAMED_ELEMENT(PasswordDialogViewModel)
    QML_UNCREATABLE("Created by the security settings")
};

struct SetPasswordDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(SetPasswordDialogViewModel)
    QML_NAMED_ELEMENT(SetPasswordDialogViewModel)
    QML_UNCREATABLE("Created by the security settings")
};

struct LockScreenViewModelForeign {
    Q_GADGET
    QML_FOREIGN(LockScreenViewModel)
    QML_NAMED_ELEMENT(LockScreenViewModel)
    QML_UNCREATABLE("Created by whoever shows the lock screen")
};
