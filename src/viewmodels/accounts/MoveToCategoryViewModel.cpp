/*
 * Keeps the pick as a category and works out its list index from it at each read, so the index the
 * view shows and the category Save returns come from one field.
 */
#include "viewmodels/accounts/MoveToCategoryViewModel.h"

#include "viewmodels/NamedChoices.h"

MoveToCategoryViewModel::MoveToCategoryViewModel(QObject* parent) : ViewModelBase(parent) {}

QStringList MoveToCategoryViewModel::CategoryNames() const {
    return NamesOf(_categories);
}

void MoveToCategoryViewModel::SetSelectedCategory(const CategoryPtr& value) {
    SetField(_selectedCategory, value, QStringLiteral("SelectedCategoryIndex"));
}

int MoveToCategoryViewModel::SelectedCategoryIndex() const {
    return IndexOf(_categories, _selectedCategory);
}

void MoveToCategoryViewModel::SetSelectedCategoryIndex(int index) {
    SetSelectedCategory(RecordAt(_categories, index));
}

void MoveToCategoryViewModel::InitCategories(const CategoryList& categories) {
    _categories = categories;
    RaisePropertyChanged(QStringLiteral("CategoryNames"));
}

// An invalid QVariant means no pick; a null pointer wrapped by fromValue would still count as a
// valid value.
QVariant MoveToCategoryViewModel::Save() const {
    return _selectedCategory ? QVariant::fromValue(_selectedCategory) : QVariant();
}
