/*
 * Serves a fixed, flat list of number choices to a view, each row with its value and its text.
 */
#include "viewmodels/security/SecurityOptions.h"

int SecurityOptionListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SecurityOptionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    switch (role) {
    // For the delay 30, this role gives 30 and the text roles give "30s".
    case ValueRole:
        return row.Value;
    case Qt::DisplayRole:
    case DisplayTextRole:
        return row.DisplayText;
    default:
        return {};
    }
}

QHash<int, QByteArray> SecurityOptionListModel::roleNames() const {
    return {{ValueRole, "Value"}, {DisplayTextRole, "DisplayText"}};
}
