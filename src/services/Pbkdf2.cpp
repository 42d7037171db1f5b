#include "services/Pbkdf2.h"

#include "services/ServiceErrors.h"
#include "utils/OpenSslLifetime.h"

// The plain SHA-256 functions are the only OpenSSL interface that lets a hash state be copied
// without an allocation; OpenSSL 3 marks them deprecated but keeps them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace {

constexpr int BlockSize = SHA256_CBLOCK;
constexpr int HashSize = SHA256_DIGEST_LENGTH;
static_assert(HashSize == DerivedKey::Size);

// Key material on the stack, wiped however the derivation ends.
template <typename T> class Wiped {
public:
    Wiped() = default;
    ~Wiped() { OPENSSL_cleanse(&value, sizeof value); }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    T value{};
};

void Check(int result) {
    if (result != 1)
        throw CryptographicError("Key derivation failed");
}

} // namespace

DerivedKey Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    if (iterations < 1)
        throw std::invalid_argument("The iteration count must be positive");
    InitialiseOpenSsl();
    const auto* passwordBytes = reinterpret_cast<const unsigned char*>(password.constData());

    // HMAC's key: the password, or its hash when longer than a block, padded with zeros.
    Wiped<std::array<unsigned char, BlockSize>> key;
    if (password.size() > BlockSize)
        SHA256(passwordBytes, size_t(password.size()), key.value.data());
    else
        std::copy(passwordBytes, passwordBytes + password.size(), key.value.begin());

    Wiped<SHA256_CTX> inner;
    Wiped<SHA256_CTX> outer;
    Wiped<std::array<unsigned char, BlockSize>> pad;
    for (int i = 0; i < BlockSize; ++i)
        pad.value[size_t(i)] = key.value[size_t(i)] ^ 0x36;
    Check(SHA256_Init(&inner.value));
    Check(SHA256_Update(&inner.value, pad.value.data(), BlockSize));
    for (int i = 0; i < BlockSize; ++i)
        pad.value[size_t(i)] = key.value[size_t(i)] ^ 0x5c;
    Check(SHA256_Init(&outer.value));
    Check(SHA256_Update(&outer.value, pad.value.data(), BlockSize));

    // U1 = HMAC(salt || INT(1)); every later U is the HMAC of the one before; the key is their XOR.
    Wiped<SHA256_CTX> work;
    Wiped<std::array<unsigned char, HashSize>> u;
    static constexpr unsigned char FirstBlock[] = {0, 0, 0, 1};
    work.value = inner.value;
    Check(SHA256_Update(&work.value, salt.constData(), size_t(salt.size())));
    Check(SHA256_Update(&work.value, FirstBlock, sizeof FirstBlock));
    Check(SHA256_Final(u.value.data(), &work.value));
    work.value = outer.value;
    Check(SHA256_Update(&work.value, u.value.data(), HashSize));
    Check(SHA256_Final(u.value.data(), &work.value));

    DerivedKey derived;
    std::copy(u.value.begin(), u.value.end(), derived.Data());
    for (int round = 1; round < iterations; ++round) {
        work.value = inner.value;
        Check(SHA256_Update(&work.value, u.value.data(), HashSize));
        Check(SHA256_Final(u.value.data(), &work.value));
        work.value = outer.value;
        Check(SHA256_Update(&work.value, u.value.data(), HashSize));
        Check(SHA256_Final(u.value.data(), &work.value));
        for (int i = 0; i < HashSize; ++i)
            derived.Data()[i] ^= u.value[size_t(i)];
    }
    return derived;
}
