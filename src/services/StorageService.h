#pragma once

#include "data/AccountRepository.h"
#include "data/DatabaseContext.h"
#include "data/SettingsRepository.h"
#include "services/ISecurityService.h"
#include "services/IStorageService.h"
#include "services/OperationLogWriter.h"

#include <exception>
#include <optional>

// The account store. Opening secrets costs one key derivation each, so a read works them out
// on all cores first and then applies the results row by row, in order, as a sequential read
// would.
class StorageService : public IStorageService {
public:
    // Larger files are refused before they are read.
    static constexpr qint64 MaxImportFileBytes = 64 * 1024 * 1024;

    StorageService(const DatabaseContext& dbContext, AccountRepository& accountRepository,
                   SettingsRepository& settingsRepository, OperationLogWriter& operationLogWriter,
                   ISecurityService& securityService)
        : _dbContext(dbContext), _accountRepository(accountRepository),
          _settingsRepository(settingsRepository), _operationLogWriter(operationLogWriter),
          _securityService(securityService) {}

    void InitializeAsync() override;
    AccountList GetAllAccountsAsync() override;
    AccountPtr GetAccountByIdAsync(const QUuid& id) override;
    void AddAccountAsync(Account& account) override;
    void UpdateAccountAsync(Account& account) override;
    void DeleteAccountAsync(const QUuid& id) override;
    bool ExportDataAsync(const QString& filePath, const QString& password) override;
    bool ImportDataAsync(const QString& filePath, const QString& password) override;
    std::shared_ptr<Settings> GetSettingsAsync() override;
    void UpdateSettingsAsync(const Settings& settings) override;
    int RotateAccountSecretsAsync(const QString& oldPassword, const QString& newPassword) override;

    // The issuer and name, or the id when both are blank.
    static QString GetAccountTarget(const Account& account);

private:
    // What one stored secret reads as, worked out without touching the database.
    struct SecretReading {
        QString Stored;
        QString Plain;
        // Set when the secret opened only under the empty password: its new stored form.
        QString Resealed;
        // A failure that the reading rules do not absorb.
        std::exception_ptr Error;
    };

    void EnsureUnlocked() const;
    // Stamps and stores an account whose secret is already sealed, and logs it.
    void AddEncryptedAccount(Account& account, const QString& encryptedSecret);
    QString DecryptSecretWithFallbackAsync(Account& account);
    // Safe to run for several rows at once.
    void OpenSecret(SecretReading& reading) const;
    // Saves a resealed secret and gives the row's plain secret; on the calling thread.
    QString FinishReading(Account& account, const SecretReading& reading);
    // The encrypted form for the account's secret, or its stored form when that must stay.
    QString SecretToStore(const Account& account);
    bool OpensUnderSession(const QString& secret) const;
    std::optional<QString> DecryptForRotation(const QString& secret,
                                              const QString& oldPassword) const;

    static bool IsEncryptedFormat(const QString& secret);
    static QString GetAccountDetails(const Account& account);
    static AccountPtr Clone(const Account& account, const QString& encryptedSecret);

    const DatabaseContext& _dbContext;
    AccountRepository& _accountRepository;
    SettingsRepository& _settingsRepository;
    OperationLogWriter& _operationLogWriter;
    ISecurityService& _securityService;
};
