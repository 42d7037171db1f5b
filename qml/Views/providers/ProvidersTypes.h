#pragma once

#include "viewmodels/providers/IconOption.h"
#include "viewmodels/providers/ServiceProviderItemViewModel.h"
#include "viewmodels/providers/ServiceProviderListViewModel.h"
#include "viewmodels/providers/ServiceProviderSettingsDialogViewModel.h"

#include <QQmlEngine>

// The service-provider page's view models as QML types, so views declare them as property types.
// C++ creates them; QML only receives them.

struct ServiceProviderListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ServiceProviderListViewModel)
    QML_NAMED_ELEMENT(ServiceProviderListViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct ServiceProviderItemViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ServiceProviderItemViewModel)
    QML_NAMED_ELEMENT(ServiceProviderItemViewModel)
    QML_UNCREATABLE("Created by the provider page")
};

struct IconOptionForeign {
    Q_GADGET
    QML_FOREIGN(IconOption)
    QML_NAMED_ELEMENT(IconOption)
    QML_UNCREATABLE("Created by the provider page")
};

struct ServiceProviderSettingsDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ServiceProviderSettingsDialogViewModel)
    QML_NAMED_ELEMENT(ServiceProviderSettingsDialogViewModel)
    QML_UNCREATABLE("Created by the provider page")
};
