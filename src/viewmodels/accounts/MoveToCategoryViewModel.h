#pragma once

#include "models/Category.h"
#include "viewmodels/ViewModelBase.h"

#include <QStringList>
#include <QVariant>

// The move-to-category dialog's form: the caller's categories in the caller's order and the one
// picked, none at start. It knows nothing of the accounts being moved. UI thread only.
class MoveToCategoryViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QStringList CategoryNames READ CategoryNames NOTIFY CategoriesChanged)
    // -1 while nothing is picked.
    Q_PROPERTY(int SelectedCategoryIndex READ SelectedCategoryIndex WRITE SetSelectedCategoryIndex
                   NOTIFY SelectedCategoryChanged)

public:
    explicit MoveToCategoryViewModel(QObject* parent = nullptr);

    const CategoryList& Categories() const { return _categories; }
    QStringList CategoryNames() const;
    const CategoryPtr& SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(const CategoryPtr& value);
    int SelectedCategoryIndex() const;
    // An index outside the list picks nothing.
    void SetSelectedCategoryIndex(int index);

    // Replaces the list with `categories`, in the order given; nothing is preselected.
    void InitCategories(const CategoryList& categories);

    // The picked category (a CategoryPtr) to close with, or nothing when none is picked.
    Q_INVOKABLE QVariant Save() const;

signals:
    void CategoriesChanged();
    void SelectedCategoryChanged();

private:
    CategoryList _categories;
    CategoryPtr _selectedCategory;
};
