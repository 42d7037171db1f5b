/*
 * Sorts by the list model's stored values instead of its translated texts, leaving the source rows
 * in place.
 */
#include "viewmodels/logs/OperationLogSortModel.h"

#include "viewmodels/logs/OperationLogListModel.h"

OperationLogSortModel::OperationLogSortModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(OperationLogListModel::SortRole);
    // Rows that compare equal keep the page's order.
    setDynamicSortFilter(true);
}

void OperationLogSortModel::SortBy(int column) {
    if (column <= OperationLogListModel::SelectColumn ||
        column > OperationLogListModel::DetailsColumn)
        return;
    // Clicking column 2 twice gives ascending, then descending; clicking column 3 next starts
    // ascending again.
    const bool reverse = column == sortColumn() && sortOrder() == Qt::AscendingOrder;
    sort(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    emit SortChanged();
}
