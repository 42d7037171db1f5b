#include "viewmodels/categories/CategoryListViewModel.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/RecordNotFoundError.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/IAccountService.h"
#include "services/IMessageService.h"
#include "services/ISecurityService.h"
#include "services/ServiceErrors.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/TextOrder.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/categories/CategoryDetailDialogViewModel.h"
#include "viewmodels/categories/CategorySettingsDialogViewModel.h"
#include "viewmodels/categories/MergeCategoriesDialogViewModel.h"

#include <QCollator>
#include <QFutureWatcher>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <exception>

namespace {

const QString Arrow = QStringLiteral(" -> ");

bool IsTrimmedAway(QChar c) {
    return c.isSpace() || c.isNull();
}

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
    ~FlagGuard() { _flag = false; }

private:
    bool& _flag;
};

// A category record with the same Id and position as `category`, to save without touching
// the one the page shows.
CategoryPtr EditedCopy(const Category& category, const QString& name, const QString& description) {
    auto copy = std::make_shared<Category>();
    copy->SetId(category.Id());
    copy->SetName(name);
    copy->SetDescription(description);
    copy->SetSortOrder(category.SortOrder());
    return copy;
}

} // namespace

CategoryListViewModel::CategoryListViewModel(
    CategoryRepository& repository, IAccountService& accountService, ICategoryPageHost& host,
    OperationLogRepository& operationLogRepository, SettingsRepository& settingsRepository,
    AccountRepository& accountRepository, ISecurityService& securityService,
    IMessageService& messageService, QObject* parent)
    : ViewModelBase(parent), _repository(repository), _accountService(accountService), _host(host),
      _operationLogRepository(operationLogRepository), _settingsRepository(settingsRepository),
      _accountRepository(accountRepository), _securityService(securityService),
      _messages(messageService) {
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
    connect(&_dragDrop, &CategoryDragController::Dropped, this,
            [this](CategoryItemViewModel* source, CategoryItemViewModel* target) {
                RunUserAction(&_messages, "Reordering the categories",
                              [&] { HandleDropAsync(source, target); });
            });
    // Store work runs one piece at a time, in the order it was started.
    _storeWorker.setMaxThreadCount(1);
}

CategoryListViewModel::~CategoryListViewModel() {
    _storeWorker.waitForDone();
}

void CategoryListViewModel::SetDialogHost(IDialogHost& host) {
    _dialogs = &host;
}

bool CategoryListViewModel::ParseBool(const QString& value) {
    if (value.trimmed().isEmpty())
        return false;
    if (value == u"1")
        return true;
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && IsTrimmedAway(value[first]))
        ++first;
    while (last > first && IsTrimmedAway(value[last - 1]))
        --last;
    return QStringView(value).sliced(first, last - first).compare(u"true", Qt::CaseInsensitive) ==
           0;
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

void CategoryListViewModel::LoadAsync() {
    const QString mode = _settingsRepository.GetValueAsync(SettingKeys::CategoryManualSortMode);
    {
        const FlagGuard loading(_suspendManualSortModePersistence);
        SetIsManualSortMode(ParseBool(mode));
    }
    const CategoryList categories = _repository.GetAllAsync();
    const AccountList accounts = ReadAccounts();

    QHash<QString, AccountList> byGroup;
    for (const AccountPtr& account : accounts) {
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
        if (CategoryItemViewModel* item = previous.take(category->Id())) {
            item->Reset(category, members);
            cards.append(item);
        } else {
            cards.append(new CategoryItemViewModel(category, members, *this, this));
        }
    }
    for (CategoryItemViewModel* gone : std::as_const(previous))
        DropCard(gone);
    _allCategories = cards;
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

void CategoryListViewModel::SortByAccountCountAsync(bool saveOrder) {
    QCollator collator{QLocale()};
    QList<CategoryItemViewModel*> sorted = _allCategories;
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

void CategoryListViewModel::SortByNameAsync() {
    QList<CategoryItemViewModel*> sorted = _allCategories;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CategoryItemViewModel* a, const CategoryItemViewModel* b) {
                         return CompareOrdinalIgnoreCase(a->Name(), b->Name()) < 0;
                     });
    SetAllCategories(std::move(sorted));
    SaveSortOrderAsync();
}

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

void CategoryListViewModel::HandleDropAsync(CategoryItemViewModel* source,
                                            CategoryItemViewModel* target) {
    if (source == target)
        return;
    const qsizetype from = _allCategories.indexOf(source);
    const qsizetype to = _allCategories.indexOf(target);
    if (from < 0 || to < 0)
        return;
    _allCategories.swapItemsAt(from, to);
    SetIsManualSortMode(true);
    ApplyFilter();
    SaveSortOrderAsync();
}

void CategoryListViewModel::SaveSortOrderAsync() {
    QList<QPair<CategoryPtr, int>> written;
    try {
        _repository.RunInTransaction([&] {
            for (int i = 0; i < _allCategories.size(); ++i) {
                const CategoryPtr& category = _allCategories[i]->Category();
                if (category->SortOrder() == i)
                    continue;
                written.append({category, category->SortOrder()});
                category->SetSortOrder(i);
                _repository.UpdateAsync(*category);
            }
        });
    } catch (...) {
        for (const auto& [category, sortOrder] : std::as_const(written))
            category->SetSortOrder(sortOrder);
        throw;
    }
}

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
    category->SetSortOrder(static_cast<int>(_allCategories.size()));
    _repository.AddAsync(*category);
    WriteLog(QStringLiteral("op.add_category"), name);
    _allCategories.append(new CategoryItemViewModel(category, {}, *this, this));
    ApplyFilter();
    SetNewCategoryName(QStringLiteral(""));
}

void CategoryListViewModel::DeleteCategoryAsync(CategoryItemViewModel* item) {
    if (item == nullptr)
        return;
    try {
        _repository.DeleteAsync(item->Category()->Id());
    } catch (const RecordNotFoundError&) {
        // Deleted behind this page's back: nothing to log, and no card to keep.
        DropCard(item);
        throw;
    }
    WriteLog(QStringLiteral("op.delete_category"), item->Name());
    DropCard(item);
}

void CategoryListViewModel::UpdateCategoryAsync(CategoryItemViewModel* item, const QString& newName,
                                                const QString& newDescription) {
    if (item == nullptr)
        return;
    const QString name = newName.trimmed();
    const QString description = newDescription.trimmed();
    if (name.isEmpty() || IsNameTaken(name, item))
        return;
    const QString oldName = item->Name();
    const bool nameChanged = name != oldName;
    const bool descriptionChanged = description != item->Description();
    if (!nameChanged && !descriptionChanged)
        return;
    const CategoryPtr edited = EditedCopy(*item->Category(), name, description);
    RunStoreWork(
        "Saving a category",
        [this, edited, oldName, nameChanged, descriptionChanged] {
            // The category and the group of its accounts change together or not at all.
            _repository.RunInTransaction([&] {
                _repository.UpdateAsync(*edited);
                if (!nameChanged) {
                    WriteLog(QStringLiteral("op.update_category"), edited->Name(),
                             QStringLiteral("Description"));
                    return;
                }
                WriteLog(QStringLiteral("op.update_category"), oldName + Arrow + edited->Name(),
                         descriptionChanged ? QStringLiteral("NameAndDescription")
                                            : QStringLiteral("Name"));
                for (const AccountPtr& account : ReadAccounts()) {
                    if (account->Group() == oldName)
                        SaveAccount(account->Id(),
                                    [&](Account& full) { full.SetGroup(edited->Name()); });
                }
            });
        },
        [this] {
            LoadAsync();
            _host.ReloadAccountList();
        },
        // A category deleted meanwhile leaves the page.
        [this] { LoadAsync(); });
}

void CategoryListViewModel::UpdateFavoriteAsync(const AccountPtr& account) {
    const QUuid id = account->Id();
    const bool favorite = account->IsFavorite();
    RunStoreWork(
        "Pinning an account",
        [this, id, favorite] {
            SaveAccount(id, [favorite](Account& full) { full.SetIsFavorite(favorite); });
        },
        [this] { _host.ReloadAccountList(); },
        [account, favorite] {
            // The row shows what is stored.
            account->SetIsFavorite(!favorite);
        });
}

void CategoryListViewModel::DeleteAccountAsync(CategoryAccountItemViewModel* row) {
    if (row == nullptr)
        return;
    const QUuid id = row->Account()->Id();
    std::exception_ptr gone;
    try {
        _accountService.DeleteAccountAsync(id);
    } catch (const RecordNotFoundError&) {
        // Deleted behind this page's back: its rows go all the same, and the user is told.
        gone = std::current_exception();
    }
    RemoveAccountRows(id);
    _host.ReloadAccountList();
    if (gone)
        std::rethrow_exception(gone);
}

void CategoryListViewModel::RemoveAccountFromCategoryAsync(CategoryAccountItemViewModel* row) {
    const AccountPtr account = row->Account();
    const QUuid id = account->Id();
    RunStoreWork(
        "Removing an account from its category",
        [this, id] { SaveAccount(id, [](Account& full) { full.SetGroup(QString()); }); },
        [this, account, id] {
            // Only a saved removal shows.
            account->SetGroup(QString());
            RemoveAccountRows(id);
            _host.ReloadAccountList();
        });
}

void CategoryListViewModel::LogMergeOperationAsync(const QString& sourceCategory,
                                                   const QString& targetCategory) {
    WriteLog(QStringLiteral("op.merge_category"), sourceCategory + Arrow + targetCategory);
}

void CategoryListViewModel::PerformMergeAsync(const QList<CategoryItemViewModel*>& selected,
                                              CategoryItemViewModel* target) {
    struct Source {
        QPointer<CategoryItemViewModel> Item;
        QUuid Id;
        QString Name;
    };
    QList<Source> sources;
    for (CategoryItemViewModel* item : selected) {
        if (item != target)
            sources.append({item, item->Category()->Id(), item->Name()});
    }
    const QString targetName = target->Name();
    RunStoreWork(
        "Merging categories",
        [this, sources, targetName] {
            const AccountList accounts = ReadAccounts();
            for (const Source& source : sources) {
                for (const AccountPtr& account : accounts) {
                    if (account->Group() == source.Name)
                        SaveAccount(account->Id(),
                                    [&](Account& full) { full.SetGroup(targetName); });
                }
                LogMergeOperationAsync(source.Name, targetName);
            }
            // Only once every account has moved.
            for (const Source& source : sources) {
                _repository.DeleteAsync(source.Id);
                WriteLog(QStringLiteral("op.delete_category"), source.Name);
            }
        },
        [this, sources] {
            for (const Source& source : sources) {
                if (source.Item != nullptr)
                    DropCard(source.Item);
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

void CategoryListViewModel::OnCategoryCheckboxChanged(CategoryItemViewModel* item, bool checked) {
    if (item == nullptr || !_allCategories.contains(item))
        return;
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
                             if (!settings || card == nullptr || !_allCategories.contains(card))
                                 return;
                             RunUserAction(&_messages, "Saving a category", [&] {
                                 UpdateCategoryAsync(card, settings->Name, settings->Description);
                             });
                         });
}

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
                             if (!result.isValid() || !chosen || index < 0 || index >= cards.size())
                                 return;
                             // Cards deleted while the dialog was open take no part.
                             QList<CategoryItemViewModel*> selected;
                             for (const QPointer<CategoryItemViewModel>& card : cards) {
                                 if (card != nullptr && _allCategories.contains(card))
                                     selected.append(card);
                             }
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

void CategoryListViewModel::SetIsMultiSelectMode(bool value) {
    if (SetField(_isMultiSelectMode, value, QStringLiteral("IsMultiSelectMode")) && !value)
        ClearSelection();
}

void CategoryListViewModel::SetNewCategoryName(const QString& value) {
    if (SetField(_newCategoryName, value, QStringLiteral("NewCategoryName")))
        SetNewCategoryError(QStringLiteral(""));
}

void CategoryListViewModel::SetSearchText(const QString& value) {
    if (SetField(_searchText, value, QStringLiteral("SearchText")))
        ApplyFilter();
}

void CategoryListViewModel::SetIsManualSortMode(bool value) {
    if (!SetField(_isManualSortMode, value, QStringLiteral("IsManualSortMode")) ||
        _suspendManualSortModePersistence)
        return;
    StartUnobserved("Storing the category sort mode", [&] {
        _settingsRepository.SetValueAsync(SettingKeys::CategoryManualSortMode,
                                          value ? QStringLiteral("true") : QStringLiteral("false"));
    });
}

AccountList CategoryListViewModel::ReadAccounts() const {
    // The account store's own rule: nothing of the accounts while it is locked.
    if (!_securityService.IsUnlocked())
        throw InvalidOperationError("Locked");
    return _accountRepository.GetAllWithoutSecretsAsync();
}

void CategoryListViewModel::SaveAccount(const QUuid& id,
                                        const std::function<void(Account&)>& change) {
    const AccountPtr account = _accountService.GetAccountByIdAsync(id);
    if (!account)
        return;
    change(*account);
    _accountService.UpdateAccountAsync(*account);
}

void CategoryListViewModel::WriteLog(const QString& operation, const QString& target,
                                     const QString& details) {
    _operationLogRepository.AddAsync(
        OperationLog{.Operation = operation, .Target = target, .Details = details});
}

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
    _allCategories.removeOne(item);
    _selectedCategories.removeOne(item);
    if (_selectedCategory == item)
        SetSelectedCategory(nullptr);
    _categories.Remove(item);
    // A view may still hold the card it is about to drop.
    item->deleteLater();
}

void CategoryListViewModel::RemoveAccountRows(const QUuid& accountId) {
    for (CategoryItemViewModel* item : std::as_const(_allCategories))
        item->RemoveAccount(accountId);
}

void CategoryListViewModel::ClearSelection() {
    for (CategoryItemViewModel* item : std::as_const(_selectedCategories))
        item->SetIsSelected(false);
    _selectedCategories.clear();
}

void CategoryListViewModel::SetAllCategories(QList<CategoryItemViewModel*> categories) {
    _allCategories = std::move(categories);
    SetIsManualSortMode(false);
    ApplyFilter();
}

void CategoryListViewModel::RunStoreWork(const char* what, std::function<void()> work,
                                         std::function<void()> done, std::function<void()> failed) {
    ++_runningWork;
    if (_runningWork == 1)
        RaisePropertyChanged(QStringLiteral("IsBusy"));
    auto* watcher = new QFutureWatcher<std::exception_ptr>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, what, done = std::move(done), failed = std::move(failed)] {
                watcher->deleteLater();
                const std::exception_ptr error = watcher->result();
                if (error == nullptr) {
                    RunUserAction(&_messages, what, done);
                } else {
                    RunUserAction(&_messages, what, [&] { std::rethrow_exception(error); });
                    if (failed)
                        StartUnobserved(what, failed);
                }
                --_runningWork;
                if (_runningWork == 0)
                    RaisePropertyChanged(QStringLiteral("IsBusy"));
            });
    watcher->setFuture(
        QtConcurrent::run(&_storeWorker, [work = std::move(work)]() -> std::exception_ptr {
            try {
                work();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        }));
}
