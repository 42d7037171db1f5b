/*
 * Wraps OpenSSL's AES-256-GCM, its random generator and its memory wiping, and Qt's Base64
 * decoder, behind plain functions. Seal and Open each build their own context, so no cipher state
 * is carried from one call to the next. An OpenSSL failure becomes a CryptographicError, while
 * malformed Base64 gives an empty optional.
 */
#include "services/SecretCipher.h"

#include "services/ServiceErrors.h"
#include "utils/OpenSslLifetime.h"

#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace SecretCipher {

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CipherContext NewCipherContext() {
    InitialiseOpenSsl();
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        throw CryptographicError("Cannot create a cipher context");
    return context;
}

const unsigned char* Bytes(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// data() detaches a shared QByteArray, so writes through this pointer never reach another copy;
// Bytes uses constData() and copies nothing.
unsigned char* MutableBytes(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

} // namespace

// The guard holds a reference, so declare it after its buffer: locals are destroyed in reverse
// order, and the wipe then comes before the buffer is freed. OPENSSL_cleanse is used because an
// optimiser may drop a plain memset on memory about to be released.
WipeOnExit::~WipeOnExit() {
    if (!_bytes.isEmpty())
        OPENSSL_cleanse(_bytes.data(), size_t(_bytes.size()));
}

QByteArray RandomBytes(int count) {
    InitialiseOpenSsl();
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(MutableBytes(bytes), count) != 1)
        throw CryptographicError("The random generator failed");
    return bytes;
}

std::optional<QByteArray> DecodeBase64(const QString& text) {
    // Text of 3 characters such as "QUI" stops here, while "QUI=" passes and decodes to two bytes.
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

Sealed Seal(const QByteArray& plain, const unsigned char* key, const QByteArray& nonce) {
    const CipherContext context = NewCipherContext();
    Sealed sealed{QByteArray(plain.size(), Qt::Uninitialized),
                  QByteArray(TagSize, Qt::Uninitialized)};
    int length = 0;
    int finalLength = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce given; the tag exists only after EVP_EncryptFinal_ex. GCM pads nothing, so the
    // ciphertext is as long as the plain bytes.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key, Bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(context.get(), MutableBytes(sealed.Ciphertext), &length, Bytes(plain),
                          int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), MutableBytes(sealed.Ciphertext) + length,
                            &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, sealed.Tag.data()) != 1)
        throw CryptographicError("Encryption failed");
    return sealed;
}

QByteArray Open(const QByteArray& ciphertext, const QByteArray& tag, const unsigned char* key,
                const QByteArray& nonce) {
    const CipherContext context = NewCipherContext();
    QByteArray plain(ciphertext.size(), Qt::Uninitialized);
    // What came out before the failure is not handed on, so it is wiped here.
    const auto fail = [&plain](const char* message) {
        if (!plain.isEmpty())
            OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        throw CryptographicError(message);
    };
    int length = 0;
    // The tag has to be set before the final call, which compares it; until then the bytes in
    // `plain` are unverified.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key, Bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(context.get(), MutableBytes(plain), &length, Bytes(ciphertext),
                          int(ciphertext.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize,
                            const_cast<char*>(tag.constData())) != 1)
        fail("Decryption failed");
    int finalLength = 0;
    if (EVP_DecryptFinal_ex(context.get(), MutableBytes(plain) + length, &finalLength) != 1)
        fail("The authentication tag does not match: wrong password or altered text");
    return plain;
}

} // namespace SecretCipher
