#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>

// Builds otpauth-migration:// links for tests, broken ones included.
namespace MigrationLink {

// Just enough protobuf writing to build migration payloads, broken ones included.
class Proto {
public:
    Proto& Varint(uint64_t field, uint64_t value) {
        Tag(field, 0);
        return Raw(EncodeVarint(value));
    }
    Proto& Bytes(uint64_t field, const QByteArray& value) {
        Tag(field, 2);
        Raw(EncodeVarint(static_cast<uint64_t>(value.size())));
        return Raw(value);
    }
    Proto& Message(uint64_t field, const Proto& message) { return Bytes(field, message._bytes); }
    Proto& Tag(uint64_t field, uint64_t wireType) {
        return Raw(EncodeVarint(field << 3 | wireType));
    }
    Proto& Raw(const QByteArray& bytes) {
        _bytes += bytes;
        return *this;
    }

    static QByteArray EncodeVarint(uint64_t value) {
        QByteArray out;
        do {
            const auto low = static_cast<char>(value & 0x7F);
            value >>= 7;
            out += static_cast<char>(low | (value != 0 ? 0x80 : 0));
        } while (value != 0);
        return out;
    }

    // The payload as the value of "data": Base64, percent-encoded.
    QString Data() const {
        return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(_bytes.toBase64())));
    }
    QString Link() const { return QStringLiteral("otpauth-migration://offline?data=") + Data(); }

private:
    QByteArray _bytes;
};

// Field numbers and enumerator values of an OtpParameters entry.
enum : uint64_t { Secret = 1, Name = 2, Issuer = 3, Algorithm = 4, Digits = 5, Type = 6 };
enum : uint64_t { Counter = 7, Six = 1, Eight = 2, Hotp = 1, Totp = 2 };

// "Hello!" followed by 0xDEADBEEF; its Base32 form is JBSWY3DPEHPK3PXP.
inline const QByteArray HelloSecret = QByteArray::fromHex("48656c6c6f21deadbeef");

inline Proto Entry(const QString& name, const QString& issuer,
                   const QByteArray& secret = HelloSecret) {
    Proto entry;
    entry.Bytes(Secret, secret).Bytes(Name, name.toUtf8()).Bytes(Issuer, issuer.toUtf8());
    return entry.Varint(Algorithm, 1).Varint(Digits, Six).Varint(Type, Totp);
}

} // namespace MigrationLink
