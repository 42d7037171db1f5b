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
    // Both throw RecordNotFoundError, writing no log entry, when no account has the id.
    virtual void UpdateAccountAsync(Account& account) = 0;
    virtual void DeleteAccountAsync(const QUuid& id) = 0;
    // Writes every account (plain secrets) and the settings snapshot into one file encrypted
    // under `password`; true when written. Refuses, writing nothing, an empty password and a
    // store holding an account whose secret this session cannot open (the message names it).
    virtual bool ExportDataAsync(const QString& filePath, const QString& password) = 0;
    // Replaces every account and writes the settings snapshot from such a file. The whole
    // file is checked first and the change is made as one: a bad file or a failure half-way
    // leaves the store as it was. False for a file whose document is null. Refuses a file over
    // 64 MiB unread, and one with an account or setting that no account could use (no name,
    // an empty or non-Base32 secret, an unknown type, digits outside 1 to 10, a time-based
    // period outside 1 to 600 seconds, a negative setting), naming it.
    virtual bool ImportDataAsync(const QString& filePath, const QString& password) = 0;
    virtual std::shared_ptr<Settings> GetSettingsAsync() = 0;
    virtual void UpdateSettingsAsync(const Settings& settings) = 0;
    // Re-encrypts every stored secret under newPassword (the empty text when null). A secret
    // that none of the passwords opens stays as it is; a failure leaves every row unchanged.
    // Returns how many secrets stayed so, for the caller to tell the user.
    virtual int RotateAccountSecretsAsync(const QString& oldPassword,
                                          const QString& newPassword) = 0;
};
