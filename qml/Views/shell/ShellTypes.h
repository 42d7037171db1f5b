/*
 * Names the classes behind the main window and its surroundings for QML, leaving the classes free
 * of QML macros. For each wrapper struct, moc and the generated registration code enter the class
 * in QML_FOREIGN under the name in QML_NAMED_ELEMENT. The wrappers are only carriers for these
 * macros and have no members of their own.
 */
#pragma once

#include "viewmodels/shell/AboutViewModel.h"
#include "viewmodels/shell/ConfirmDialogViewModel.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"
#include "viewmodels/shell/MainViewModel.h"
#include "viewmodels/shell/NavigationItem.h"
#include "viewmodels/shell/SettingsViewModel.h"
#include "viewmodels/shell/SetupWizardViewModel.h"
#include "viewmodels/shell/ThemeSelectionViewModel.h"
#include "viewmodels/shell/ToastController.h"

#include <QQmlEngine>

// The shell's view models (main window, navigation, wizard, dialogs, toasts, About) as QML types,
// so views declare them as property types. C++ creates them; QML only receives them.

struct NavigationItemForeign {
    // Q_GADGET gives the wrapper the meta-object that holds the macros' data; Q_OBJECT would
    // require a QObject base.
    Q_GADGET
    QML_FOREIGN(NavigationItem)
    QML_NAMED_ELEMENT(NavigationItem)
    QML_UNCREATABLE("Created by the shell")
};

struct MainViewModelForeign {
    Q_GADGET
    QML_FOREIGN(MainViewModel)
    QML_NAMED_ELEMENT(MainViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct SetupWizardViewModelForeign {
    Q_GADGET
    QML_FOREIGN(SetupWizardViewModel)
    QML_NAMED_ELEMENT(SetupWizardViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct LanguageSelectionViewModelForeign {
    Q_GADGET
    QML_FOREIGN(LanguageSelectionViewModel)
    QML_NAMED_ELEMENT(LanguageSelectionViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct ThemeSelectionViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ThemeSelectionViewModel)
    QML_NAMED_ELEMENT(ThemeSelectionViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// An attempt to write this type as an element in QML fails with the message below, so dialogs must
// be handed their view model.
struct ConfirmDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ConfirmDialogViewModel)
    QML_NAMED_ELEMENT(ConfirmDialogViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct ToastControllerForeign {
    Q_GADGET
    QML_FOREIGN(ToastController)
    QML_NAMED_ELEMENT(ToastController)
    QML_UNCREATABLE("Created by the shell")
};

struct AboutViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AboutViewModel)
    QML_NAMED_ELEMENT(AboutViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// Keep the QML name in step with the views: they refer to the type by this name, not by the
// struct's.
struct SettingsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(SettingsViewModel)
    QML_NAMED_ELEMENT(SettingsViewModel)
    QML_UNCREATABLE("Created by the shell")
};
