#pragma once

#include "viewmodels/categories/CategoryListViewModel.h"

#include <QQmlEngine>

// The category page's view models as QML types, so views declare them as property types and the
// main window picks a page by its view model's type. C++ creates them; QML only receives them.

struct CategoryListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoryListViewModel)
    QML_NAMED_ELEMENT(CategoryListViewModel)
    QML_UNCREATABLE("Created by the shell")
};
