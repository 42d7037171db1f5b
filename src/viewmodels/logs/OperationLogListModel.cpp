/*
 * Turns a list of row objects into a table and their property changes into model signals. Replace
 * takes rows over and hands each to Watch, which listens for changes and reports the cells they
 * touch. Edits from a view take the same path: setData only sets the row's selection, and the
 * row's own announcement leads to dataChanged. Rows leave the list before they are deleted, so a
 * view reacting to a removal cannot reach a dead row.
 */
#include "viewmodels/logs/OperationLogListModel.h"

#include "viewmodels/logs/OperationLogItem.h"

namespace {

constexpr int ColumnCount = 5;

} // namespace

OperationLogListModel::OperationLogListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The old rows are deleted first, so `items` must not contain a row that is already in the model.
void OperationLogListModel::Replace(const QList<OperationLogItem*>& items) {
    RemoveAll();
    if (items.isEmpty())
        return;
    // The last row is inclusive: 10 items announce rows 0 to 9. An empty list would give 0 to -1,
    // hence the return above.
    beginInsertRows(QModelIndex(), 0, static_cast<int>(items.size()) - 1);
    _items = items;
    for (OperationLogItem* item : items)
        Watch(item);
    endInsertRows();
}

// The caller's pointer dangles afterwards; anything still needed from the row must be copied
// before the call.
void OperationLogListModel::Remove(OperationLogItem* item) {
    const qsizetype row = _items.indexOf(item);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
    _items.removeAt(row);
    endRemoveRows();
    delete item;
}

void OperationLogListModel::RemoveAll() {
    if (_items.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(_items.size()) - 1);
    // The list is emptied between the begin and end calls, so rowCount is already 0 when views are
    // told, while the row objects live until after that.
    const QList<OperationLogItem*> removed = std::exchange(_items, {});
    endRemoveRows();
    qDeleteAll(removed);
}

void OperationLogListModel::SetDisplayMode(bool showRawLog) {
    if (_items.isEmpty())
        return;
    // Each row would otherwise announce up to three texts through Watch, so 100 rows could raise
    // 300 signals instead of one.
    _changingAll = true;
    for (OperationLogItem* item : std::as_const(_items))
        item->SetDisplayMode(showRawLog);
    _changingAll = false;
    emit dataChanged(index(0, OperationColumn),
                     index(static_cast<int>(_items.size()) - 1, DetailsColumn), {Qt::DisplayRole});
}

void OperationLogListModel::Watch(OperationLogItem* item) {
    // The model becomes the row's parent, so rows still present when the model is destroyed go
    // with it.
    item->setParent(this);
    connect(item, &ObservableObject::PropertyChanged, this,
            [this, item](const QString& propertyName) {
                if (_changingAll)
                    return;
                // The row number is looked up at each change, because removing an earlier row
                // shifts the later ones.
                const int row = static_cast<int>(_items.indexOf(item));
                if (row < 0)
                    return;
                if (propertyName == u"IsSelected") {
                    // The selection can be read in every column, so the whole row is reported, not
                    // just the check box cell.
                    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {IsSelectedRole});
                    return;
                }
                // A name that matches neither of the first two counts as the details; a new
                // property on the row needs its own case here.
                const int column = propertyName == u"DisplayOperation" ? OperationColumn
                                   : propertyName == u"DisplayTarget"  ? TargetColumn
                                                                       : DetailsColumn;
                emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
            });
}

int OperationLogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_items.size());
}

int OperationLogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OperationLogListModel::data(const QModelIndex& index, int role) const {
    // Rejects rows and columns outside the table, so the unguarded list access below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OperationLogItem& item = *_items.at(index.row());
    switch (role) {
    case IsSelectedRole:
        return item.IsSelected();
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            return item.TimeText();
        case OperationColumn:
            return item.DisplayOperation();
        case TargetColumn:
            return item.DisplayTarget();
        case DetailsColumn:
            return item.DisplayDetails();
        default:
            return {};
        }
    case SortRole:
        switch (index.column()) {
        case TimeColumn:
            // Ticks are handed out as a 64-bit number, so times sort numerically and keep
            // differences below the second that the shown text drops.
            return QVariant::fromValue<qint64>(item.Log().Timestamp.Ticks());
        case OperationColumn:
            return item.Log().Operation;
        case TargetColumn:
            return item.Log().Target;
        case DetailsColumn:
            return item.Log().Details;
        default:
            return {};
        }
    default:
        return {};
    }
}

// An accepted write returns true even when the value is unchanged, in which case no dataChanged
// follows.
bool OperationLogListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != IsSelectedRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    _items.at(index.row())->SetIsSelected(value.toBool());
    return true;
}

QVariant OperationLogListModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    // The order must match the Column enum, as the section number is the index.
    static const char* const keys[ColumnCount] = {
        "Lang.Logs.Column.Select", "Lang.Logs.Column.Time", "Lang.Logs.Column.Operation",
        "Lang.Logs.Column.Target", "Lang.Logs.Column.Details"};
    return QString::fromLatin1(keys[section]);
}

Qt::ItemFlags OperationLogListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return index.column() == SelectColumn ? flags | Qt::ItemIsEditable : flags;
}

QHash<int, QByteArray> OperationLogListModel::roleNames() const {
    return {{Qt::DisplayRole, "display"}, {IsSelectedRole, "IsSelected"}, {SortRole, "sortValue"}};
}
