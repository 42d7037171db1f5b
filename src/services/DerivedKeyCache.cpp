/*
 * Keeps derived keys in memory, one entry per salt, and overwrites keys and passwords before
 * letting them go. Find returns a key only when the stored password matches too; a new password
 * for a known salt replaces the old entry. One mutex guards the table.
 */
#include "services/DerivedKeyCache.h"

#include <openssl/crypto.h>

DerivedKey::~DerivedKey() {
    Wipe();
}

QByteArray DerivedKey::ToByteArray() const {
    return QByteArray(reinterpret_cast<const char*>(_bytes.data()), Size);
}

void DerivedKey::Wipe() {
    // OPENSSL_cleanse is not optimized away, as a plain memset before destruction could be.
    OPENSSL_cleanse(_bytes.data(), _bytes.size());
}

std::optional<DerivedKey> DerivedKeyCache::Find(const QByteArray& salt,
                                                const QByteArray& passwordUtf8) const {
    const std::lock_guard lock(_mutex);
    const auto found = _entries.constFind(salt);
    // CRYPTO_memcmp reads the same length from both buffers, so the sizes must agree first; its
    // time does not depend on where they differ.
    if (found == _entries.cend() || found->PasswordUtf8.size() != passwordUtf8.size() ||
        CRYPTO_memcmp(found->PasswordUtf8.constData(), passwordUtf8.constData(),
                      size_t(passwordUtf8.size())) != 0)
        return std::nullopt;
    return found->Key;
}

void DerivedKeyCache::Insert(const QByteArray& salt, const QByteArray& passwordUtf8,
                             const DerivedKey& key) {
    // A private copy of the password, so that wiping it never touches the caller's buffer.
    Entry entry{QByteArray(passwordUtf8.constData(), passwordUtf8.size()), key};
    const std::lock_guard lock(_mutex);
    auto existing = _entries.find(salt);
    if (existing != _entries.end()) {
        OPENSSL_cleanse(existing->PasswordUtf8.data(), size_t(existing->PasswordUtf8.size()));
        existing->Key.Wipe();
    }
    _entries.insert(salt, std::move(entry));
}

void DerivedKeyCache::Clear() {
    const std::lock_guard lock(_mutex);
    for (Entry& entry : _entries) {
        OPENSSL_cleanse(entry.PasswordUtf8.data(), size_t(entry.PasswordUtf8.size()));
        entry.Key.Wipe();
    }
    _entries.clear();
}
