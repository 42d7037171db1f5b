#pragma once

#include "services/ICategoryService.h"

#include <functional>

class AccountRepository;
class CategoryRepository;
class IAccountService;
class ISecurityService;
class OperationLogWriter;

// Categories over their repository. Accounts are listed from `accountRepository` without their
// secrets and saved through `accountService`, which seals the secret and logs the change;
// `securityService` tells whether the store is locked. See ICategoryService for the contract.
class CategoryService : public ICategoryService {
public:
    CategoryService(CategoryRepository& repository, AccountRepository& accountRepository,
                    IAccountService& accountService, ISecurityService& securityService,
                    OperationLogWriter& operationLog);

    CategoryList GetAllCategoriesAsync() override;
    AccountList GetAllAccountsWithoutSecretsAsync() override;
    void AddCategoryAsync(const Category& category) override;
    void DeleteCategoryAsync(const Category& category) override;
    void UpdateCategoryAsync(const Category& current, const Category& edited) override;
    void SaveSortOrderAsync(const CategoryList& ordered) override;
    void MergeCategoriesAsync(const CategoryList& sources, const QString& targetName) override;
    void SetFavoriteAsync(const QUuid& accountId, bool favorite) override;
    void RemoveFromCategoryAsync(const QUuid& accountId) override;
    void DeleteAccountAsync(const QUuid& accountId) override;

private:
    // The entry of one merged category: "op.merge_category" with "source -> target".
    void LogMergeOperationAsync(const QString& sourceCategory, const QString& targetCategory);
    // Gives every account of the group `from` the group `to`.
    void MoveAccounts(const AccountList& accounts, const QString& from, const QString& to);
    // Loads the full account, lets `change` edit it and saves it; nothing when it is gone.
    void SaveAccount(const QUuid& id, const std::function<void(Account&)>& change);

    CategoryRepository& _repository;
    AccountRepository& _accountRepository;
    IAccountService& _accountService;
    ISecurityService& _securityService;
    OperationLogWriter& _operationLog;
};
