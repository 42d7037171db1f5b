#pragma once

#include "models/Account.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Reads Google Authenticator export links (otpauth-migration://offline?data=...) into new
// accounts. Only reads: the links are never written. Stateless; safe from any thread.
class GoogleAuthMigrationParser {
public:
    // True when at least one account was read: accounts then holds them in payload order and
    // error is empty. Otherwise accounts is empty and error says why. Never throws.
    static bool TryParse(const QString& uri, AccountList& accounts, QString& error);

    // One account of a link with what the account model cannot hold: the link's hash algorithm
    // (0 unspecified, 1 SHA1, 2 SHA256, 3 SHA512, 4 MD5) and its full 64-bit counter.
    struct Entry {
        AccountPtr Account;
        int32_t Algorithm = 0;
        uint64_t Counter = 0;
    };
    // As TryParse, with each account's algorithm and counter.
    static bool TryParseEntries(const QString& uri, std::vector<Entry>& entries, QString& error);

private:
    enum class DigitCount : int32_t { UNSPECIFIED = 0, SIX = 1, EIGHT = 2 };
    enum class OtpTypeEnum : int32_t { UNSPECIFIED = 0, HOTP = 1, TOTP = 2 };

    // Enumerated fields are kept as plain numbers: a payload may carry values that no
    // enumerator names.
    struct OtpParameters {
        QByteArray Secret;
        QString Name = QStringLiteral("");
        QString Issuer = QStringLiteral("");
        int32_t Algorithm = 0; // codes always use HMAC-SHA1, whatever this says
        int32_t Digits = 0;
        int32_t Type = 0;
        int64_t Counter = 0;
    };

    // Version and the batch fields are read but not used: every link stands by itself.
    struct MigrationPayload {
        std::vector<OtpParameters> OtpParameterList;
        int32_t Version = 0;
        int32_t BatchSize = 0;
        int32_t BatchIndex = 0;
        int32_t BatchId = 0;
    };

    class Stream;

    // Reads a message field by field: readField(stream, field number, wire type) reads the
    // value of a field it knows and returns true; every other field is skipped.
    template <typename ReadField>
    static void ReadMessage(const QByteArray& bytes, ReadField readField);
    static MigrationPayload ParseMigrationPayload(const QByteArray& bytes);
    static OtpParameters ParseOtpParameters(const QByteArray& bytes);
    static uint64_t ReadVarint(Stream& stream);
    static void SkipField(Stream& stream, uint64_t wireType);
    static AccountPtr ConvertToAccount(const OtpParameters& parameters);
};
