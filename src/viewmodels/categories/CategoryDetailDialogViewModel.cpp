/*
 * Copies a card's facts into plain strings, so the dialog keeps no link to the card.
 */
#include "viewmodels/categories/CategoryDetailDialogViewModel.h"

#include "viewmodels/UiText.h"
#include "viewmodels/categories/CategoryItemViewModel.h"

// The sort order is widened to 64 bits before 1 is added, so the largest int cannot overflow; 0
// shows as "1".
CategoryDetailDialogViewModel::CategoryDetailDialogViewModel(const CategoryItemViewModel& item,
                                                             QObject* parent)
    : QObject(parent), _categoryName(item.Name()), _hasDescription(item.HasDescription()),
      _accountCountText(QString::number(item.Count())),
      _sortOrderText(QString::number(static_cast<qint64>(item.SortOrder()) + 1)) {
    _descriptionText = _hasDescription ? item.Description()
                                       : UiText::Get(QStringLiteral("Lang.Category.NoDescription"));
}
