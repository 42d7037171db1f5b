#pragma once

#include <QByteArray>
#include <QString>

// Encrypts account secrets and keeps the session that decides their password, and holds
// the master password as a bcrypt hash.
//
// DeriveKey, Encrypt, Decrypt, GenerateSalt and the two session operations may run on
// several threads at once; the operations that change the session must not run alongside
// them.
class ISecurityService {
public:
    static constexpr int DefaultIterations = 100'000;
    // bcrypt reads no further into a password: a longer master password is refused.
    static constexpr int MaxMasterPasswordBytes = 72;

    virtual ~ISecurityService() = default;

    // PBKDF2-HMAC-SHA256 over the UTF-8 password: 32 bytes.
    virtual QByteArray DeriveKey(const QString& password, const QByteArray& salt,
                                 int iterations = DefaultIterations) const = 0;
    // "salt:nonce:ciphertext:tag", each in Base64, with a fresh salt and nonce.
    virtual QString Encrypt(const QString& plainText, const QString& password) const = 0;
    // Throws CryptographicError when the text is malformed or does not open under password.
    virtual QString Decrypt(const QString& cipherText, const QString& password) const = 0;
    // As Encrypt and Decrypt under the session password; InvalidOperationError("Locked")
    // while locked.
    virtual QString EncryptWithSession(const QString& plainText) = 0;
    virtual QString DecryptWithSession(const QString& cipherText) = 0;
    virtual QByteArray GenerateSalt() const = 0;
    // Throws std::invalid_argument when storedHash is not a bcrypt hash.
    virtual bool VerifyPassword(const QString& password, const QString& storedHash) const = 0;

    // Without a master password any password opens the session under the empty one. With
    // one, true when the password matches its hash; a password of MaxMasterPasswordBytes or
    // more must also open a stored secret (when one is sealed under a password other than the
    // empty one), since bcrypt compares only its first 72 bytes.
    virtual bool UnlockAsync(const QString& password) = 0;
    virtual void UnlockOnStartupAsync() = 0;
    virtual void LockAsync() = 0;
    virtual bool IsUnlocked() const = 0;
    virtual bool HasMasterPasswordAsync() = 0;
    // Throws std::invalid_argument, changing nothing, for a password of more than
    // MaxMasterPasswordBytes UTF-8 bytes or one that holds a NUL.
    virtual void SetMasterPasswordAsync(const QString& password) = 0;
    virtual void ClearMasterPasswordAsync() = 0;
    // The master password, the empty text without one, null while locked.
    virtual QString GetSessionPassword() const = 0;
};
