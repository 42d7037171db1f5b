/*
 * Runs the category page: loads categories and accounts, keeps a card for each category, and
 * carries sorting, searching, dragging, editing and merging to the store. _allCategories holds the
 * cards in page order, and ApplyFilter derives the shown _categories from it, so reordering and
 * adding change the first and then call ApplyFilter. Loading, sorting, adding and deleting call
 * the service directly, while edits, pinning, removal from a category and merging go through
 * RunStoreWork and handle the outcome in its callbacks. Cards leave through DropCard, which also
 * clears them from the selections.
 */
#include "viewmodels/categories/CategoryListViewModel.h"

#include "data/RecordNotFoundError.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/ICategoryService.h"
#include "services/IMessageService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/TextOrder.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/categories/CategoryDetailDialogViewModel.h"
#include "viewmodels/categories/CategorySettingsDialogViewModel.h"
#include "viewmodels/categories/MergeCategoriesDialogViewModel.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

// Expects `term` trimmed, in lower case and not empty, as ApplyFilter prepares it. The card
// matches when its name or description holds the term, or when the name or issuer of one of its
// accounts does.
bool Matches(const CategoryItemViewModel& item, const QString& term) {
    if (item.Name().toLower().contains(term) || item.Description().toLower().contains(term))
        return true;
    return std::any_of(item.Accounts().cbegin(), item.Accounts().cend(),
                       [&](const CategoryAccountItemViewModel* row) {
                           const AccountPtr& account = row->Account();
                           return account->Name().toLower().contains(term) ||
                                  account->Issuer().toLower().contains(term);
                       });
}

// Sets the flag for the life of the guard, also when what it guards throws.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : _flag(flag) { _flag = true; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    // The flag goes to false, not back to an earlier value, so guards on the same flag must not be
    // nested: the inner one would end the outer one's effect.
    ~FlagGuard() { _flag = false; }

private:
    bool& _flag;
};

// A copy of the page's category record, to hand to the store's worker, which must not touch the
// one the page shows.
CategoryPtr CopyOf(const Category& category) {
    // The fields are copied one by one; a field left out here would reach the store with the value
    // of a newly made Category.
    auto copy = std::make_shared<Category>();
    copy->SetId(category.Id());
    copy->SetName(category.Name());
    copy->SetDescription(category.Description());
    copy->SetSortOrder(category.SortOrder());
    return copy;
}

} // namespace

CategoryListViewModel::CategoryListViewModel(ICategoryService& categoryService,
                                             ICategoryPageHost& host,
                                             SettingsRepository& settingsRepository,
                                             IMessageService& messageService, QObject* parent)
    : ViewModelBase(parent), _categoryService(categoryService), _host(host),
      _settingsRepository(settingsRepository), _messages(messageService) {
    // The commands are children of this object and go with it. Their work runs inside
    // RunUserAction because the service calls behind it can throw.
    _sortByAccountCountCommand = new RelayCommand(
        RelayCommand::Async,
        [this] {
            RunUserAction(&_messages, "Sorting the categories by count",
                          [this] { SortByAccountCountAsync(true); });
        },
        nullptr, this);
    _sortByNameCommand = new RelayCommand(
        RelayCommand::Async,
        [this] {
            RunUserAction(&_messages, "Sorting the categories by name",
                          [this] { SortByNameAsync(); });
        },
        nullptr, this);
    _toggleMultiSelectModeCommand =
        new RelayCommand([this] { ToggleMultiSelectMode(); }, nullptr, this);
    // The drag controller just names the two cards; the new order is made and stored here.
    connect(&_dragDrop, &CategoryDragController::Dropped, this,
            [this](CategoryItemViewModel* source, CategoryItemViewModel* target) {
                RunUserAction(&_messages, "Reordering the categories",
                              [&] { HandleDropAsync(source, target); });
            });
    connect(&_storeWorker, &BackgroundRunner::IsBusyChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("IsBusy")); });
}

CategoryListViewModel::~CategoryListViewModel() = default;

// Until this is called _dialogs is null, and the handlers that open a dialog return without doing
// anything. The host is kept by address, so it must outlive its use here.
void CategoryListViewModel::SetDialogHost(IDialogHost& host) {
    _dialogs = &host;
}

PageEntry CategoryListViewModel::Page() const {
    // The glyph: a bulleted list.
    return {
        QStringLiteral("Lang.Nav.Category"), QStringLiteral("分类管理"),
        QStringLiteral(
            "M2.9 6 a1.6 1.6 0 1 0 3.2 0 a1.6 1.6 0 1 0 -3.2 0zM2.9 12 a1.6 1.6 0 1 0 3.2 0 a1.6 "
            "1.6 0 1 0 -3.2 0zM2.9 18 a1.6 1.6 0 1 0 3.2 0 a1.6 1.6 0 1 0 -3.2 0zM9.5 5H20a1 1 0 "
            "0 1 1 1V6a1 1 0 0 1 -1 1H9.5a1 1 0 0 1 -1 -1V6a1 1 0 0 1 1 -1zM9.5 11H20a1 1 0 0 1 "
            "1 1V12a1 1 0 0 1 -1 1H9.5a1 1 0 0 1 -1 -1V12a1 1 0 0 1 1 -1zM9.5 17H20a1 1 0 0 1 1 "
            "1V18a1 1 0 0 1 -1 1H9.5a1 1 0 0 1 -1 -1V18a1 1 0 0 1 1 -1z"),
        ModuleViewUrl(QStringLiteral("categories/CategoryListPage"))};
}

// Despite its name it has finished when it returns: the cards then match what the service gave.
// Cards are matched by category id and reused, so their expanded and ticked states last through a
// reload.
void CategoryListViewModel::LoadAsync() {
    const bool manual = _settingsRepository.Get(SettingKeys::CategoryManualSortMode);
    {
        // The value has just been read from the settings, so the guard keeps SetIsManualSortMode
        // from writing it back. The inner block ends the guard before the rest of the load.
        const FlagGuard loading(_suspendManualSortModePersistence);
        SetIsManualSortMode(manual);
    }
    // Both lists are fetched before a card is touched, so an exception from the service leaves the
    // cards as they were.
    const CategoryList categories = _categoryService.GetAllCategoriesAsync();
    const AccountList accounts = _categoryService.GetAllAccountsWithoutSecretsAsync();

    QHash<QString, AccountList> byGroup;
    for (const AccountPtr& account : accounts) {
        // An account names its category by the text of its group, not by an id, and a null group
        // means it is in no category. The lookup below is exact, including case.
        if (!account->Group().isNull())
            byGroup[account->Group()].push_back(account);
    }
    QHash<QUuid, CategoryItemViewModel*> previous;
    for (CategoryItemViewModel* item : std::as_const(_allCategories))
        previous.insert(item->Category()->Id(), item);
    QList<CategoryItemViewModel*> cards;
    cards.reserve(static_cast<qsizetype>(categories.size()));
    for (const CategoryPtr& category : categories) {
        const AccountList members = byGroup.value(category->Name());
        // A reused card is taken out of `previous`, so what remains there afterwards are the cards
        // whose categories are gone. A category without accounts gets an empty list from byGroup.
        if (CategoryItemViewModel* item = previous.take(category->Id())) {
            item->Reset(category, members);
            cards.append(item);
        } else {
            cards.append(NewCard(category, members));
        }
    }
    for (CategoryItemViewModel* gone : std::as_const(previous))
        DropCard(gone);
    _allCategories = cards;
    // In manual mode the order the service returned stands. Otherwise the cards are sorted by
    // count for display, and nothing is saved, since a load should not write to the store.
    if (_isManualSortMode)
        ApplyFilter();
    else
        SortByAccountCountAsync(false);
}

void CategoryListViewModel::OnLanguageChanged() {
    // The multi-select caption is computed by a converter from this flag.
    RaisePropertyChanged(QStringLiteral("IsMultiSelectMode"));
    for (CategoryItemViewModel* item : std::as_const(_allCategories))
        item->OnLanguageChanged();
}

// Sorts by number of accounts, largest first, and by name in the locale's order where counts are
// equal. Work (2), Home (5) and Bank (2) come out as Home, Bank, Work. `saveOrder` is false when
// LoadAsync sorts just for display.
void CategoryListViewModel::SortByAccountCountAsync(bool saveOrder) {
    QCollator collator{QLocale()};
    QList<CategoryItemViewModel*> sorted = _allCategories;
    // A copy is sorted, so _allCategories keeps its old order until SetAllCategories replaces it
    // in one step. The stable sort leaves cards that compare equal in the order they had.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const CategoryItemViewModel* a, const CategoryItemViewModel* b) {
                         if (a->Count() != b->Count())
                             return a->Count() > b->Count();
                         return collator.compare(a->Name(), b->Name()) < 0;
                     });
    SetAllCategories(std::move(sorted));
    if (saveOrder)
        SaveSortOrderAsync();
}

// Uses the ordinal comparison and not the locale's collator, so the result can differ from the
// tie-break in SortByAccountCountAsync. The new order is always saved.
void CategoryListViewModel::SortByNameAsync() {
    QList<CategoryItemViewModel*> sorted = _allCategories;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CategoryItemViewModel* a, const CategoryItemViewModel* b) {
                         return CompareOrdinalIgnoreCase(a->Name(), b->Name()) < 0;
                     });
    SetAllCategories(std::move(sorted));
    SaveSortOrderAsync();
}

// Rebuilds the shown list from _allCategories and keeps its order. The term is trimmed and put in
// lower case, so " Bank " searches for "bank", and a blank search shows all cards.
void CategoryListViewModel::ApplyFilter() {
    const QString term = _searchText.trimmed().toLower();
    if (term.isEmpty()) {
        _categories.SyncTo(_allCategories);
        return;
    }
    QList<CategoryItemViewModel*> shown;
    for (CategoryItemViewModel* item : std::as_const(_allCategories)) {
        if (Matches(*item, term))
            shown.append(item);
    }
    _categories.SyncTo(shown);
}

// Swaps the two cards and leaves those between them alone: dragging A onto D in A B C D gives D B
// C A.
void CategoryListViewModel::HandleDropAsync(CategoryItemViewModel* source,
                                            CategoryItemViewModel* target) {
    if (source == target)
        return;
    // Positions come from the full list, not the filtered one, so cards hidden by a search keep
    // their places. A card that has left the page gives -1 and the drop is ignored.
    const qsizetype from = _allCategories.indexOf(source);
    const qsizetype to = _allCategories.indexOf(target);
    if (from < 0 || to < 0)
        return;
    _allCategories.swapItemsAt(from, to);
    // Manual mode is what makes the next LoadAsync keep this order instead of sorting by count
    // again.
    SetIsManualSortMode(true);
    ApplyFilter();
    SaveSortOrderAsync();
}

// Hands over all cards in page order, including those a search hides. The page's own records are
// passed without copying, unlike in RunStoreWork, because the call is made directly on this
// thread.
void CategoryListViewModel::SaveSortOrderAsync() {
    CategoryList ordered;
    ordered.reserve(static_cast<size_t>(_allCategories.size()));
    for (const CategoryItemViewModel* item : std::as_const(_allCategories))
        ordered.push_back(item->Category());
    _categoryService.SaveSortOrderAsync(ordered);
}

// A blank name is ignored, and a name in use sets the error text and keeps what was typed, so it
// can be corrected.
void CategoryListViewModel::AddCategoryAsync() {
    const QString name = _newCategoryName.trimmed();
    if (name.isEmpty())
        return;
    if (IsNameTaken(name, nullptr)) {
        SetNewCategoryError(UiText::Get(QStringLiteral("Lang.Category.NameExists")));
        return;
    }
    auto category = std::make_shared<Category>();
    category->SetName(name);
    category->SetDescription(QStringLiteral(""));
    // The new category goes to the end: with four cards at 0 to 3 it gets 4.
    category->SetSortOrder(static_cast<int>(_allCategories.size()));
    // The card is made after the service call, so a failed add leaves the page unchanged and the
    // typed name in place.
    _categoryService.AddCategoryAsync(*category);
    _allCategories.append(NewCard(category, {}));
    ApplyFilter();
    // This also clears the error text, through SetNewCategoryName.
    SetNewCategoryName(QStringLiteral(""));
}

// The card goes when the category was deleted or turns out to be missing. Any other exception
// passes through and leaves the card in place.
void CategoryListViewModel::DeleteCategoryAsync(CategoryItemViewModel* item) {
    if (item == nullptr)
        return;
    try {
        _categoryService.DeleteCategoryAsync(*item->Category());
    } catch (const RecordNotFoundError&) {
        // Deleted behind this page's back: nothing was logged, and no card to keep.
        DropCard(item);
        // Rethrown so that RunUserAction in OnDeleteCategoryClick still sees the failure.
        throw;
    }
    DropCard(item);
}

// The card itself is not changed here; it shows the new values once they are stored and LoadAsync
// has reset it. A blank or taken name, or no change at all, ends the call without store work.
void CategoryListViewModel::UpdateCategoryAsync(CategoryItemViewModel* item, const QString& newName,
                                                const QString& newDescription) {
    if (item == nullptr)
        return;
    const QString name = newName.trimmed();
    const QString description = newDescription.trimmed();
    // Passing `item` leaves the card out of its own check, so "work" can become "Work" on the same
    // card.
    if (name.isEmpty() || IsNameTaken(name, item))
        return;
    if (name == item->Name() && description == item->Description())
        return;
    // The service gets the state before and after the edit. Both are separate copies, since the
    // page's record may change while the worker runs.
    const CategoryPtr current = CopyOf(*item->Category());
    const CategoryPtr edited = CopyOf(*current);
    edited->SetName(name);
    edited->SetDescription(description);
    RunStoreWork(
        "Saving a category",
        [this, current, edited] { _categoryService.UpdateCategoryAsync(*current, *edited); },
        [this] {
            LoadAsync();
            _host.ReloadAccountList();
        },
        // A category deleted meanwhile leaves the page.
        [this] { LoadAsync(); });
}

// Expects the account to hold the new favorite value already; a failed save puts the opposite
// value back.
void CategoryListViewModel::UpdateFavoriteAsync(const AccountPtr& account) {
    // Id and value are read here so that the worker does not touch the account the row shows.
    const QUuid id = account->Id();
    const bool favorite = account->IsFavorite();
    RunStoreWork(
        "Pinning an account",
        [this, id, favorite] { _categoryService.SetFavoriteAsync(id, favorite); },
        [this] { _host.ReloadAccountList(); },
        [account, favorite] {
            // The row shows what is stored.
            account->SetIsFavorite(!favorite);
        });
}

void CategoryListViewModel::DeleteAccountAsync(CategoryAccountItemViewModel* row) {
    if (row == nullptr)
        return;
    // Copied before the rows go, as `row` is itself among those removed below.
    const QUuid id = row->Account()->Id();
    std::exception_ptr gone;
    try {
        _categoryService.DeleteAccountAsync(id);
    } catch (const RecordNotFoundError&) {
        // Deleted behind this page's back: its rows go all the same, and the user is told.
        gone = std::current_exception();
    }
    RemoveAccountRows(id);
    _host.ReloadAccountList();
    // Rethrown last, after the page and the account list are up to date, so that the caller's
    // RunUserAction gets the failure.
    if (gone)
        std::rethrow_exception(gone);
}

// Needs a row that is not null. The callbacks hold the account and its id instead of the row,
// because a reload may drop the row before the work ends.
void CategoryListViewModel::RemoveAccountFromCategoryAsync(CategoryAccountItemViewModel* row) {
    const AccountPtr account = row->Account();
    const QUuid id = account->Id();
    RunStoreWork(
        "Removing an account from its category",
        [this, id] { _categoryService.RemoveFromCategoryAsync(id); },
        [this, account, id] {
            // Only a saved removal shows.
            account->SetGroup(QString());
            RemoveAccountRows(id);
            _host.ReloadAccountList();
        });
}

// Merges the selected cards other than `target` into the category with the target's name. Needs a
// target that is not null; the selection may include it, and it is skipped so that it is not
// merged into itself.
void CategoryListViewModel::PerformMergeAsync(const QList<CategoryItemViewModel*>& selected,
                                              CategoryItemViewModel* target) {
    // A reload can delete cards while the worker runs, so they are held by QPointer, which turns
    // null when its card is deleted.
    QList<QPointer<CategoryItemViewModel>> cards;
    CategoryList sources;
    for (CategoryItemViewModel* item : selected) {
        if (item == target)
            continue;
        cards.append(item);
        sources.push_back(CopyOf(*item->Category()));
    }
    // Taken as a value here, since the worker must not read the card.
    const QString targetName = target->Name();
    RunStoreWork(
        "Merging categories",
        [this, sources, targetName] { _categoryService.MergeCategoriesAsync(sources, targetName); },
        [this, cards] {
            for (const QPointer<CategoryItemViewModel>& card : cards) {
                if (card != nullptr)
                    DropCard(card);
            }
            ClearSelection();
            SetIsMultiSelectMode(false);
            LoadAsync();
            _host.ReloadAccountList();
        },
        [this] {
            // Part of the merge may be stored: show what is.
            StartUnobserved("Reloading the categories", [this] { LoadAsync(); });
        });
}

void CategoryListViewModel::ToggleMultiSelectMode() {
    SetIsMultiSelectMode(!_isMultiSelectMode);
}

void CategoryListViewModel::OnAddCategoryClick() {
    RunUserAction(&_messages, "Adding a category", [this] { AddCategoryAsync(); });
}

void CategoryListViewModel::OnDeleteCategoryClick(CategoryItemViewModel* item) {
    RunUserAction(&_messages, "Deleting a category", [&] { DeleteCategoryAsync(item); });
}

// Keeps the card's tick and _selectedCategories alike. A card that is no longer on the page is
// ignored, so the list holds no pointer to a dropped card.
void CategoryListViewModel::OnCategoryCheckboxChanged(CategoryItemViewModel* item, bool checked) {
    if (item == nullptr || !_allCategories.contains(item))
        return;
    // A repeated tick does not add the card twice, which would otherwise count as two in
    // OnMergeCategoriesClick.
    if (checked && !_selectedCategories.contains(item))
        _selectedCategories.append(item);
    else if (!checked)
        _selectedCategories.removeOne(item);
    item->SetIsSelected(checked);
}

void CategoryListViewModel::OnCategoryDetailClick(CategoryItemViewModel* item) {
    if (item == nullptr || _dialogs == nullptr)
        return;
    _dialogs->ShowDialog(QStringLiteral("categories/CategoryDetailDialog"),
                         new CategoryDetailDialogViewModel(*item), [](const QVariant&) {});
}

void CategoryListViewModel::OnCategorySettingsClick(CategoryItemViewModel* item) {
    if (item == nullptr || _dialogs == nullptr)
        return;
    // These are the names at the time the dialog opens; UpdateCategoryAsync checks the result
    // again, as the cards can change in the meantime.
    QStringList otherNames;
    for (const CategoryItemViewModel* other : std::as_const(_allCategories)) {
        if (other != item)
            otherNames.append(other->Name());
    }
    auto* form = new CategorySettingsDialogViewModel(item->Name(), item->Description(),
                                                     std::move(otherNames));
    _dialogs->ShowDialog(QStringLiteral("categories/CategorySettingsDialog"), form,
                         [this, card = QPointer(item)](const QVariant& result) {
                             const auto settings = CategorySettingsResult::FromVariant(result);
                             // The QPointer alone is not enough: a card dropped with deleteLater
                             // exists until the event loop deletes it, so membership in
                             // _allCategories is checked too.
                             if (!settings || card == nullptr || !_allCategories.contains(card))
                                 return;
                             RunUserAction(&_messages, "Saving a category", [&] {
                                 UpdateCategoryAsync(card, settings->Name, settings->Description);
                             });
                         });
}

// Needs at least two ticked cards. The dialog's result is an index into the selection as it was on
// opening, which is why that order is kept in `cards`.
void CategoryListViewModel::OnMergeCategoriesClick() {
    const QList<CategoryItemViewModel*> snapshot = _selectedCategories;
    if (snapshot.size() < 2 || _dialogs == nullptr)
        return;
    QList<QPointer<CategoryItemViewModel>> cards(snapshot.cbegin(), snapshot.cend());
    _dialogs->ShowDialog(QStringLiteral("categories/MergeCategoriesDialog"),
                         new MergeCategoriesDialogViewModel(snapshot),
                         [this, cards](const QVariant& result) {
                             bool chosen = false;
                             const int index = result.toInt(&chosen);
                             // With three ticked cards 0 to 2 are accepted; a result that is no
                             // number, or lies outside that range, ends the merge.
                             if (!result.isValid() || !chosen || index < 0 || index >= cards.size())
                                 return;
                             // Cards deleted while the dialog was open take no part.
                             QList<CategoryItemViewModel*> selected;
                             for (const QPointer<CategoryItemViewModel>& card : cards) {
                                 if (card != nullptr && _allCategories.contains(card))
                                     selected.append(card);
                             }
                             // Looked up in `cards` and not in `selected`, whose positions shift
                             // when a card has gone. A target that was deleted or dropped is not
                             // in `selected`, so nothing is merged.
                             CategoryItemViewModel* target = cards.at(index);
                             if (!selected.contains(target))
                                 return;
                             RunUserAction(&_messages, "Merging categories",
                                           [&] { PerformMergeAsync(selected, target); });
                         });
}

void CategoryListViewModel::OnCategoryAccountDeleteClick(CategoryAccountItemViewModel* row) {
    if (row == nullptr || _dialogs == nullptr)
        return;
    // A lookup that gives back the key itself counts as having no text, and the English fallback
    // is shown.
    const auto text = [](const char* key, const char* fallback) {
        const QString found = UiText::Get(QString::fromLatin1(key));
        return found == QLatin1String(key) ? QString::fromLatin1(fallback) : found;
    };
    _dialogs->ShowConfirm(text("Lang.DeleteConfirmTitle", "Delete Account"),
                          text("Lang.DeleteConfirmMessage", "Are you sure?"),
                          [this, account = QPointer(row)](bool confirmed) {
                              if (!confirmed || account == nullptr)
                                  return;
                              RunUserAction(&_messages, "Deleting an account",
                                            [&] { DeleteAccountAsync(account); });
                          });
}

void CategoryListViewModel::SetSelectedCategory(CategoryItemViewModel* value) {
    SetField(_selectedCategory, value, QStringLiteral("SelectedCategory"));
}

// Leaving multi-select mode unticks the cards, so entering it again starts with none selected.
void CategoryListViewModel::SetIsMultiSelectMode(bool value) {
    if (SetField(_isMultiSelectMode, value, QStringLiteral("IsMultiSelectMode")) && !value)
        ClearSelection();
}

// An error belongs to the name it was raised for, so changing the name clears it.
void CategoryListViewModel::SetNewCategoryName(const QString& value) {
    if (SetField(_newCategoryName, value, QStringLiteral("NewCategoryName")))
        SetNewCategoryError(QStringLiteral(""));
}

void CategoryListViewModel::SetSearchText(const QString& value) {
    if (SetField(_searchText, value, QStringLiteral("SearchText")))
        ApplyFilter();
}

// Stores the mode when it has really changed, except while LoadAsync is applying the stored value.
void CategoryListViewModel::SetIsManualSortMode(bool value) {
    if (!SetField(_isManualSortMode, value, QStringLiteral("IsManualSortMode")) ||
        _suspendManualSortModePersistence)
        return;
    StartUnobserved("Storing the category sort mode",
                    [&] { _settingsRepository.Set(SettingKeys::CategoryManualSortMode, value); });
}

// The card is a child of this object. Its signals are connected once, here; LoadAsync reuses cards
// through Reset, so they must not be connected again there.
CategoryItemViewModel* CategoryListViewModel::NewCard(CategoryPtr category,
                                                      const AccountList& accounts) {
    auto* card = new CategoryItemViewModel(std::move(category), accounts, this);
    connect(card, &CategoryItemViewModel::AccountFavoriteToggled, this,
            [this](CategoryAccountItemViewModel* row) { UpdateFavoriteAsync(row->Account()); });
    connect(card, &CategoryItemViewModel::AccountRemovalRequested, this,
            &CategoryListViewModel::RemoveAccountFromCategoryAsync);
    return card;
}

// Compares without regard to case, so "work" is taken when "Work" exists. `except` is the card
// being renamed, or null for a new category. The name should come trimmed.
bool CategoryListViewModel::IsNameTaken(const QString& name,
                                        const CategoryItemViewModel* except) const {
    return std::any_of(
        _allCategories.cbegin(), _allCategories.cend(), [&](const CategoryItemViewModel* item) {
            return item != except && item->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
}

void CategoryListViewModel::SetNewCategoryError(const QString& value) {
    SetField(_newCategoryError, value, QStringLiteral("NewCategoryError"));
}

void CategoryListViewModel::DropCard(CategoryItemViewModel* item) {
    // The card leaves each list and the current selection before its deletion is scheduled, so
    // none of them is left with a dangling pointer.
    _allCategories.removeOne(item);
    _selectedCategories.removeOne(item);
    if (_selectedCategory == item)
        SetSelectedCategory(nullptr);
    _categories.Remove(item);
    // A view may still hold the card it is about to drop.
    item->deleteLater();
}

// The cards keep their order even though counts may change; without manual mode, the next
// LoadAsync sorts them again.
void CategoryListViewModel::RemoveAccountRows(const QUuid& accountId) {
    for (CategoryItemViewModel* item : std::as_const(_allCategories))
        item->RemoveAccount(accountId);
}

void CategoryListViewModel::ClearSelection() {
    // The flags are reset before the list is emptied, as the list is what tells which cards are
    // ticked.
    for (CategoryItemViewModel* item : std::as_const(_selectedCategories))
        item->SetIsSelected(false);
    _selectedCategories.clear();
}

// Takes over the result of a sort. Sorting ends manual mode, and that is stored if the mode was
// on; a later load then sorts by count.
void CategoryListViewModel::SetAllCategories(QList<CategoryItemViewModel*> categories) {
    _allCategories = std::move(categories);
    SetIsManualSortMode(false);
    ApplyFilter();
}

// Runs `work` on the store's worker, then `done` on success or `failed` on failure. `work` should
// use just copies and ids, as the page's objects belong to the UI thread; the two callbacks may
// touch the cards. `what` is kept as a bare pointer, so it must outlive the work, as a string
// literal does.
void CategoryListViewModel::RunStoreWork(const char* what, std::function<void()> work,
                                         std::function<void()> done, std::function<void()> failed) {
    _storeWorker.Run(std::move(work),
                     [this, what, done = std::move(done),
                      failed = std::move(failed)](const BackgroundOutcome<void>& outcome) {
                         if (outcome.Failure == nullptr) {
                             RunUserAction(&_messages, what, done);
                         } else {
                             // Get is called inside RunUserAction so that the worker's failure
                             // surfaces there, just as one from a direct action would.
                             RunUserAction(&_messages, what, [&] { outcome.Get(); });
                             // `failed` may be empty, as for RemoveAccountFromCategoryAsync, where
                             // the page has changed nothing that would need undoing.
                             if (failed)
                                 StartUnobserved(what, failed);
                         }
                     });
}
