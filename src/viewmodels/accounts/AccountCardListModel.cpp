/*
 * Keeps a list of card pointers and exposes it as rows. SetItems first removes what is no longer
 * wanted, then walks the target order, moving or inserting until both lists agree. Every change to
 * the list sits between its begin and end call, which views rely on to track rows.
 */
#include "viewmodels/accounts/AccountCardListModel.h"

#include "viewmodels/accounts/AccountItemViewModel.h"

#include <QSet>

int AccountCardListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant AccountCardListModel::data(const QModelIndex& index, int role) const {
    // Rejects an invalid, foreign or out-of-range index before the list is accessed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    AccountItemViewModel* item = _items.at(index.row());
    switch (role) {
    case CardRole:
        return QVariant::fromValue(item);
    case Qt::DisplayRole:
        return item->Name();
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountCardListModel::roleNames() const {
    return {{CardRole, "card"}};
}

void AccountCardListModel::SetItems(const QList<AccountItemViewModel*>& items) {
    const int before = Count();
    // From A, B, C, D to C, A, E: D and then B are removed, C moves from row 1 to row 0, A already
    // fits and E is inserted at row 2.
    const QSet<AccountItemViewModel*> wanted(items.cbegin(), items.cend());
    // Rows that go, in runs from the end so the earlier rows keep their numbers.
    for (qsizetype end = _items.size(); end > 0;) {
        if (wanted.contains(_items.at(end - 1))) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !wanted.contains(_items.at(first - 1)))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        _items.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
    // The rows that stay are moved into place, the new ones inserted in runs.
    const QSet<AccountItemViewModel*> present(_items.cbegin(), _items.cend());
    // Before each step, rows above this one already match the target.
    for (qsizetype row = 0; row < items.size(); ++row) {
        AccountItemViewModel* item = items.at(row);
        if (row < _items.size() && _items.at(row) == item)
            continue;
        if (present.contains(item)) {
            // A staying card not yet placed can only be further down, which holds because no card
            // is listed twice. The move therefore always goes upwards.
            const qsizetype from = _items.indexOf(item, row + 1);
            beginMoveRows({}, int(from), int(from), {}, int(row));
            _items.move(from, row);
            endMoveRows();
            continue;
        }
        qsizetype end = row + 1;
        while (end < items.size() && !present.contains(items.at(end)))
            ++end;
        beginInsertRows({}, int(row), int(end - 1));
        // Opens the gap with nulls and fills it before endInsertRows, so views told of the new
        // rows find real cards.
        _items.insert(row, end - row, nullptr);
        std::copy(items.cbegin() + row, items.cbegin() + end, _items.begin() + row);
        endInsertRows();
        // The loop's own increment then steps past the inserted run.
        row = end - 1;
    }
    // Swapping cards one for one leaves the number unchanged, so nothing is announced.
    if (Count() != before)
        emit CountChanged();
}

void AccountCardListModel::Remove(AccountItemViewModel* item) {
    const qsizetype row = _items.indexOf(item);
    if (row < 0)
        return;
    beginRemoveRows({}, int(row), int(row));
    _items.removeAt(row);
    endRemoveRows();
    emit CountChanged();
}
