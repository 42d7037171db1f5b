#pragma once

#include <QAbstractListModel>
#include <QList>

class AccountItemViewModel;

// An ordered list of account cards for QML. SetItems turns the current rows into the given ones
// by removing, moving and inserting rows, never by a reset, so the views keep the delegates of
// the cards that stay and their scroll position. The cards are not owned. UI thread only.
class AccountCardListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    enum Role { CardRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The card under "card", its name as the display text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AccountItemViewModel*>& Items() const { return _items; }
    int Count() const { return int(_items.size()); }
    // Rows become `items`, in their order; each card at most once.
    void SetItems(const QList<AccountItemViewModel*>& items);
    // Removes the card's row, if it has one.
    void Remove(AccountItemViewModel* item);

signals:
    void CountChanged();

private:
    QList<AccountItemViewModel*> _items;
};
