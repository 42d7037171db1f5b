/*
 * Gives views the single role name "item" for a row's object, and turns row insertions and
 * removals into CountChanged.
 */
#include "viewmodels/ObjectListModel.h"

ObjectListModelBase::ObjectListModelBase(QObject* parent) : QAbstractListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &ObjectListModelBase::CountChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ObjectListModelBase::CountChanged);
}

QHash<int, QByteArray> ObjectListModelBase::roleNames() const {
    return {{ItemRole, QByteArrayLiteral("item")}};
}
