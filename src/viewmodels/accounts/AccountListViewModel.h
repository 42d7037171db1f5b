#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/IPage.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/accounts/AccountCardListModel.h"
#include "viewmodels/accounts/AccountItemViewModel.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>

class CategoryRepository;
class IAccountService;
class IOtpService;

// The account page: one card per stored account, the lists the page shows (the cards that pass
// the category filter and the search, favourites first, split into pinned and other cards), the
// category filter's choices, the search box's name suggestions, a one-second refresh of every
// time-based code, selection mode and the single and batch account operations, which write
// through IAccountService.
//
// UI thread only. Operations throw the store's errors ("Locked" while it is locked) at the call
// that failed; what was stored before stays stored. A write of an account that was deleted
// meanwhile (RecordNotFoundError) also drops its card. LoadAsync reads the accounts off the UI
// thread: its future finishes, or fails with the store's error, on the UI thread.
class AccountListViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    Q_PROPERTY(QString SearchQuery READ SearchQuery WRITE SetSearchQuery NOTIFY SearchQueryChanged)
    // The categories' names, in the order of Categories(), for the category filter.
    Q_PROPERTY(QStringList CategoryNames READ CategoryNames NOTIFY CategoryNamesChanged)
    Q_PROPERTY(QObject* SelectedCategory READ SelectedCategoryObject NOTIFY SelectedCategoryChanged)
    // The selected category's place in CategoryNames, -1 for none; setting it filters.
    Q_PROPERTY(int SelectedCategoryIndex READ SelectedCategoryIndex WRITE SetSelectedCategoryIndex
                   NOTIFY SelectedCategoryIndexChanged)
    Q_PROPERTY(QStringList AllAccountNames READ AllAccountNames NOTIFY AllAccountNamesChanged)
    Q_PROPERTY(AccountItemViewModel* SelectedAccount READ SelectedAccount WRITE SetSelectedAccount
                   NOTIFY SelectedAccountChanged)
    Q_PROPERTY(bool IsSelectionMode READ IsSelectionMode WRITE SetIsSelectionMode NOTIFY
                   IsSelectionModeChanged)
    // A load is reading the accounts.
    Q_PROPERTY(bool IsLoading READ IsLoading NOTIFY IsLoadingChanged)
    Q_PROPERTY(AccountCardListModel* FilteredAccounts READ FilteredAccounts CONSTANT)
    Q_PROPERTY(AccountCardListModel* PinnedAccounts READ PinnedAccounts CONSTANT)
    Q_PROPERTY(AccountCardListModel* UnpinnedAccounts READ UnpinnedAccounts CONSTANT)

public:
    // Starts the one-second code refresh at once; it runs until StopTimer, before the first
    // load too. Reloads the categories whenever the repository announces a change.
    AccountListViewModel(IAccountService& accountService, IOtpService& otpService,
                         CategoryRepository& categoryRepository, QObject* parent = nullptr);
    // Waits for the account reads still running.
    ~AccountListViewModel() override;

    // Reads every account on a worker thread (the first read of a store derives one key per
    // secret), then on the UI thread replaces the cards, reloads the categories, rebuilds the
    // suggestions, filters and shows the codes. The future fails with the store's error, which
    // the caller reports; a failed read leaves the cards as they were. When loads overlap, only
    // the newest one's accounts are shown.
    QFuture<void> LoadAsync();
    void LoadCategoriesAsync();
    // Takes the list as Categories; a selected category stays selected as the category with its
    // Id in the list (a renamed one filters by its new name), and clears the filter when gone.
    void UpdateCategories(const CategoryList& categories);

    // Stores the account and adds its card; its code shows from the next refresh.
    void AddAccountAsync(const AccountPtr& account);
    // Stores and adds each in order, then filters once; stops at the first failure.
    void AddAccountsAsync(const AccountList& accounts);
    // Stores the account, and the card with its Id takes over its values.
    void UpdateAccountAsync(const AccountPtr& account);
    // Deletes the card's account and removes the card from every list.
    void DeleteAccountAsync(AccountItemViewModel* item);
    // Flips the card's pinned state and stores it; a failed write flips it back.
    void TogglePinAsync(AccountItemViewModel* item);

    // Deletes every selected card, shown or not, then leaves selection mode.
    void DeleteSelectedAsync();
    // Pins every selected card, or unpins them all when all are pinned, writing only the cards
    // that change, then leaves selection mode. Nothing selected: nothing happens.
    void PinSelectedAsync();
    // Moves every selected card's account into the category and stores it, then reloads and
    // leaves selection mode once the reload has finished. Nothing selected: nothing happens.
    QFuture<void> MoveSelectedToCategoryAsync(const CategoryPtr& targetCategory);

    void ToggleSelectionMode();
    // Selects every shown card.
    void SelectAll();
    // Deselects every card, shown or not.
    void DeselectAll();
    Q_INVOKABLE void ClearCategoryFilter();

    // Refreshes the code and countdown of every time-based card, shown or not; announces only
    // what changed. Never throws: a card whose code cannot be computed shows none.
    void UpdateOtps();
    // Rebuilds the shown lists from the cards, the category filter and the search.
    void ApplyFilter();
    void UpdateAccountNames();
    void StopTimer();
    // Announces IsSelectionMode again, so texts derived from it follow the new language.
    void OnLanguageChanged() override;
    // Makes every card's icon be drawn again in the current theme's colours.
    void RefreshIconColors();

    PageEntry Page() const override;
    // LoadAsync, whose future carries the store's error.
    QFuture<void> Load() override { return LoadAsync(); }
    // RefreshIconColors.
    void OnThemeChanged() override { RefreshIconColors(); }

    const QList<AccountItemViewModel*>& Accounts() const { return _accounts; }
    AccountCardListModel* FilteredAccounts() const { return _filteredAccounts; }
    AccountCardListModel* PinnedAccounts() const { return _pinnedAccounts; }
    AccountCardListModel* UnpinnedAccounts() const { return _unpinnedAccounts; }
    const CategoryList& Categories() const { return _categories; }
    QStringList CategoryNames() const;
    const QStringList& AllAccountNames() const { return _allAccountNames; }
    // The selected cards of Accounts, shown or not, in order.
    QList<AccountItemViewModel*> SelectedItems() const;

    const QString& SearchQuery() const { return _searchQuery; }
    void SetSearchQuery(const QString& value);
    const CategoryPtr& SelectedCategory() const { return _selectedCategory; }
    QObject* SelectedCategoryObject() const { return _selectedCategory.get(); }
    void SetSelectedCategory(const CategoryPtr& value);
    int SelectedCategoryIndex() const;
    void SetSelectedCategoryIndex(int index);
    AccountItemViewModel* SelectedAccount() const { return _selectedAccount; }
    void SetSelectedAccount(AccountItemViewModel* value);
    bool IsSelectionMode() const { return _isSelectionMode; }
    // Leaving selection mode deselects every card.
    void SetIsSelectionMode(bool value);
    // At least one card is shown and every shown card is selected.
    bool IsAllSelected() const;
    bool IsLoading() const { return _reads.IsBusy(); }
    bool IsTimerActive() const { return _timer.isActive(); }

signals:
    void SearchQueryChanged();
    void CategoryNamesChanged();
    void SelectedCategoryChanged();
    void SelectedCategoryIndexChanged();
    void AllAccountNamesChanged();
    void SelectedAccountChanged();
    void IsSelectionModeChanged();
    void IsLoadingChanged();

private:
    // Shows the accounts read by a load (on the UI thread).
    void FinishLoad(const AccountList& accounts);
    // A card of this list for `account`, not yet listed.
    AccountItemViewModel* NewCard(AccountPtr account);
    void RemoveCard(AccountItemViewModel* item);
    // Runs a write of the account with `id`. When the store no longer has that account, its card
    // leaves every list before the RecordNotFoundError goes on to the caller.
    void WriteOrForget(const QUuid& id, const std::function<void()>& write);
    // The card of the account with `id`, or null.
    AccountItemViewModel* CardOf(const QUuid& id) const;

    IAccountService& _accountService;
    IOtpService& _otpService;
    CategoryRepository& _categoryRepository;
    QTimer _timer;
    QString _searchQuery = QStringLiteral("");
    AccountItemViewModel* _selectedAccount = nullptr;
    CategoryPtr _selectedCategory;
    bool _isSelectionMode = false;

    QList<AccountItemViewModel*> _accounts;
    AccountCardListModel* _filteredAccounts;
    AccountCardListModel* _pinnedAccounts;
    AccountCardListModel* _unpinnedAccounts;
    CategoryList _categories;
    QStringList _allAccountNames;
    // Cards a load replaced: the shown lists hold them until the next filter.
    QList<AccountItemViewModel*> _retiredCards;

    quint64 _loadGeneration = 0;
    // Reads the accounts, loads side by side; last, so that it goes first and waits for the
    // reads still running, which use the account service.
    BackgroundRunner _reads{BackgroundRunner::Order::SideBySide};
};
