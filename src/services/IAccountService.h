#pragma once

#include "models/Account.h"

#include <QUuid>

// The accounts as the pages see them.
class IAccountService {
public:
    virtual ~IAccountService() = default;

    virtual AccountList GetAllAccountsAsync() = 0;
    virtual AccountPtr GetAccountByIdAsync(const QUuid& id) = 0;
    virtual void AddAccountAsync(Account& account) = 0;
    // Both throw RecordNotFoundError when no account has the id (deleted meanwhile).
    virtual void UpdateAccountAsync(Account& account) = 0;
    virtual void DeleteAccountAsync(const QUuid& id) = 0;
};
