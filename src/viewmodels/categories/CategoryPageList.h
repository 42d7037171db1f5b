#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

// The lists the category page shows (its cards, a card's account rows) as list models of view
// models: each row's one role "item" is the object. Changes are row insertions, removals and
// moves, so a view keeps the delegates of the rows that stay. UI thread only.
class CategoryPageListBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    static constexpr int ItemRole = Qt::UserRole + 1;

    explicit CategoryPageListBase(QObject* parent = nullptr);

    int Count() const { return rowCount(); }
    QHash<int, QByteArray> roleNames() const override;

signals:
    void CountChanged();
};

template <typename T> class CategoryPageList final : public CategoryPageListBase {
public:
    using CategoryPageListBase::CategoryPageListBase;

    const QList<T*>& Items() const { return _items; }
    T* At(int row) const { return _items.at(row); }
    int IndexOf(const T* item) const { return _items.indexOf(item); }
    bool Contains(const T* item) const { return _items.contains(item); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(_items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != ItemRole)
            return {};
        return QVariant::fromValue(static_cast<QObject*>(_items.at(index.row())));
    }

    // Removes the row of `item`, if any.
    void Remove(const T* item) {
        const int row = IndexOf(item);
        if (row < 0)
            return;
        beginRemoveRows({}, row, row);
        _items.removeAt(row);
        endRemoveRows();
    }

    // Makes the rows `target` (no item twice), in its order: rows not in it go, rows in it
    // move into place and the rest come in, contiguous runs at a time.
    void SyncTo(const QList<T*>& target) {
        const QSet<T*> wanted(target.cbegin(), target.cend());
        for (qsizetype last = _items.size() - 1; last >= 0; --last) {
            if (wanted.contains(_items[last]))
                continue;
            qsizetype first = last;
            while (first > 0 && !wanted.contains(_items[first - 1]))
                --first;
            beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
            _items.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
        const QSet<T*> present(_items.cbegin(), _items.cend());
        for (qsizetype row = 0; row < target.size(); ++row) {
            if (row < _items.size() && _items[row] == target[row])
                continue;
            if (present.contains(target[row])) {
                const qsizetype from = _items.indexOf(target[row], row + 1);
                beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {},
                              static_cast<int>(row));
                _items.move(from, row);
                endMoveRows();
                continue;
            }
            qsizetype end = row + 1;
            while (end < target.size() && !present.contains(target[end]))
                ++end;
            beginInsertRows({}, static_cast<int>(row), static_cast<int>(end - 1));
            for (qsizetype i = row; i < end; ++i)
                _items.insert(i, target[i]);
            endInsertRows();
            row = end - 1;
        }
    }

private:
    QList<T*> _items;
};
