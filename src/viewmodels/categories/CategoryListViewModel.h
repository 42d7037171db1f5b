#pragma once

#include "models/Account.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/IPage.h"
#include "viewmodels/ObjectListModel.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/categories/CategoryDragController.h"
#include "viewmodels/categories/CategoryItemViewModel.h"
#include "viewmodels/categories/ICategoryPageHost.h"

#include <QAbstractItemModel>
#include <QList>

#include <functional>

class ICategoryService;
class IDialogHost;
class IMessageService;
class SettingsRepository;

// The category page: every category as a card holding the accounts whose group is its name
// (exactly), filtered by a search text and kept in the accounts' count order or the user's own
// order. Adds, edits, merges and deletes categories, pins accounts, takes them out of a category
// and deletes them, all through the category service (which logs each change of a category);
// the cards' rows ask for their actions by signal. Category names are unique, ignoring letter
// case.
//
// UI thread only. The operations named ...Async throw what the store throws ("Locked"); the
// On... handlers, the commands and the rows' actions never throw: they show a failure as an
// error toast. Changes that save accounts (a rename, a merge, a pin, a removal from a category)
// seal their secrets anew, so they run on a worker thread, one after the other, while IsBusy.
class CategoryListViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    // The cards shown: every category whose name, description or an account's name or issuer
    // holds the search text, in the current order.
    Q_PROPERTY(QAbstractItemModel* Categories READ CategoriesModel CONSTANT)
    Q_PROPERTY(CategoryItemViewModel* SelectedCategory READ SelectedCategory WRITE
                   SetSelectedCategory NOTIFY SelectedCategoryChanged)
    Q_PROPERTY(bool IsMultiSelectMode READ IsMultiSelectMode WRITE SetIsMultiSelectMode NOTIFY
                   IsMultiSelectModeChanged)
    Q_PROPERTY(QString NewCategoryName READ NewCategoryName WRITE SetNewCategoryName NOTIFY
                   NewCategoryNameChanged)
    // Why the last add was refused; cleared when the name changes.
    Q_PROPERTY(QString NewCategoryError READ NewCategoryError NOTIFY NewCategoryErrorChanged)
    Q_PROPERTY(QString SearchText READ SearchText WRITE SetSearchText NOTIFY SearchTextChanged)
    Q_PROPERTY(bool IsManualSortMode READ IsManualSortMode WRITE SetIsManualSortMode NOTIFY
                   IsManualSortModeChanged)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)
    Q_PROPERTY(RelayCommand* SortByAccountCountCommand READ SortByAccountCountCommand CONSTANT)
    Q_PROPERTY(RelayCommand* SortByNameCommand READ SortByNameCommand CONSTANT)
    Q_PROPERTY(
        RelayCommand* ToggleMultiSelectModeCommand READ ToggleMultiSelectModeCommand CONSTANT)
    Q_PROPERTY(CategoryDragController* DragDrop READ DragDrop CONSTANT)

public:
    // The categories and their accounts are read and changed through `categoryService`; the
    // sort mode is kept in `settingsRepository`.
    CategoryListViewModel(ICategoryService& categoryService, ICategoryPageHost& host,
                          SettingsRepository& settingsRepository, IMessageService& messageService,
                          QObject* parent = nullptr);
    // Waits for store work under way.
    ~CategoryListViewModel() override;

    // Where the page opens its dialogs; without one, the handlers that need one do nothing.
    void SetDialogHost(IDialogHost& host) override;

    PageEntry Page() const override;
    // LoadAsync.
    QFuture<void> Load() override {
        LoadAsync();
        return QtFuture::makeReadyFuture();
    }

    // Reads the sort mode (without writing it back), the categories and the accounts, and
    // shows them in the stored order (manual mode) or by account count, unsaved. Cards of
    // categories that stay keep their state; the selection keeps the categories that stay.
    void LoadAsync();
    void OnLanguageChanged() override;

    // Orders all cards by account count, descending, then by name in the locale's collation;
    // switches manual mode off; saves the order when asked.
    void SortByAccountCountAsync(bool saveOrder);
    // Orders all cards by name, ignoring letter case; switches manual mode off; saves.
    void SortByNameAsync();
    // Shows the cards that match the search text, in the current order.
    void ApplyFilter();
    // Swaps the two cards, switches manual mode on and saves; nothing for one card or a card
    // that is not listed.
    void HandleDropAsync(CategoryItemViewModel* source, CategoryItemViewModel* target);
    // Writes each category whose position differs from its stored SortOrder, as one
    // transaction: a failure leaves every SortOrder, stored and in memory, as it was.
    void SaveSortOrderAsync();

    // Adds a category named by the trimmed NewCategoryName at the end and clears the name;
    // nothing for a blank name, a refusal in NewCategoryError for a name already taken.
    void AddCategoryAsync();
    // Deletes the category (its accounts keep their group) and drops its card everywhere. A
    // category deleted meanwhile: its card goes, nothing is logged, RecordNotFoundError follows.
    void DeleteCategoryAsync(CategoryItemViewModel* item);
    // Saves a new name or description, trimmed, in the background. Nothing for a blank name,
    // a name another category has (ignoring letter case) or no change. A rename moves the
    // category's accounts to the new name in the same transaction. Reloads both pages after,
    // this page also after a failure.
    void UpdateCategoryAsync(CategoryItemViewModel* item, const QString& newName,
                             const QString& newDescription);
    // Saves the pin of a listed account in the background and reloads the account page; puts
    // the pin back when the save fails.
    void UpdateFavoriteAsync(const AccountPtr& account);
    // Deletes the row's account and its rows, and reloads the account page; an account deleted
    // meanwhile loses its rows too, then RecordNotFoundError follows.
    void DeleteAccountAsync(CategoryAccountItemViewModel* row);
    // Takes the row's account out of its category in the background, then drops its rows.
    void RemoveAccountFromCategoryAsync(CategoryAccountItemViewModel* row);
    // Moves the accounts of every selected card but the target to the target, logging each
    // source, then deletes the sources (in selection order), leaves multi-select mode and
    // reloads both pages; in the background. Not one transaction: what is done stays done.
    void PerformMergeAsync(const QList<CategoryItemViewModel*>& selected,
                           CategoryItemViewModel* target);

    void ToggleMultiSelectMode();

    // The page's actions. The dialogs open through the dialog host.
    Q_INVOKABLE void OnAddCategoryClick();
    Q_INVOKABLE void OnDeleteCategoryClick(CategoryItemViewModel* item);
    Q_INVOKABLE void OnCategoryCheckboxChanged(CategoryItemViewModel* item, bool checked);
    Q_INVOKABLE void OnCategoryDetailClick(CategoryItemViewModel* item);
    Q_INVOKABLE void OnCategorySettingsClick(CategoryItemViewModel* item);
    // With at least two ticked cards: the merge dialog, then the merge.
    Q_INVOKABLE void OnMergeCategoriesClick();
    // Asks, then deletes the account.
    Q_INVOKABLE void OnCategoryAccountDeleteClick(CategoryAccountItemViewModel* row);

    // Every card in the current order, shown or not.
    const QList<CategoryItemViewModel*>& AllCategories() const { return _allCategories; }
    const QList<CategoryItemViewModel*>& Categories() const { return _categories.Items(); }
    QAbstractItemModel* CategoriesModel() { return &_categories; }
    // The ticked cards, in the order of ticking.
    const QList<CategoryItemViewModel*>& SelectedCategories() const { return _selectedCategories; }
    CategoryItemViewModel* SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(CategoryItemViewModel* value);
    bool IsMultiSelectMode() const { return _isMultiSelectMode; }
    // Leaving the mode clears the selection.
    void SetIsMultiSelectMode(bool value);
    const QString& NewCategoryName() const { return _newCategoryName; }
    void SetNewCategoryName(const QString& value);
    const QString& NewCategoryError() const { return _newCategoryError; }
    const QString& SearchText() const { return _searchText; }
    void SetSearchText(const QString& value);
    bool IsManualSortMode() const { return _isManualSortMode; }
    // A change is stored at once (unobserved), except while a load applies the stored mode.
    void SetIsManualSortMode(bool value);
    bool IsBusy() const { return _storeWorker.IsBusy(); }
    RelayCommand* SortByAccountCountCommand() const { return _sortByAccountCountCommand; }
    RelayCommand* SortByNameCommand() const { return _sortByNameCommand; }
    RelayCommand* ToggleMultiSelectModeCommand() const { return _toggleMultiSelectModeCommand; }
    CategoryDragController* DragDrop() { return &_dragDrop; }

signals:
    void SelectedCategoryChanged();
    void IsMultiSelectModeChanged();
    void NewCategoryNameChanged();
    void NewCategoryErrorChanged();
    void SearchTextChanged();
    void IsManualSortModeChanged();
    void IsBusyChanged();

private:
    // A card of this page, whose rows' actions come here.
    CategoryItemViewModel* NewCard(CategoryPtr category, const AccountList& accounts);
    bool IsNameTaken(const QString& name, const CategoryItemViewModel* except) const;
    void SetNewCategoryError(const QString& value);
    // Takes a deleted category's card out of every list.
    void DropCard(CategoryItemViewModel* item);
    void RemoveAccountRows(const QUuid& accountId);
    void ClearSelection();
    void SetAllCategories(QList<CategoryItemViewModel*> categories);
    // Runs `work` on the store's worker thread while IsBusy; then, on the UI thread, `done`
    // or, with the failure logged and shown, `failed`. Neither of them may throw out.
    void RunStoreWork(const char* what, std::function<void()> work, std::function<void()> done,
                      std::function<void()> failed = nullptr);

    ICategoryService& _categoryService;
    ICategoryPageHost& _host;
    SettingsRepository& _settingsRepository;
    IMessageService& _messages;
    IDialogHost* _dialogs = nullptr;
    ObjectListModel<CategoryItemViewModel> _categories;
    QList<CategoryItemViewModel*> _allCategories;
    QList<CategoryItemViewModel*> _selectedCategories;
    CategoryItemViewModel* _selectedCategory = nullptr;
    bool _isMultiSelectMode = false;
    QString _newCategoryName = QStringLiteral("");
    QString _newCategoryError = QStringLiteral("");
    QString _searchText = QStringLiteral("");
    bool _isManualSortMode = false;
    bool _suspendManualSortModePersistence = false;
    RelayCommand* _sortByAccountCountCommand;
    RelayCommand* _sortByNameCommand;
    RelayCommand* _toggleMultiSelectModeCommand;
    CategoryDragController _dragDrop;
    // Last, so that it goes first and waits for the work that uses the members above. Store work
    // runs one piece at a time, in the order it was started.
    BackgroundRunner _storeWorker{BackgroundRunner::Order::OneAtATime};
};
