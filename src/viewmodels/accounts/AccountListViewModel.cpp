/*
 * Keeps a card for each loaded account, shows the cards filtered, sorted and split by pin, and
 * refreshes their codes every second. LoadAsync reads in the background and FinishLoad builds the
 * cards from the result; ApplyFilter then rebuilds the three shown lists from _accounts. Adding,
 * updating and deleting store first and touch the cards afterwards, while pinning and moving
 * change the account first, because that object is what gets written. The shown lists hold the
 * same card pointers as _accounts, so a card has to leave them all before it is deleted.
 */
#include "viewmodels/accounts/AccountListViewModel.h"

#include "data/CategoryRepository.h"
#include "data/RecordNotFoundError.h"
#include "services/IAccountService.h"
#include "services/IOtpService.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/NamedChoices.h"
#include "viewmodels/Unobserved.h"

#include <QCollator>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcAccountList, "tolvane.accounts", QtWarningMsg)

AccountListViewModel::AccountListViewModel(IAccountService& accountService, IOtpService& otpService,
                                           CategoryRepository& categoryRepository, QObject* parent)
    : ViewModelBase(parent), _accountService(accountService), _otpService(otpService),
      _categoryRepository(categoryRepository), _filteredAccounts(new AccountCardListModel(this)),
      _pinnedAccounts(new AccountCardListModel(this)),
      _unpinnedAccounts(new AccountCardListModel(this)) {
    // The repository may announce a change from another thread; the reload runs here.
    connect(&_categoryRepository, &CategoryRepository::CategoriesChanged, this, [this] {
        StartUnobserved("Reloading the categories", [this] { LoadCategoriesAsync(); });
    });
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this,
            [this] { StartUnobserved("Refreshing the codes", [this] { UpdateOtps(); }); });
    // Ticks from construction on; UpdateOtps returns at once while there are no cards.
    _timer.start();
    connect(&_reads, &BackgroundRunner::IsBusyChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("IsLoading")); });
}

// A read still running uses the account service, which outlives this view model only until the
// program ends.
AccountListViewModel::~AccountListViewModel() = default;

QFuture<void> AccountListViewModel::LoadAsync() {
    // Each load remembers its own number. If load 2 starts while load 1 still runs, load 1 finds 2
    // here when it completes and drops its accounts, even if it finishes last.
    const quint64 generation = ++_loadGeneration;
    // Fetched before the read starts, so that the background part needs only the service and this
    // pointer and does not touch the view model.
    QThread* uiThread = thread();
    IAccountService& service = _accountService;
    return _reads.Run(
        [&service, uiThread] {
            AccountList accounts = service.GetAllAccountsAsync();
            // Accounts made by this read belong to the UI thread from now on.
            for (const AccountPtr& account : accounts) {
                // An object can be moved only from the thread it lives in, so accounts that live
                // in another thread are left where they are.
                if (account->thread() == QThread::currentThread())
                    account->moveToThread(uiThread);
            }
            return accounts;
        },
        [this, generation](const BackgroundOutcome<AccountList>& read) {
            const AccountList& accounts = read.Get();
            // A newer load shows its own accounts.
            if (generation == _loadGeneration)
                FinishLoad(accounts);
        });
}

void AccountListViewModel::FinishLoad(const AccountList& accounts) {
    // The shown lists and _selectedAccount may still point at the old cards, so they are set aside
    // here and deleted by ApplyFilter once the lists have been replaced.
    _retiredCards.append(_accounts);
    _accounts.clear();
    for (const AccountPtr& account : accounts)
        _accounts.append(NewCard(account));
    // Has to follow the filling of _accounts: if the selected category was replaced or is gone,
    // this already runs ApplyFilter. The call below covers the other cases.
    LoadCategoriesAsync();
    UpdateAccountNames();
    ApplyFilter();
    // Fills in the codes at once, so that new cards do not wait for the next tick.
    UpdateOtps();
    // Started again only if stopped: a running refresh keeps its rhythm.
    if (!_timer.isActive())
        _timer.start();
}

AccountItemViewModel* AccountListViewModel::NewCard(AccountPtr account) {
    // As a child of this view model, a card that was not deleted earlier is deleted with it.
    auto* card = new AccountItemViewModel(std::move(account), this);
    card->SetParentViewModel(this);
    return card;
}

void AccountListViewModel::LoadCategoriesAsync() {
    UpdateCategories(_categoryRepository.GetAllAsync());
}

void AccountListViewModel::UpdateCategories(const CategoryList& categories) {
    _categories = categories;
    RaisePropertyChanged(QStringLiteral("CategoryNames"));
    if (_selectedCategory) {
        // A reload may bring new objects for the same categories, so the selection is found again
        // by Id. A different object then replaces the old one and the filter runs again; a
        // category that is gone clears the filter.
        const auto same = std::find_if(
            _categories.cbegin(), _categories.cend(),
            [&](const CategoryPtr& category) { return category->Id() == _selectedCategory->Id(); });
        if (same == _categories.cend())
            ClearCategoryFilter();
        else
            SetSelectedCategory(*same);
    }
    // Announced even if the selection is the same, because the category may now be in another row.
    RaisePropertyChanged(QStringLiteral("SelectedCategoryIndex"));
}

void AccountListViewModel::AddAccountAsync(const AccountPtr& account) {
    // Stored first, so an account whose write throws gets no card.
    _accountService.AddAccountAsync(*account);
    _accounts.append(NewCard(account));
    UpdateAccountNames();
    ApplyFilter();
}

void AccountListViewModel::AddAccountsAsync(const AccountList& accounts) {
    for (const AccountPtr& account : accounts) {
        _accountService.AddAccountAsync(*account);
        _accounts.append(NewCard(account));
    }
    // Names and lists are rebuilt once for the whole batch, not for each account.
    UpdateAccountNames();
    ApplyFilter();
}

void AccountListViewModel::UpdateAccountAsync(const AccountPtr& account) {
    WriteOrForget(account->Id(), [&] { _accountService.UpdateAccountAsync(*account); });
    // An account without a card here is only stored.
    if (AccountItemViewModel* card = CardOf(account->Id()))
        card->UpdateFrom(*account);
    UpdateAccountNames();
    // A new name, group or pin flag can change whether the card is shown and where it is sorted.
    ApplyFilter();
}

void AccountListViewModel::DeleteAccountAsync(AccountItemViewModel* item) {
    // If the record is already gone, WriteOrForget removes the card itself and throws, so the
    // removal below is not run a second time.
    WriteOrForget(item->Id(), [&] { _accountService.DeleteAccountAsync(item->Id()); });
    RemoveCard(item);
}

// Runs one write for the account `id`. A missing record costs the account its card before the
// exception goes on to the caller; other exceptions pass straight through, and undoing a change to
// the account is left to the caller.
void AccountListViewModel::WriteOrForget(const QUuid& id, const std::function<void()>& write) {
    try {
        write();
    } catch (const RecordNotFoundError&) {
        // Deleted behind this list's back: the card shows an account that no longer exists.
        if (AccountItemViewModel* card = CardOf(id)) {
            RemoveCard(card);
            UpdateAccountNames();
        }
        throw;
    }
}

AccountItemViewModel* AccountListViewModel::CardOf(const QUuid& id) const {
    const auto card =
        std::find_if(_accounts.cbegin(), _accounts.cend(),
                     [&](const AccountItemViewModel* item) { return item->Id() == id; });
    return card != _accounts.cend() ? *card : nullptr;
}

void AccountListViewModel::RemoveCard(AccountItemViewModel* item) {
    // Taken out of _accounts and the shown lists before it is deleted, so that no later tick or
    // filter run reaches it.
    _accounts.removeOne(item);
    _filteredAccounts->Remove(item);
    _pinnedAccounts->Remove(item);
    _unpinnedAccounts->Remove(item);
    if (_selectedAccount == item)
        SetSelectedAccount(nullptr);
    // Views let go of it when told of the removal; it goes once they have.
    item->deleteLater();
}

void AccountListViewModel::TogglePinAsync(AccountItemViewModel* item) {
    const bool wasFavorite = item->Account()->IsFavorite();
    // The flag is changed before the write because the account itself is what the service stores.
    item->SetIsFavorite(!wasFavorite);
    try {
        WriteOrForget(item->Id(), [&] { _accountService.UpdateAccountAsync(*item->Account()); });
    } catch (...) {
        // Not stored, so not shown as pinned either.
        item->SetIsFavorite(wasFavorite);
        // The card can still be used in this handler even if WriteOrForget removed it, since
        // deleteLater waits for the event loop.
        throw;
    }
    ApplyFilter();
}

void AccountListViewModel::DeleteSelectedAsync() {
    // SelectedItems returns a list of its own, so the deletions can take cards out of _accounts
    // while this loop runs.
    for (AccountItemViewModel* item : SelectedItems())
        DeleteAccountAsync(item);
    SetIsSelectionMode(false);
}

void AccountListViewModel::PinSelectedAsync() {
    const QList<AccountItemViewModel*> selected = SelectedItems();
    if (selected.isEmpty())
        return;
    // Pins unless all the selected cards are pinned already, and then unpins them. For pinned,
    // unpinned, pinned this is true and only the middle card is written; for three pinned cards it
    // is false and all three are.
    const bool favorite =
        !std::all_of(selected.cbegin(), selected.cend(), [](const AccountItemViewModel* item) {
            return item->Account()->IsFavorite();
        });
    for (AccountItemViewModel* item : selected) {
        if (item->Account()->IsFavorite() == favorite)
            continue;
        item->SetIsFavorite(favorite);
        try {
            WriteOrForget(item->Id(),
                          [&] { _accountService.UpdateAccountAsync(*item->Account()); });
        } catch (...) {
            // This card was not stored; the ones before it were and are shown as they are now.
            item->SetIsFavorite(!favorite);
            ApplyFilter();
            throw;
        }
    }
    ApplyFilter();
    SetIsSelectionMode(false);
}

QFuture<void> AccountListViewModel::MoveSelectedToCategoryAsync(const CategoryPtr& targetCategory) {
    const QList<AccountItemViewModel*> selected = SelectedItems();
    if (selected.isEmpty())
        return QtFuture::makeReadyFuture();
    for (AccountItemViewModel* item : selected) {
        // An account refers to its category by name, not by Id. The target must not be null once a
        // card is selected.
        item->Account()->SetGroup(targetCategory->Name());
        WriteOrForget(item->Id(), [&] { _accountService.UpdateAccountAsync(*item->Account()); });
    }
    // The reload replaces all cards, and the new ones start unselected. Selection mode ends on
    // this object's thread, and only if the load succeeded; a failed one skips the continuation.
    return LoadAsync().then(this, [this] { SetIsSelectionMode(false); });
}

void AccountListViewModel::ToggleSelectionMode() {
    SetIsSelectionMode(!_isSelectionMode);
}

void AccountListViewModel::SelectAll() {
    // Marks only the cards that pass the current filter; marks on hidden cards stay as they are.
    for (AccountItemViewModel* item : _filteredAccounts->Items())
        item->SetIsSelected(true);
}

void AccountListViewModel::DeselectAll() {
    // Goes through all cards, since a mark left on a hidden one would still count in
    // SelectedItems.
    for (AccountItemViewModel* item : std::as_const(_accounts))
        item->SetIsSelected(false);
}

void AccountListViewModel::ClearCategoryFilter() {
    if (_selectedCategory)
        SetSelectedCategory(nullptr);
}

void AccountListViewModel::UpdateOtps() {
    if (_accounts.isEmpty())
        return;
    // One time for all cards, so those with the same period change their codes in the same tick.
    const DateTime now = _otpService.UtcNow();
    for (AccountItemViewModel* item : std::as_const(_accounts)) {
        // Counter-based codes do not run out with time, so the tick leaves these cards alone.
        if (item->Type() != OtpType::Totp)
            continue;
        // Caught for each card, so that one account that fails does not keep the others from being
        // refreshed.
        try {
            item->RefreshOtp(now);
        } catch (...) {
            qCWarning(lcAccountList).noquote()
                << "A code could not be computed:" << FailureText(std::current_exception());
            // Takes away the previous code, which would otherwise stay on show after its time.
            item->SetOtp(QStringLiteral(""));
            item->SetRemainingSeconds(0);
        }
    }
}

void AccountListViewModel::ApplyFilter() {
    const QString search = _searchQuery.trimmed();
    QList<AccountItemViewModel*> shown;
    shown.reserve(_accounts.size());
    for (AccountItemViewModel* item : std::as_const(_accounts)) {
        if (_selectedCategory) {
            const QString& group = item->Account()->Group();
            // QString's == takes a null group as equal to an empty name, so accounts without a
            // group are ruled out first.
            if (group.isNull() || group != _selectedCategory->Name())
                continue;
        }
        // Only the name is searched, not the issuer: "hub" finds an account named "GitHub". A
        // query of blanks alone was trimmed to nothing and lets every name through.
        if (!search.isEmpty() && !item->Account()->Name().contains(search, Qt::CaseInsensitive))
            continue;
        shown.append(item);
    }
    // The process's culture; the UI language does not change it.
    const QCollator collator;
    // Pinned cards come first, then the name decides: a pinned "b" stands before an unpinned "a".
    // Accounts that compare equal keep their order from _accounts.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const AccountItemViewModel* a, const AccountItemViewModel* b) {
                         if (a->IsFavorite() != b->IsFavorite())
                             return a->IsFavorite();
                         return collator.compare(a->Account()->Name(), b->Account()->Name()) < 0;
                     });
    QList<AccountItemViewModel*> pinned;
    QList<AccountItemViewModel*> unpinned;
    // The cards are already sorted, so both parts keep that order without a sort of their own.
    for (AccountItemViewModel* item : std::as_const(shown))
        (item->IsFavorite() ? pinned : unpinned).append(item);
    _filteredAccounts->SetItems(shown);
    _pinnedAccounts->SetItems(pinned);
    _unpinnedAccounts->SetItems(unpinned);

    // No list shows the cards a load replaced any more.
    for (AccountItemViewModel* item : std::as_const(_retiredCards)) {
        // The selection may still point at a replaced card and has to be cleared before that card
        // is deleted.
        if (_selectedAccount == item)
            SetSelectedAccount(nullptr);
        item->deleteLater();
    }
    _retiredCards.clear();
}

void AccountListViewModel::UpdateAccountNames() {
    QStringList names;
    QSet<QString> seen;
    for (const AccountItemViewModel* item : std::as_const(_accounts)) {
        const QString& name = item->Account()->Name();
        // Empty names are left out and repeated ones are taken once. The comparison is exact, so
        // "Bank" and "bank" both stay.
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    const QCollator collator;
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    SetField(_allAccountNames, names, QStringLiteral("AllAccountNames"));
}

// The stop lasts until the next load, whose FinishLoad starts the timer again.
void AccountListViewModel::StopTimer() {
    _timer.stop();
}

PageEntry AccountListViewModel::Page() const {
    // The glyph: four tiles.
    return {
        QStringLiteral("Lang.Nav.AllAccounts"), QStringLiteral("所有账号"),
        QStringLiteral(
            "M4.6 3H9.4a1.6 1.6 0 0 1 1.6 1.6V9.4a1.6 1.6 0 0 1 -1.6 1.6H4.6a1.6 1.6 0 0 1 -1.6 "
            "-1.6V4.6a1.6 1.6 0 0 1 1.6 -1.6zM14.6 3H19.4a1.6 1.6 0 0 1 1.6 1.6V9.4a1.6 1.6 0 0 "
            "1 -1.6 1.6H14.6a1.6 1.6 0 0 1 -1.6 -1.6V4.6a1.6 1.6 0 0 1 1.6 -1.6zM4.6 13H9.4a1.6 "
            "1.6 0 0 1 1.6 1.6V19.4a1.6 1.6 0 0 1 -1.6 1.6H4.6a1.6 1.6 0 0 1 -1.6 -1.6V14.6a1.6 "
            "1.6 0 0 1 1.6 -1.6zM14.6 13H19.4a1.6 1.6 0 0 1 1.6 1.6V19.4a1.6 1.6 0 0 1 -1.6 "
            "1.6H14.6a1.6 1.6 0 0 1 -1.6 -1.6V14.6a1.6 1.6 0 0 1 1.6 -1.6z"),
        ModuleViewUrl(QStringLiteral("accounts/AccountListPage"))};
}

void AccountListViewModel::OnLanguageChanged() {
    // The value has not changed; the announcement alone makes the bindings on it evaluate again.
    RaisePropertyChanged(QStringLiteral("IsSelectionMode"));
}

void AccountListViewModel::RefreshIconColors() {
    // Cleared before the announcements, because views that ask for the icon in response would
    // otherwise get the old URL again.
    SvgImageHelper::ClearCache();
    for (AccountItemViewModel* item : std::as_const(_accounts))
        item->NotifyIconColorChanged();
}

QStringList AccountListViewModel::CategoryNames() const {
    return NamesOf(_categories);
}

QList<AccountItemViewModel*> AccountListViewModel::SelectedItems() const {
    QList<AccountItemViewModel*> selected;
    // Reads _accounts and not the shown list, so a marked card that a search has since hidden is
    // still deleted, pinned or moved with the others.
    for (AccountItemViewModel* item : _accounts) {
        if (item->IsSelected())
            selected.append(item);
    }
    return selected;
}

void AccountListViewModel::SetSearchQuery(const QString& value) {
    // A null query counts as the empty one, so resetting an empty search neither announces nor
    // filters again.
    const QString query = value.isNull() ? QStringLiteral("") : value;
    if (query == _searchQuery)
        return;
    _searchQuery = query;
    RaisePropertyChanged(QStringLiteral("SearchQuery"));
    ApplyFilter();
}

void AccountListViewModel::SetSelectedCategory(const CategoryPtr& value) {
    // Compares the objects, not their Ids, so UpdateCategories can swap in a new object for the
    // same category and have the filter run again.
    if (value == _selectedCategory)
        return;
    _selectedCategory = value;
    RaisePropertyChanged(QStringLiteral("SelectedCategory"));
    RaisePropertyChanged(QStringLiteral("SelectedCategoryIndex"));
    ApplyFilter();
}

int AccountListViewModel::SelectedCategoryIndex() const {
    return IndexOf(_categories, _selectedCategory);
}

void AccountListViewModel::SetSelectedCategoryIndex(int index) {
    // A row outside the list gives null, which removes the category filter.
    SetSelectedCategory(RecordAt(_categories, index));
}

void AccountListViewModel::SetSelectedAccount(AccountItemViewModel* value) {
    SetField(_selectedAccount, value, QStringLiteral("SelectedAccount"));
}

void AccountListViewModel::SetIsSelectionMode(bool value) {
    // Goes on only when the mode has just ended; entering it, or setting the value it already has,
    // leaves the marks alone.
    if (!SetField(_isSelectionMode, value, QStringLiteral("IsSelectionMode")) || value)
        return;
    for (AccountItemViewModel* item : std::as_const(_accounts))
        item->SetIsSelected(false);
}

bool AccountListViewModel::IsAllSelected() const {
    const QList<AccountItemViewModel*>& shown = _filteredAccounts->Items();
    // all_of is true for an empty list, so a page without cards is ruled out first.
    return !shown.isEmpty() &&
           std::all_of(shown.cbegin(), shown.cend(),
                       [](const AccountItemViewModel* item) { return item->IsSelected(); });
}
