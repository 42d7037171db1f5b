/*
 * Forwards row insertions and removals as CountChanged, so bindings to Count refresh; a move
 * leaves the count alone and raises nothing.
 */
#include "viewmodels/categories/CategoryPageList.h"

CategoryPageListBase::CategoryPageListBase(QObject* parent) : QAbstractListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &CategoryPageListBase::CountChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CategoryPageListBase::CountChanged);
}

QHash<int, QByteArray> CategoryPageListBase::roleNames() const {
    return {{ItemRole, QByteArrayLiteral("item")}};
}
