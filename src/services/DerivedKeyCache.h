#pragma once

#include <QByteArray>
#include <QHash>
#include <array>
#include <mutex>
#include <optional>

// A 32-byte cipher key, overwritten when it goes away.
class DerivedKey {
public:
    static constexpr int Size = 32;

    DerivedKey() = default;
    DerivedKey(const DerivedKey&) = default;
    DerivedKey& operator=(const DerivedKey&) = default;
    ~DerivedKey();

    unsigned char* Data() { return _bytes.data(); }
    const unsigned char* Data() const { return _bytes.data(); }
    QByteArray ToByteArray() const;
    void Wipe();

private:
    std::array<unsigned char, Size> _bytes{};
};

// Keys derived during the current session, by salt and password, so that reading the same
// secrets again costs no key derivation. Safe to use from several threads; Clear wipes every
// key and password it holds.
class DerivedKeyCache {
public:
    DerivedKeyCache() = default;
    DerivedKeyCache(const DerivedKeyCache&) = delete;
    DerivedKeyCache& operator=(const DerivedKeyCache&) = delete;
    ~DerivedKeyCache() { Clear(); }

    std::optional<DerivedKey> Find(const QByteArray& salt, const QByteArray& passwordUtf8) const;
    void Insert(const QByteArray& salt, const QByteArray& passwordUtf8, const DerivedKey& key);
    void Clear();

private:
    struct Entry {
        QByteArray PasswordUtf8;
        DerivedKey Key;
    };

    mutable std::mutex _mutex;
    QHash<QByteArray, Entry> _entries;
};
