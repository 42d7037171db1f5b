#pragma once

#include <QSortFilterProxyModel>

// The operation-log grid's own order of the rows: a column's stored values, ascending or
// descending, or the page's order while no column is chosen. Sorting here changes neither the
// page's rows nor what an export writes.
class OperationLogSortModel : public QSortFilterProxyModel {
    Q_OBJECT
    // The sorted column, or -1 for the page's own order.
    Q_PROPERTY(int SortColumn READ SortColumn NOTIFY SortChanged)
    Q_PROPERTY(bool IsDescending READ IsDescending NOTIFY SortChanged)

public:
    explicit OperationLogSortModel(QObject* parent = nullptr);

    int SortColumn() const { return sortColumn(); }
    bool IsDescending() const { return sortOrder() == Qt::DescendingOrder; }

    // A click on a column's header: ascending first, then each further click reverses the order.
    // The selection column does not sort.
    Q_INVOKABLE void SortBy(int column);

signals:
    void SortChanged();
};
