#pragma once

#include "data/AccountRepository.h"
#include "data/SettingsRepository.h"
#include "services/DerivedKeyCache.h"
#include "services/ISecurityService.h"

// AES-256-GCM encryption of secrets under PBKDF2-derived keys, the session state, and the
// bcrypt master-password hash kept in the settings.
class SecurityService : public ISecurityService {
public:
    static constexpr int SaltSize = 16;
    static constexpr int NonceSize = 12;
    static constexpr int TagSize = 16;
    static constexpr int BcryptCost = 11;

    // The stored secrets are read only to check an unlock that bcrypt alone cannot decide.
    SecurityService(SettingsRepository& settingsRepository,
                    const AccountRepository& accountRepository)
        : _settingsRepository(settingsRepository), _accountRepository(accountRepository) {}
    ~SecurityService() override;
    SecurityService(const SecurityService&) = delete;
    SecurityService& operator=(const SecurityService&) = delete;

    QByteArray DeriveKey(const QString& password, const QByteArray& salt,
                         int iterations = DefaultIterations) const override;
    QString Encrypt(const QString& plainText, const QString& password) const override;
    QString Decrypt(const QString& cipherText, const QString& password) const override;
    QString EncryptWithSession(const QString& plainText) override;
    QString DecryptWithSession(const QString& cipherText) override;
    QByteArray GenerateSalt() const override;
    bool VerifyPassword(const QString& password, const QString& storedHash) const override;

    bool UnlockAsync(const QString& password) override;
    void UnlockOnStartupAsync() override;
    void LockAsync() override;
    bool IsUnlocked() const override { return _unlocked; }
    bool HasMasterPasswordAsync() override;
    void SetMasterPasswordAsync(const QString& password) override;
    void ClearMasterPasswordAsync() override;
    QString GetSessionPassword() const override { return _sessionPassword; }

private:
    // Fixed salt and nonce, so that a known encryption can be reproduced.
    static QString Encrypt(const QString& plainText, const QString& password,
                           const QByteArray& salt, const QByteArray& nonce);
    // Bcrypt, revision 2a, with a fresh salt at the given cost.
    static QString HashPassword(const QString& password, int cost);

    void LoadHash();
    // Whether the password opens a stored secret; also true when nothing is sealed under a
    // password other than the empty one yet.
    bool OpensStoredSecrets(const QString& password) const;
    void EnsureUnlocked() const;
    // The session key for this salt: from the cache, else derived and remembered.
    DerivedKey SessionKey(const QByteArray& salt);
    // Replaces the session password, wiping the old one and every key derived from it.
    void SetSessionPassword(const QString& password);

    SettingsRepository& _settingsRepository;
    const AccountRepository& _accountRepository;
    bool _unlocked = false;
    QString _masterPasswordHash;
    QString _sessionPassword;
    DerivedKeyCache _keyCache;

    friend class SecurityServiceTest;
};
