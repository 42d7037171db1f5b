#pragma once

#include "viewmodels/accounts/AccountCardListModel.h"
#include "viewmodels/accounts/AccountItemViewModel.h"
#include "viewmodels/accounts/AccountListViewModel.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/accounts/DashboardViewModel.h"

#include <QQmlEngine>

// The account pages' view models as QML types, so views declare them as property types and the main
// window picks a page by its view model's type. C++ creates them; QML only receives them.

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

struct AccountCardListModelForeign {
    Q_GADGET
    QML_FOREIGN(AccountCardListModel)
    QML_NAMED_ELEMENT(AccountCardListModel)
    QML_UNCREATABLE("Created by the shell")
};

struct AccountPageActionsForeign {
    Q_GADGET
    QML_FOREIGN(AccountPageActions)
    QML_NAMED_ELEMENT(AccountPageActions)
    QML_UNCREATABLE("Created by the shell")
};
