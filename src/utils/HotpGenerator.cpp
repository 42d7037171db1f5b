#include "utils/HotpGenerator.h"

#include "utils/Base32.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>

namespace {

std::array<unsigned char, 20> HmacSha1(const QByteArray& key, const unsigned char* message,
                                       size_t length) {
    std::array<unsigned char, 20> hash{};
    unsigned int hashLength = 0;
    if (!HMAC(EVP_sha1(), key.constData(), static_cast<int>(key.size()), message, length,
              hash.data(), &hashLength) ||
        hashLength != hash.size())
        throw std::runtime_error("HMAC-SHA1 failed");
    return hash;
}

} // namespace

QString HotpGenerator::GenerateHotp(const QString& secret, int64_t counter, int digits) {
    if (!IsValidDigits(digits))
        return QStringLiteral("");

    const QByteArray key = Base32::Decode(secret);
    std::array<unsigned char, 8> message{};
    uint64_t value = static_cast<uint64_t>(counter);
    for (int i = 7; i >= 0; --i) {
        message[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    const auto hash = HmacSha1(key, message.data(), message.size());

    const int offset = hash[19] & 0x0F;
    const uint64_t truncated = (uint64_t(hash[offset] & 0x7F) << 24) |
                               (uint64_t(hash[offset + 1]) << 16) |
                               (uint64_t(hash[offset + 2]) << 8) | uint64_t(hash[offset + 3]);
    uint64_t modulus = 1;
    for (int i = 0; i < digits; ++i)
        modulus *= 10;
    uint64_t code = truncated % modulus;

    QString text(digits, QLatin1Char('0'));
    for (qsizetype i = digits - 1; i >= 0 && code > 0; --i) {
        text[i] = QLatin1Char(static_cast<char>('0' + code % 10));
        code /= 10;
    }
    return text;
}
