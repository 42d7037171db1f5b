/*
 * Carries out the changes to categories by combining the category store, the account service and
 * the operation log. An account is tied to its category only by the name in its group, so a rename
 * or a merge must rewrite accounts: MoveAccounts picks them from the list without secrets, and
 * SaveAccount loads, changes and saves each in full. Listing the accounts is also where the lock
 * is checked. A logged change is stored first and its entry written afterwards. Updating and
 * sorting run in a transaction, merging does not.
 */
#include "services/CategoryService.h"

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "services/IAccountService.h"
#include "services/ISecurityService.h"
#include "services/OperationLogWriter.h"
#include "services/ServiceErrors.h"

#include <utility>
#include <vector>

namespace {

const QString Arrow = QStringLiteral(" -> ");

} // namespace

CategoryService::CategoryService(CategoryRepository& repository,
                                 AccountRepository& accountRepository,
                                 IAccountService& accountService, ISecurityService& securityService,
                                 OperationLogWriter& operationLog)
    : _repository(repository), _accountRepository(accountRepository),
      _accountService(accountService), _securityService(securityService),
      _operationLog(operationLog) {}

CategoryList CategoryService::GetAllCategoriesAsync() {
    return _repository.GetAllAsync();
}

AccountList CategoryService::GetAllAccountsWithoutSecretsAsync() {
    // The account store's own rule: nothing of the accounts while it is locked.
    if (!_securityService.IsUnlocked())
        throw InvalidOperationError("Locked");
    return _accountRepository.GetAllWithoutSecretsAsync();
}

void CategoryService::AddCategoryAsync(const Category& category) {
    _repository.AddAsync(category);
    _operationLog.Write(QStringLiteral("op.add_category"), category.Name());
}

void CategoryService::DeleteCategoryAsync(const Category& category) {
    _repository.DeleteAsync(category.Id());
    _operationLog.Write(QStringLiteral("op.delete_category"), category.Name());
}

void CategoryService::UpdateCategoryAsync(const Category& current, const Category& edited) {
    // `current` must match the stored category: the comparison decides what is logged, and its
    // name selects the accounts to move.
    const bool nameChanged = edited.Name() != current.Name();
    const bool descriptionChanged = edited.Description() != current.Description();
    if (!nameChanged && !descriptionChanged)
        return;
    // The category and the group of its accounts change together or not at all.
    _repository.RunInTransaction([&] {
        _repository.UpdateAsync(edited);
        // With the name unchanged no group has to follow, so the accounts are not listed and the
        // lock is not checked.
        if (!nameChanged) {
            _operationLog.Write(QStringLiteral("op.update_category"), edited.Name(),
                                QStringLiteral("Description"));
            return;
        }
        _operationLog.Write(
            QStringLiteral("op.update_category"), current.Name() + Arrow + edited.Name(),
            descriptionChanged ? QStringLiteral("NameAndDescription") : QStringLiteral("Name"));
        // Throws when the account store is locked, after the row and the log entry are written;
        // the transaction then takes both back.
        MoveAccounts(GetAllAccountsWithoutSecretsAsync(), current.Name(), edited.Name());
    });
}

void CategoryService::SaveSortOrderAsync(const CategoryList& ordered) {
    std::vector<std::pair<CategoryPtr, int>> written;
    try {
        _repository.RunInTransaction([&] {
            for (size_t i = 0; i < ordered.size(); ++i) {
                const CategoryPtr& category = ordered[i];
                const int position = static_cast<int>(i);
                // Positions count from 0: with A, B, C stored as 0, 1, 2, the order A, C, B skips
                // A and writes C as 1 and B as 2.
                if (category->SortOrder() == position)
                    continue;
                // Remembered before the record changes, so that a category whose UpdateAsync
                // throws is restored too.
                written.emplace_back(category, category->SortOrder());
                category->SetSortOrder(position);
                _repository.UpdateAsync(*category);
            }
        });
    } catch (...) {
        // The rollback covers the stored rows only; the caller's records in memory are put back
        // here.
        for (const auto& [category, sortOrder] : written)
            category->SetSortOrder(sortOrder);
        throw;
    }
}

void CategoryService::MergeCategoriesAsync(const CategoryList& sources, const QString& targetName) {
    // One list serves all sources and is read before anything changes, so a locked store stops the
    // merge with nothing moved.
    const AccountList accounts = GetAllAccountsWithoutSecretsAsync();
    for (const CategoryPtr& source : sources) {
        MoveAccounts(accounts, source->Name(), targetName);
        LogMergeOperationAsync(source->Name(), targetName);
    }
    // Only once every account has moved.
    for (const CategoryPtr& source : sources)
        DeleteCategoryAsync(*source);
}

void CategoryService::SetFavoriteAsync(const QUuid& accountId, bool favorite) {
    SaveAccount(accountId, [favorite](Account& account) { account.SetIsFavorite(favorite); });
}

void CategoryService::RemoveFromCategoryAsync(const QUuid& accountId) {
    SaveAccount(accountId, [](Account& account) { account.SetGroup(QString()); });
}

void CategoryService::DeleteAccountAsync(const QUuid& accountId) {
    // A missing account throws RecordNotFoundError here, while SetFavoriteAsync and
    // RemoveFromCategoryAsync return quietly.
    _accountService.DeleteAccountAsync(accountId);
}

void CategoryService::LogMergeOperationAsync(const QString& sourceCategory,
                                             const QString& targetCategory) {
    _operationLog.Write(QStringLiteral("op.merge_category"),
                        sourceCategory + Arrow + targetCategory);
}

void CategoryService::MoveAccounts(const AccountList& accounts, const QString& from,
                                   const QString& to) {
    for (const AccountPtr& account : accounts) {
        // The listed account lacks its secret, so only its Id is passed on and the full record is
        // what gets saved.
        if (account->Group() == from)
            SaveAccount(account->Id(), [&](Account& full) { full.SetGroup(to); });
    }
}

void CategoryService::SaveAccount(const QUuid& id, const std::function<void(Account&)>& change) {
    const AccountPtr account = _accountService.GetAccountByIdAsync(id);
    if (!account)
        return;
    change(*account);
    _accountService.UpdateAccountAsync(*account);
}
