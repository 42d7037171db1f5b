#pragma once

#include "models/Account.h"

#include <QString>
#include <QUuid>

// The account store: accounts with their secrets in plain form for the rest of the program,
// encrypted under the session password at rest. Every account operation but
// InitializeAsync fails with InvalidOperationError("Locked") while the secret store is locked.
class IStorageService {
public:
    virtual ~IStorageService() = default;

    virtual void InitializeAsync() = 0;
    // In stored order; a secret that cannot be opened reads as the empty text.
    virtual AccountList GetAllAccountsAsync() = 0;
    // Null when no account has that id.
    virtual AccountPtr GetAccountByIdAsync(const QUuid& id) = 0;
    // Stamps the caller's account (CreatedAt when unset, UpdatedAt) and stores a copy of it.
    virtual void AddAccountAsync(Account& account) = 0;
    virtual void UpdateAccountAsync(Account& account) = 0;
    virtual void DeleteAccountAsync(const QUuid& id) = 0;
    // Re-encrypts every stored secret under newPassword (the empty text when null).
    virtual void RotateAccountSecretsAsync(const QString& oldPassword,
                                           const QString& newPassword) = 0;
};
