/*
 * Names the classes behind the account pages, their dialogs and the QR import for use in QML. Each
 * wrapper struct carries macros that moc turns into a registration of the class given in
 * QML_FOREIGN; the wrapper itself never becomes a QML type. All of them are uncreatable, so a view
 * can declare a property of such a type but has to be given the object. The message in each
 * wrapper tells a view's author where that object comes from.
 */
#pragma once

#include "viewmodels/accounts/AccountCardListModel.h"
#include "viewmodels/accounts/AccountDetailDialogViewModel.h"
#include "viewmodels/accounts/AccountFormViewModel.h"
#include "viewmodels/accounts/AccountItemViewModel.h"
#include "viewmodels/accounts/AccountListViewModel.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/accounts/AddAccountViewModel.h"
#include "viewmodels/accounts/DashboardViewModel.h"
#include "viewmodels/accounts/ExportAccountDialogModel.h"
#include "viewmodels/accounts/ExportAccountViewModel.h"
#include "viewmodels/accounts/MoveToCategoryViewModel.h"
#include "viewmodels/accounts/QrImportItemViewModel.h"
#include "viewmodels/accounts/QrImportViewModel.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"

#include <QQmlEngine>

// The account pages' view models as QML types, so views declare them as property types. C++ creates
// them; QML only receives them.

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

struct AccountItemViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountItemViewModel)
    QML_NAMED_ELEMENT(AccountItemViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// A model needs a name here only where QML mentions its type; a view can use a model through a
// plain var property without one.
struct AccountCardListModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountCardListModel)
    QML_NAMED_ELEMENT(AccountCardListModel)
    QML_UNCREATABLE("Created by the shell")
};

// Being uncreatable only blocks creation from QML: the properties, signals and invokable methods
// of an instance handed over by C++ remain usable.
struct AccountPageActionsForeign {
    Q_GADGET
    QML_FOREIGN(AccountPageActions)
    QML_NAMED_ELEMENT(AccountPageActions)
    QML_UNCREATABLE("Created by the shell")
};

// From here to ExportAccountItem the message names the account page instead of the shell. It is
// only text for the error and does not affect who can create the object in C++.
struct AccountFormViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountFormViewModel)
    QML_NAMED_ELEMENT(AccountFormViewModel)
    QML_UNCREATABLE("Created by the account page")
};

struct AddAccountViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AddAccountViewModel)
    QML_NAMED_ELEMENT(AddAccountViewModel)
    QML_UNCREATABLE("Created by the account page")
};

struct AccountDetailDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountDetailDialogViewModel)
    QML_NAMED_ELEMENT(AccountDetailDialogViewModel)
    QML_UNCREATABLE("Created by the account page")
};

struct MoveToCategoryViewModelForeign {
    Q_GADGET
    QML_FOREIGN(MoveToCategoryViewModel)
    QML_NAMED_ELEMENT(MoveToCategoryViewModel)
    QML_UNCREATABLE("Created by the account page")
};

struct ExportAccountDialogModelForeign {
    Q_GADGET
    QML_FOREIGN(ExportAccountDialogModel)
    QML_NAMED_ELEMENT(ExportAccountDialogModel)
    QML_UNCREATABLE("Created by the account page")
};

struct ExportAccountViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ExportAccountViewModel)
    QML_NAMED_ELEMENT(ExportAccountViewModel)
    QML_UNCREATABLE("Created by the account page")
};

// No header above bears this class's name; it comes in through one of the others, so take care
// when trimming the includes.
struct ExportAccountItemForeign {
    Q_GADGET
    QML_FOREIGN(ExportAccountItem)
    QML_NAMED_ELEMENT(ExportAccountItem)
    QML_UNCREATABLE("Created by the account page")
};

// The message names the shell again from here on, for this type and the QR import types.
struct UnifiedAddAccountViewModelForeign {
    Q_GADGET
    QML_FOREIGN(UnifiedAddAccountViewModel)
    QML_NAMED_ELEMENT(UnifiedAddAccountViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct QrImportViewModelForeign {
    Q_GADGET
    QML_FOREIGN(QrImportViewModel)
    QML_NAMED_ELEMENT(QrImportViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct QrImportItemViewModelForeign {
    Q_GADGET
    QML_FOREIGN(QrImportItemViewModel)
    QML_NAMED_ELEMENT(QrImportItemViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// Like ExportAccountItem, this class has no include of its own name and relies on another header
// to declare it.
struct QrImportItemListModelForeign {
    Q_GADGET
    QML_FOREIGN(QrImportItemListModel)
    QML_NAMED_ELEMENT(QrImportItemListModel)
    QML_UNCREATABLE("Created by the shell")
};
