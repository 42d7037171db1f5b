/*
 * Holds the server entries and presents them to views as a flat list model. The model owns its
 * entries and listens to their renames, turning each into a change of the matching row.
 */
#include "viewmodels/time/NtpServerOption.h"

NtpServerOption::NtpServerOption(const QString& name, const QString& address, bool isCustom,
                                 QObject* parent)
    : QObject(parent), _name(name), _address(address), _isCustom(isCustom) {}

void NtpServerOption::SetName(const QString& value) {
    if (_name == value)
        return;
    _name = value;
    emit NameChanged();
}

int NtpServerListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : Count();
}

QVariant NtpServerListModel::data(const QModelIndex& index, int role) const {
    // Also guards the at() below against a row outside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NtpServerOption* option = _options.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return option->Name();
    case AddressRole:
        return option->Address();
    case IsCustomRole:
        return option->IsCustom();
    default:
        return {};
    }
}

QHash<int, QByteArray> NtpServerListModel::roleNames() const {
    return {{NameRole, "Name"}, {AddressRole, "Address"}, {IsCustomRole, "IsCustom"}};
}

int NtpServerListModel::IndexOf(const NtpServerOption* option) const {
    return static_cast<int>(_options.indexOf(option));
}

void NtpServerListModel::Insert(int row, NtpServerOption* option) {
    option->setParent(this);
    // The row is looked up when the name changes, not captured here, because later insertions
    // above the entry move it down.
    connect(option, &NtpServerOption::NameChanged, this, [this, option] {
        const QModelIndex changed = index(IndexOf(option));
        emit dataChanged(changed, changed, {Qt::DisplayRole, NameRole});
    });
    beginInsertRows(QModelIndex(), row, row);
    _options.insert(row, option);
    endInsertRows();
    emit CountChanged();
}
