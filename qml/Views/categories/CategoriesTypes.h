/*
 * Names the category page's classes for QML, from the list and its items to the dialogs and the
 * drag controller. Each wrapper struct only carries macros: moc reads them, and the class in
 * QML_FOREIGN is registered under the given element name. None can be created from QML, so a view
 * receives its objects through properties.
 */
#pragma once

#include "viewmodels/categories/CategoryAccountItemViewModel.h"
#include "viewmodels/categories/CategoryDetailDialogViewModel.h"
#include "viewmodels/categories/CategoryDragController.h"
#include "viewmodels/categories/CategoryItemViewModel.h"
#include "viewmodels/categories/CategoryListViewModel.h"
#include "viewmodels/categories/CategorySettingsDialogViewModel.h"
#include "viewmodels/categories/MergeCategoriesDialogViewModel.h"

#include <QQmlEngine>

// The category page's view models as QML types, so views declare them as property types. C++
// creates them; QML only receives them.

struct CategoryListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoryListViewModel)
    QML_NAMED_ELEMENT(CategoryListViewModel)
    QML_UNCREATABLE("Created by the shell")
};

// Unlike the list view model above, this type and those below give the category page as the
// creator in their error text.
struct CategoryItemViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoryItemViewModel)
    QML_NAMED_ELEMENT(CategoryItemViewModel)
    QML_UNCREATABLE("Created by the category page")
};

struct CategoryAccountItemViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoryAccountItemViewModel)
    QML_NAMED_ELEMENT(CategoryAccountItemViewModel)
    QML_UNCREATABLE("Created by the category page")
};

// A controller is wrapped in the same way as a view model, since QML_FOREIGN needs only a type
// with a meta-object.
struct CategoryDragControllerForeign {
    Q_GADGET
    QML_FOREIGN(CategoryDragController)
    QML_NAMED_ELEMENT(CategoryDragController)
    QML_UNCREATABLE("Created by the category page")
};

struct CategoryDetailDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoryDetailDialogViewModel)
    QML_NAMED_ELEMENT(CategoryDetailDialogViewModel)
    QML_UNCREATABLE("Created by the category page")
};

struct CategorySettingsDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CategorySettingsDialogViewModel)
    QML_NAMED_ELEMENT(CategorySettingsDialogViewModel)
    QML_UNCREATABLE("Created by the category page")
};

struct MergeCategoriesDialogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(MergeCategoriesDialogViewModel)
    QML_NAMED_ELEMENT(MergeCategoriesDialogViewModel)
    QML_UNCREATABLE("Created by the category page")
};
