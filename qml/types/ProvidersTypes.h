#pragma once

#include "viewmodels/providers/ServiceProviderListViewModel.h"

#include <QQmlEngine>

// The service-provider page's view models as QML types, so views declare them as property types and
// the main window picks a page by its view model's type. C++ creates them; QML only receives them.

struct ServiceProviderListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ServiceProviderListViewModel)
    QML_NAMED_ELEMENT(ServiceProviderListViewModel)
    QML_UNCREATABLE("Created by the shell")
};
