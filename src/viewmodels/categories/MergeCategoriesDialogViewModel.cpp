/*
 * Keeps the chosen merge target as an index into the given cards and rebuilds the preview text
 * when that index changes. Merge hands the index back as the dialog's result. The cards are held
 * as plain pointers, so they must stay alive while this object uses them.
 */
#include "viewmodels/categories/MergeCategoriesDialogViewModel.h"

#include "viewmodels/UiText.h"
#include "viewmodels/categories/CategoryItemViewModel.h"

MergeCategoriesDialogViewModel::MergeCategoriesDialogViewModel(
    const QList<CategoryItemViewModel*>& categories, QObject* parent)
    : QObject(parent), _categories(categories), _targetIndex(categories.isEmpty() ? -1 : 0) {
    UpdatePreview();
}

QList<QObject*> MergeCategoriesDialogViewModel::Categories() const {
    return {_categories.cbegin(), _categories.cend()};
}

void MergeCategoriesDialogViewModel::SetTargetIndex(int value) {
    // With three cards, both 3 and -5 become -1, so a stored index of 0 or more can be used
    // without another check.
    const int index = value >= 0 && value < _categories.size() ? value : -1;
    if (index == _targetIndex)
        return;
    _targetIndex = index;
    emit TargetIndexChanged();
    UpdatePreview();
}

QVariant MergeCategoriesDialogViewModel::Merge() const {
    // Index 0 is a real choice, so a caller must test whether the QVariant is valid, not whether
    // its value is nonzero.
    return _targetIndex < 0 ? QVariant() : QVariant(_targetIndex);
}

void MergeCategoriesDialogViewModel::UpdatePreview() {
    QString text;
    if (_targetIndex < 0) {
        text = UiText::Get(QStringLiteral("Lang.Category.MergeSelectTarget"));
    } else {
        const CategoryItemViewModel* target = _categories.at(_targetIndex);
        qint64 total = 0;
        int merged = 0;
        for (const CategoryItemViewModel* category : _categories) {
            // The target's own accounts count too: a target with 3 and sources with 2 and 4 give
            // total 9 and merged 2.
            total += category->Count();
            if (category != target)
                ++merged;
        }
        // One pass: a "{1}" inside the target's name stays as it is.
        text = UiText::Format(UiText::Get(QStringLiteral("Lang.Category.MergePreviewFormat")),
                              {target->Name(), QString::number(total), QString::number(merged)});
    }
    if (text == _previewText)
        return;
    _previewText = text;
    emit PreviewTextChanged();
}
