#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The pieces the encrypted texts are made of, shared by the account store and the backup files:
// AES-256-GCM with a 12-byte nonce and a 16-byte tag and no associated data, random bytes, strict
// Base64, and buffers of secret bytes that are wiped when done. Safe from any thread.
namespace SecretCipher {

inline constexpr int KeySize = 32;
inline constexpr int NonceSize = 12;
inline constexpr int TagSize = 16;

// Overwrites a buffer of secret bytes when it goes out of scope.
class WipeOnExit {
public:
    explicit WipeOnExit(QByteArray& bytes) : _bytes(bytes) {}
    ~WipeOnExit();
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    QByteArray& _bytes;
};

// From the cryptographic random source; throws CryptographicError when it fails.
QByteArray RandomBytes(int count);

// Standard Base64 with its "=" padding, or nothing (Qt alone would also take unpadded text).
std::optional<QByteArray> DecodeBase64(const QString& text);

struct Sealed {
    QByteArray Ciphertext;
    QByteArray Tag;
};

// `key` is KeySize bytes, `nonce` NonceSize bytes; throws CryptographicError when the cipher fails.
Sealed Seal(const QByteArray& plain, const unsigned char* key, const QByteArray& nonce);
// The plain bytes; throws CryptographicError when the tag does not verify (wrong key or altered
// text). The caller checks the nonce and tag lengths: OpenSSL would take others.
QByteArray Open(const QByteArray& ciphertext, const QByteArray& tag, const unsigned char* key,
                const QByteArray& nonce);

} // namespace SecretCipher
