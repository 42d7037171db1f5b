#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "viewmodels/ObjectListModel.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/categories/CategoryAccountItemViewModel.h"

#include <QAbstractItemModel>

// One category card: the category, the rows of its accounts and their number, and what the
// page shows of it (expanded, ticked, dragged, hovered by a drag). The category record is the
// page's own; the card follows its changes. The rows' requests come out of the card as its own
// signals, for the page to connect once per card. UI thread only.
class CategoryItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    Q_PROPERTY(QString Description READ Description NOTIFY DescriptionChanged)
    Q_PROPERTY(bool HasDescription READ HasDescription NOTIFY HasDescriptionChanged)
    Q_PROPERTY(int SortOrder READ SortOrder NOTIFY SortOrderChanged)
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)
    Q_PROPERTY(QAbstractItemModel* Accounts READ AccountsModel CONSTANT)
    Q_PROPERTY(bool IsDragSource READ IsDragSource WRITE SetIsDragSource NOTIFY IsDragSourceChanged)
    Q_PROPERTY(bool IsDropTarget READ IsDropTarget WRITE SetIsDropTarget NOTIFY IsDropTargetChanged)
    Q_PROPERTY(double DragOpacity READ DragOpacity NOTIFY DragOpacityChanged)
    Q_PROPERTY(bool IsSelected READ IsSelected NOTIFY IsSelectedChanged)
    Q_PROPERTY(bool IsExpanded READ IsExpanded WRITE SetIsExpanded NOTIFY IsExpandedChanged)

public:
    // One row per account, in the given order.
    CategoryItemViewModel(CategoryPtr category, const AccountList& accounts,
                          QObject* owner = nullptr);

    const CategoryPtr& Category() const { return _category; }
    // The category and its accounts as a new load found them; rows of accounts listed before
    // stay (with the newer listing), the others come and go.
    void Reset(CategoryPtr category, const AccountList& accounts);

    QString Name() const { return _category->Name(); }
    QString Description() const { return _category->Description(); }
    // The description holds more than white space.
    bool HasDescription() const { return !_category->Description().trimmed().isEmpty(); }
    int SortOrder() const { return _category->SortOrder(); }
    int Count() const { return _accounts.Count(); }
    const QList<CategoryAccountItemViewModel*>& Accounts() const { return _accounts.Items(); }
    QAbstractItemModel* AccountsModel() { return &_accounts; }
    // Removes the rows of that account; true when there was one.
    bool RemoveAccount(const QUuid& accountId);

    bool IsDragSource() const { return _isDragSource; }
    void SetIsDragSource(bool value);
    bool IsDropTarget() const { return _isDropTarget; }
    void SetIsDropTarget(bool value);
    // 0.4 while dragged, else 0.7 while a drag hovers over it, else 1.
    double DragOpacity() const;
    // Ticked in multi-select mode; the page keeps this and its selection list alike.
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool value);
    bool IsExpanded() const { return _isExpanded; }
    void SetIsExpanded(bool value);

    void OnLanguageChanged();

signals:
    void NameChanged();
    void DescriptionChanged();
    void HasDescriptionChanged();
    void SortOrderChanged();
    void CountChanged();
    void IsDragSourceChanged();
    void IsDropTargetChanged();
    void DragOpacityChanged();
    void IsSelectedChanged();
    void IsExpandedChanged();
    // A row's FavoriteToggled and RemoveFromCategoryRequested.
    void AccountFavoriteToggled(CategoryAccountItemViewModel* row);
    void AccountRemovalRequested(CategoryAccountItemViewModel* row);

private:
    void Follow();
    // Rows of accounts listed before stay, with the newer listing.
    void SetRows(const AccountList& accounts);
    // A row whose requests come out as this card's signals.
    CategoryAccountItemViewModel* NewRow(AccountPtr account);

    CategoryPtr _category;
    ObjectListModel<CategoryAccountItemViewModel> _accounts;
    bool _isDragSource = false;
    bool _isDropTarget = false;
    bool _isSelected = false;
    bool _isExpanded = false;
};
