#pragma once

#include "models/Account.h"
#include "models/Settings.h"

#include <QString>
#include <QUuid>
#include <memory>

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
    // Writes every account (plain secrets) and the settings snapshot into one file encrypted
    // under `password`; true when written.
    virtual bool ExportDataAsync(const QString& filePath, const QString& password) = 0;
    // Replaces every account and writes the settings snapshot from such a file. The whole
    // file is checked first and the change is made as one: a bad file or a failure half-way
    // leaves the store as it was. False for a file whose document is null.
    virtual bool ImportDataAsync(const QString& filePath, const QString& password) = 0;
    virtual std::shared_ptr<Settings> GetSettingsAsync() = 0;
    virtual void UpdateSettingsAsync(const Settings& settings) = 0;
    // Re-encrypts every stored secret under newPassword (the empty text when null). A secret
    // that none of the passwords opens stays as it is; a failure leaves every row unchanged.
    virtual void RotateAccountSecretsAsync(const QString& oldPassword,
                                           const QString& newPassword) = 0;
};
