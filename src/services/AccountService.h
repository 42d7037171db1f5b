/*
 * Forwards each account operation to the storage service, one call for one call, so that its users
 * depend on the account interface alone. No check, cache or lock is added on the way.
 */
#pragma once

#include "services/IAccountService.h"
#include "services/IStorageService.h"

// Hands every call to the account store unchanged, failures included.
class AccountService : public IAccountService {
public:
    // Keeps a reference without owning it: the storage must outlive this object.
    explicit AccountService(IStorageService& storageService) : _storageService(storageService) {}

    AccountList GetAllAccountsAsync() override { return _storageService.GetAllAccountsAsync(); }
    AccountPtr GetAccountByIdAsync(const QUuid& id) override {
        return _storageService.GetAccountByIdAsync(id);
    }
    void AddAccountAsync(Account& account) override { _storageService.AddAccountAsync(account); }
    void UpdateAccountAsync(Account& account) override {
        _storageService.UpdateAccountAsync(account);
    }
    void DeleteAccountAsync(const QUuid& id) override { _storageService.DeleteAccountAsync(id); }

private:
    IStorageService& _storageService;
};
