#include "viewmodels/accounts/MoveToCategoryViewModel.h"

#include <algorithm>

MoveToCategoryViewModel::MoveToCategoryViewModel(QObject* parent) : ViewModelBase(parent) {}

QStringList MoveToCategoryViewModel::CategoryNames() const {
    QStringList names;
    for (const CategoryPtr& category : _categories)
        names.append(category->Name());
    return names;
}

void MoveToCategoryViewModel::SetSelectedCategory(const CategoryPtr& value) {
    SetField(_selectedCategory, value, QStringLiteral("SelectedCategoryIndex"));
}

int MoveToCategoryViewModel::SelectedCategoryIndex() const {
    if (!_selectedCategory)
        return -1;
    const auto found = std::find(_categories.cbegin(), _categories.cend(), _selectedCategory);
    return found == _categories.cend() ? -1 : static_cast<int>(found - _categories.cbegin());
}

void MoveToCategoryViewModel::SetSelectedCategoryIndex(int index) {
    const bool inList = index >= 0 && index < static_cast<int>(_categories.size());
    SetSelectedCategory(inList ? _categories[static_cast<size_t>(index)] : nullptr);
}

void MoveToCategoryViewModel::InitCategories(const CategoryList& categories) {
    _categories = categories;
    RaisePropertyChanged(QStringLiteral("CategoryNames"));
}

QVariant MoveToCategoryViewModel::Save() const {
    return _selectedCategory ? QVariant::fromValue(_selectedCategory) : QVariant();
}
