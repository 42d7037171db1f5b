#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <utility>

class OperationLogItem;

// The rows of the operation-log page as a table: a selection column, then the time, operation,
// target and details. It owns its rows. Besides the shown texts every cell offers the stored value
// its column sorts by, so a sorted view orders rows by what is stored, not by what a language
// makes of it.
class OperationLogListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SelectColumn, TimeColumn, OperationColumn, TargetColumn, DetailsColumn };
    enum Role {
        // The row's selection, readable and writable in every column.
        IsSelectedRole = Qt::UserRole + 1,
        // The stored value the column sorts by: the time's ticks or the stored text; none for the
        // selection column.
        SortRole,
    };

    explicit OperationLogListModel(QObject* parent = nullptr);

    const QList<OperationLogItem*>& Items() const { return _items; }

    // Removes every row and inserts `items` in their place, taking them over.
    void Replace(const QList<OperationLogItem*>& items);
    // Removes and deletes the row of `item`; nothing when it is not a row.
    void Remove(OperationLogItem* item);
    // Switches every row between the stored and the translated texts, announced as one change.
    void SetDisplayMode(bool showRawLog);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The UI text key of the column's title.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void Watch(OperationLogItem* item);
    void RemoveAll();

    QList<OperationLogItem*> _items;
    // Raised while every row changes at once, which is announced once at the end.
    bool _changingAll = false;
};
