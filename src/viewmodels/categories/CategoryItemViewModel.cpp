/*
 * Keeps one category card in step with its category record and the accounts listed under it. The
 * constructor and Reset both attach to the record through Follow and then bring the rows in line
 * through SetRows, which keeps a row object while its account stays listed. Requests from the rows
 * are relayed as signals of the card.
 */
#include "viewmodels/categories/CategoryItemViewModel.h"

#include <QHash>

#include <utility>

CategoryItemViewModel::CategoryItemViewModel(CategoryPtr category, const AccountList& accounts,
                                             QObject* owner)
    : ViewModelBase(owner), _category(std::move(category)) {
    connect(&_accounts, &ObjectListModelBase::CountChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("Count")); });
    Follow();
    SetRows(accounts);
}

void CategoryItemViewModel::Reset(CategoryPtr category, const AccountList& accounts) {
    // The pointers are compared, not the contents: the same record handed in again is already
    // followed, so just the rows are brought up to date.
    if (category != _category) {
        // The old record is held in `previous` until the end of the block, as the comparisons
        // below still read it.
        const CategoryPtr previous = std::exchange(_category, std::move(category));
        // Without this, later changes of the old record would go on raising notifications on this
        // card.
        disconnect(previous.get(), nullptr, this, nullptr);
        Follow();
        if (previous->Name() != _category->Name())
            RaisePropertyChanged(QStringLiteral("Name"));
        // HasDescription is derived from the description, so the two are raised together.
        if (previous->Description() != _category->Description()) {
            RaisePropertyChanged(QStringLiteral("Description"));
            RaisePropertyChanged(QStringLiteral("HasDescription"));
        }
        if (previous->SortOrder() != _category->SortOrder())
            RaisePropertyChanged(QStringLiteral("SortOrder"));
    }
    SetRows(accounts);
}

void CategoryItemViewModel::SetRows(const AccountList& accounts) {
    QHash<QUuid, CategoryAccountItemViewModel*> previous;
    for (CategoryAccountItemViewModel* row : _accounts.Items())
        previous.insert(row->Account()->Id(), row);
    QList<CategoryAccountItemViewModel*> rows;
    rows.reserve(static_cast<qsizetype>(accounts.size()));
    for (const AccountPtr& account : accounts) {
        // Taking a matched row out leaves in `previous` just the rows to delete. With rows for A
        // and B and accounts B and C, B's row stays, C gets a new one and A's is deleted.
        if (CategoryAccountItemViewModel* row = previous.take(account->Id())) {
            row->SetAccount(account);
            rows.append(row);
        } else {
            rows.append(NewRow(account));
        }
    }
    // The model lets go of the old rows before they are scheduled for deletion.
    _accounts.SyncTo(rows);
    // A view may still hold a row it is about to drop.
    for (CategoryAccountItemViewModel* row : std::as_const(previous))
        row->deleteLater();
}

CategoryAccountItemViewModel* CategoryItemViewModel::NewRow(AccountPtr account) {
    auto* row = new CategoryAccountItemViewModel(std::move(account), this);
    connect(row, &CategoryAccountItemViewModel::FavoriteToggled, this,
            &CategoryItemViewModel::AccountFavoriteToggled);
    connect(row, &CategoryAccountItemViewModel::RemoveFromCategoryRequested, this,
            &CategoryItemViewModel::AccountRemovalRequested);
    return row;
}

bool CategoryItemViewModel::RemoveAccount(const QUuid& accountId) {
    for (CategoryAccountItemViewModel* row : _accounts.Items()) {
        if (row->Account()->Id() == accountId) {
            // Returning right after the removal keeps the loop from going on over the list it has
            // just changed.
            _accounts.Remove(row);
            row->deleteLater();
            return true;
        }
    }
    return false;
}

void CategoryItemViewModel::SetIsDragSource(bool value) {
    if (SetField(_isDragSource, value, QStringLiteral("IsDragSource")))
        RaisePropertyChanged(QStringLiteral("DragOpacity"));
}

void CategoryItemViewModel::SetIsDropTarget(bool value) {
    if (SetField(_isDropTarget, value, QStringLiteral("IsDropTarget")))
        RaisePropertyChanged(QStringLiteral("DragOpacity"));
}

double CategoryItemViewModel::DragOpacity() const {
    if (_isDragSource)
        return 0.4;
    return _isDropTarget ? 0.7 : 1.0;
}

void CategoryItemViewModel::SetIsSelected(bool value) {
    SetField(_isSelected, value, QStringLiteral("IsSelected"));
}

void CategoryItemViewModel::SetIsExpanded(bool value) {
    SetField(_isExpanded, value, QStringLiteral("IsExpanded"));
}

void CategoryItemViewModel::OnLanguageChanged() {
    for (CategoryAccountItemViewModel* row : _accounts.Items())
        row->OnLanguageChanged();
}

// Each call adds a connection to the current record, so Reset disconnects the previous one first.
void CategoryItemViewModel::Follow() {
    connect(_category.get(), &ObservableObject::PropertyChanged, this,
            [this](const QString& property) {
                if (property == u"Name" || property == u"SortOrder")
                    RaisePropertyChanged(property);
                else if (property == u"Description") {
                    RaisePropertyChanged(property);
                    RaisePropertyChanged(QStringLiteral("HasDescription"));
                }
            });
}
