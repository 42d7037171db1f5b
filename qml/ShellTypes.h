/*
 * Gives view-model classes a name in QML without putting QML macros into the classes themselves. A
 * small wrapper struct stands for each class: moc reads its macros, and the generated registration
 * code enters the foreign class, not the wrapper, as the QML type. The wrappers hold no state and
 * have no methods of their own, so nothing here has to be called. The class headers are included
 * because registration needs the complete types.
 */
#pragma once

#include "viewmodels/AboutViewModel.h"
#include "viewmodels/AccountItemViewModel.h"
#include "viewmodels/AccountListViewModel.h"
#include "viewmodels/BackupViewModel.h"
#include "viewmodels/CategoryListViewModel.h"
#include "viewmodels/ConfirmDialogViewModel.h"
#include "viewmodels/DashboardViewModel.h"
#include "viewmodels/LanguageSelectionViewModel.h"
#include "viewmodels/MainViewModel.h"
#include "viewmodels/NavigationItem.h"
#include "viewmodels/OperationLogViewModel.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ServiceProviderListViewModel.h"
#include "viewmodels/SettingsViewModel.h"
#include "viewmodels/SetupWizardViewModel.h"
#include "viewmodels/ThemeSelectionViewModel.h"
#include "viewmodels/TimeSettingsViewModel.h"
#include "viewmodels/ToastController.h"
#include "viewmodels/ViewModelBase.h"

#include <QQmlEngine>

// The shell's view models as QML types, so that views declare them as property types and the
// main window picks a page by its view model's type (`page instanceof DashboardViewModel`).
// C++ creates them all; QML only receives them.

struct ViewModelBaseForeign {
    // The wrapper is not a QObject, so it takes Q_GADGET, which makes moc process the struct.
    // Without it the QML macros below would have no meta-object to attach to.
    Q_GADGET
    QML_FOREIGN(ViewModelBase)
    QML_NAMED_ELEMENT(ViewModelBase)
    QML_UNCREATABLE("Created by the shell")
};

// The element name is spelled out because plain QML_ELEMENT would use the struct's own name, and
// views would have to write RelayCommandForeign.
struct RelayCommandForeign {
    Q_GADGET
    QML_FOREIGN(RelayCommand)
    QML_NAMED_ELEMENT(RelayCommand)
    QML_UNCREATABLE("Created by the shell")
};

// The string is the error text QML reports when a view tries to create the type as an element.
// Declaring a property of the type or testing with instanceof still works.
struct NavigationItemForeign {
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

struct ConfirmDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ConfirmDialogViewModel)
    QML_NAMED_ELEMENT(ConfirmDialogViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// The element name is what QML files write. Changing it leaves the C++ compiling but breaks the
// views that use the old name.
struct ToastControllerForeign {
    Q_GADGET
    QML_FOREIGN(ToastController)
    QML_NAMED_ELEMENT(ToastController)
    QML_UNCREATABLE("Created by the shell")
};

struct DashboardViewModelForeign {
    Q_GADGET
    QML_FOREIGN(DashboardViewModel)
    QML_NAMED_ELEMENT(DashboardViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct AccountListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountListViewModel)
    QML_NAMED_ELEMENT(AccountListViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// Registering a list's view model does not name the type of its items, so the item type has a
// wrapper of its own.
struct AccountItemViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountItemViewModel)
    QML_NAMED_ELEMENT(AccountItemViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct CategoryListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoryListViewModel)
    QML_NAMED_ELEMENT(CategoryListViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct ServiceProviderListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ServiceProviderListViewModel)
    QML_NAMED_ELEMENT(ServiceProviderListViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct OperationLogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(OperationLogViewModel)
    QML_NAMED_ELEMENT(OperationLogViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct BackupViewModelForeign {
    Q_GADGET
    QML_FOREIGN(BackupViewModel)
    QML_NAMED_ELEMENT(BackupViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct TimeSettingsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(TimeSettingsViewModel)
    QML_NAMED_ELEMENT(TimeSettingsViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct AboutViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AboutViewModel)
    QML_NAMED_ELEMENT(AboutViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// A further type needs its header included above and a wrapper like this one, with the class in
// QML_FOREIGN and the QML name in QML_NAMED_ELEMENT.
struct SettingsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(SettingsViewModel)
    QML_NAMED_ELEMENT(SettingsViewModel)
    QML_UNCREATABLE("Created by the shell")
};
