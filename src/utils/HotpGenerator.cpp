/*
 * Turns a key and a 64-bit counter into a fixed-length decimal code. GenerateHotp decodes the
 * Base32 secret and hands over to GenerateHotpFromKey, which hashes the counter through the
 * calling thread's HmacSha1, cuts 31 bits out of the hash and writes their last digits. An invalid
 * digit count gives the empty text, while an OpenSSL failure throws std::runtime_error.
 */
#include "utils/HotpGenerator.h"

#include "utils/Base32.h"
#include "utils/OpenSslLifetime.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace {

constexpr size_t Sha1Size = 20;

// One HMAC-SHA1 context per thread, keyed afresh for every code. Creating a context and
// fetching the algorithm cost more than the hash itself, and the account list computes
// every code once a second.
class HmacSha1 {
public:
    HmacSha1() {
        InitialiseOpenSsl();
        EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
        if (!mac)
            throw std::runtime_error("HMAC is not available");
        _context = EVP_MAC_CTX_new(mac); // holds its own reference to the algorithm
        EVP_MAC_free(mac);
        char digest[] = OSSL_DIGEST_NAME_SHA1;
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end()};
        if (!_context || !EVP_MAC_CTX_set_params(_context, params)) {
            // The destructor does not run when the constructor throws, so the context is released
            // here; freeing a null one does nothing.
            EVP_MAC_CTX_free(_context);
            throw std::runtime_error("HMAC-SHA1 is not available");
        }
    }
    ~HmacSha1() { EVP_MAC_CTX_free(_context); }
    HmacSha1(const HmacSha1&) = delete;
    HmacSha1& operator=(const HmacSha1&) = delete;

    std::array<unsigned char, Sha1Size> Compute(const QByteArray& key,
                                                const std::array<unsigned char, 8>& message) {
        // Never a null key pointer: OpenSSL would keep the previous code's key.
        static constexpr unsigned char NoKey = 0;
        const auto* keyBytes =
            key.isEmpty() ? &NoKey : reinterpret_cast<const unsigned char*>(key.constData());
        std::array<unsigned char, Sha1Size> hash{};
        size_t length = 0;
        // Passing the key restarts the context, and the null parameters keep the digest chosen in
        // the constructor.
        if (!EVP_MAC_init(_context, keyBytes, size_t(key.size()), nullptr) ||
            !EVP_MAC_update(_context, message.data(), message.size()) ||
            !EVP_MAC_final(_context, hash.data(), &length, hash.size()) || length != Sha1Size)
            throw std::runtime_error("HMAC-SHA1 failed");
        return hash;
    }

private:
    EVP_MAC_CTX* _context = nullptr;
};

} // namespace

QString HotpGenerator::GenerateHotp(const QString& secret, int64_t counter, int digits) {
    // Checked before decoding, so a bad count costs no Base32 work; the other overload checks
    // again for its direct callers.
    if (!IsValidDigits(digits))
        return QStringLiteral("");
    return GenerateHotpFromKey(Base32::Decode(secret), counter, digits);
}

QString HotpGenerator::GenerateHotpFromKey(const QByteArray& key, int64_t counter, int digits) {
    if (!IsValidDigits(digits))
        return QStringLiteral("");

    std::array<unsigned char, 8> message{};
    // Unsigned, so that a negative counter shifts as its plain bit pattern. The bytes go in with
    // the highest first: 258 ends in 1, 2.
    uint64_t value = static_cast<uint64_t>(counter);
    for (int i = 7; i >= 0; --i) {
        message[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    thread_local HmacSha1 hmac;
    const auto hash = hmac.Compute(key, message);

    // The low four bits of the last byte give 0 to 15, so the four bytes read below end at index
    // 18 at most.
    const int offset = hash[19] & 0x0F;
    const uint64_t truncated = (uint64_t(hash[offset] & 0x7F) << 24) |
                               (uint64_t(hash[offset + 1]) << 16) |
                               (uint64_t(hash[offset + 2]) << 8) | uint64_t(hash[offset + 3]);
    // Needs 64 bits, since ten digits make it 10,000,000,000.
    uint64_t modulus = 1;
    for (int i = 0; i < digits; ++i)
        modulus *= 10;
    uint64_t code = truncated % modulus;

    // Starts as all zeros and is filled from the right, which keeps leading zeros: code 42 with
    // six digits gives "000042".
    QString text(digits, QLatin1Char('0'));
    for (qsizetype i = digits - 1; i >= 0 && code > 0; --i) {
        text[i] = QLatin1Char(static_cast<char>('0' + code % 10));
        code /= 10;
    }
    return text;
}
