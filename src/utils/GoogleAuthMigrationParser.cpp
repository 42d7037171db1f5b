/*
 * Turns an otpauth-migration link into accounts. The link's "data" parameter is decoded from
 * Base64 to protobuf bytes, which ReadMessage walks field by field, once for the payload and once
 * for each nested set of OTP parameters; ConvertToAccount then builds the accounts. Damaged bytes
 * raise exceptions inside the reading helpers, and TryParseEntries turns these into an error text.
 */
#include "utils/GoogleAuthMigrationParser.h"

#include "utils/Base32.h"
#include "utils/UriText.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// A protobuf varint never needs more than 10 bytes for 64 bits.
constexpr int MaxVarintBytes = 10;

constexpr uint64_t WireVarint = 0;
constexpr uint64_t WireFixed64 = 1;
constexpr uint64_t WireLengthDelimited = 2;
constexpr uint64_t WireFixed32 = 5;

// Standard Base64 with "=" padding; blanks and line breaks anywhere are ignored.
std::optional<QByteArray> DecodeBase64(const QString& text) {
    QByteArray ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        // toLatin1 cannot represent every character, so other scripts are refused before the
        // conversion.
        if (c.unicode() >= 0x80)
            return std::nullopt;
        ascii += c.toLatin1();
    }
    // Base64 comes in groups of four characters: "QUI" is refused here, "QUI=" goes on to the
    // decoder.
    if (ascii.size() % 4 != 0)
        return std::nullopt;
    // Without the abort option Qt skips characters outside the alphabet, and a damaged text would
    // decode to different bytes instead of failing.
    auto result = QByteArray::fromBase64Encoding(
        ascii, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

} // namespace

// Reads a message's bytes front to back. Every read is checked against the end, so a
// damaged payload fails instead of yielding zero-filled or oversized fields.
class GoogleAuthMigrationParser::Stream {
public:
    explicit Stream(const QByteArray& bytes) : _bytes(bytes) {}

    bool AtEnd() const { return _position >= _bytes.size(); }

    uint8_t ReadByte() {
        if (AtEnd())
            throw std::runtime_error("Unable to read beyond the end of the stream.");
        return static_cast<uint8_t>(_bytes[_position++]);
    }

    // Skip checks the count first and throws when it is too large, so mid never shortens the
    // result silently.
    QByteArray ReadBytes(uint64_t count) {
        const qsizetype start = _position;
        Skip(count);
        return _bytes.mid(start, static_cast<qsizetype>(count));
    }

    void Skip(uint64_t count) {
        // The count comes from the data and may be as large as 64 bits allow. Comparing it with
        // the bytes left, rather than adding it to the position, cannot overflow, and once it has
        // passed, the cast below keeps its value.
        const auto left = static_cast<uint64_t>(_bytes.size() - _position);
        if (count > left)
            throw std::runtime_error("Field of " + std::to_string(count) +
                                     " bytes runs past the end of the data (" +
                                     std::to_string(left) + " bytes left)");
        _position += static_cast<qsizetype>(count);
    }

private:
    // Only a reference, so the bytes must outlive the stream; in ReadMessage they are the caller's
    // argument and do.
    const QByteArray& _bytes;
    qsizetype _position = 0;
};

// Keeps just the account of each entry and drops the algorithm and the 64-bit counter. After a
// failure the entries are empty, and so is the account list.
bool GoogleAuthMigrationParser::TryParse(const QString& uri, AccountList& accounts,
                                         QString& error) {
    std::vector<Entry> entries;
    const bool parsed = TryParseEntries(uri, entries, error);
    accounts.clear();
    for (Entry& entry : entries)
        accounts.push_back(std::move(entry.Account));
    return parsed;
}

// On failure the list is empty and `error` holds the reason; on success `error` is the empty text.
bool GoogleAuthMigrationParser::TryParseEntries(const QString& uri, std::vector<Entry>& accounts,
                                                QString& error) {
    accounts.clear();
    error = QStringLiteral("");
    const auto fail = [&](const QString& text) {
        accounts.clear();
        error = text;
        return false;
    };

    const auto parts = UriText::SplitAbsolute(uri);
    if (!parts)
        return fail(QStringLiteral("Invalid URI format"));
    if (parts->Scheme.compare(QLatin1String("otpauth-migration"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("Not a Google Authenticator migration URI"));

    try {
        const QString data = UriText::FormQueryValue(parts->Query, u"data");
        if (data.isEmpty())
            return fail(QStringLiteral("Missing data parameter"));
        const auto bytes = DecodeBase64(data);
        if (!bytes)
            return fail(QStringLiteral("Invalid Base64 data"));

        const MigrationPayload payload = ParseMigrationPayload(*bytes);
        if (payload.OtpParameterList.empty())
            return fail(QStringLiteral("No OTP parameters found in migration data"));
        for (const OtpParameters& parameters : payload.OtpParameterList) {
            // Parameters without a secret give no account and are passed over, so one usable entry
            // is enough for success. The algorithm number and the full counter go along because
            // the account itself does not carry them whole.
            if (AccountPtr account = ConvertToAccount(parameters))
                accounts.push_back({std::move(account), parameters.Algorithm,
                                    static_cast<uint64_t>(parameters.Counter)});
        }
        if (accounts.empty())
            return fail(QStringLiteral("Failed to parse any valid accounts"));
        return true;
    } catch (const std::exception& e) {
        // Receives what the stream, ReadVarint and SkipField throw on cut-off or malformed data.
        return fail(QStringLiteral("Parse error: ") + QString::fromUtf8(e.what()));
    }
}

// `readField` either consumes the field's whole value and returns true, or reads nothing and
// returns false. Anything in between would make the next tag start in the middle of a value.
template <typename ReadField>
void GoogleAuthMigrationParser::ReadMessage(const QByteArray& bytes, ReadField readField) {
    Stream stream(bytes);
    while (!stream.AtEnd()) {
        const uint64_t tag = ReadVarint(stream);
        // The low three bits give the wire type and the rest the field number: tag 0x0A is 10, so
        // type 2 and field 1.
        const uint64_t wireType = tag & 7;
        if (!readField(stream, tag >> 3, wireType))
            SkipField(stream, wireType);
    }
}

GoogleAuthMigrationParser::MigrationPayload
GoogleAuthMigrationParser::ParseMigrationPayload(const QByteArray& bytes) {
    MigrationPayload payload;
    // Each field is matched by number and wire type together, so a known number with an unexpected
    // type is skipped like an unknown field. Field 1 may repeat and adds one entry each time; for
    // the others the last value wins.
    ReadMessage(bytes, [&payload](Stream& stream, uint64_t field, uint64_t wireType) {
        if (field == 1 && wireType == WireLengthDelimited)
            payload.OtpParameterList.push_back(
                ParseOtpParameters(stream.ReadBytes(ReadVarint(stream))));
        else if (field == 2 && wireType == WireVarint)
            payload.Version = static_cast<int32_t>(ReadVarint(stream));
        else if (field == 3 && wireType == WireVarint)
            payload.BatchSize = static_cast<int32_t>(ReadVarint(stream));
        else if (field == 4 && wireType == WireVarint)
            payload.BatchIndex = static_cast<int32_t>(ReadVarint(stream));
        else if (field == 5 && wireType == WireVarint)
            payload.BatchId = static_cast<int32_t>(ReadVarint(stream));
        else
            return false;
        return true;
    });
    return payload;
}

// Fields that are absent keep the values the struct starts with, and a repeated field overwrites
// the earlier one.
GoogleAuthMigrationParser::OtpParameters
GoogleAuthMigrationParser::ParseOtpParameters(const QByteArray& bytes) {
    OtpParameters parameters;
    ReadMessage(bytes, [&parameters](Stream& stream, uint64_t field, uint64_t wireType) {
        // The inner call runs first and reads the length, which leaves the stream at the first
        // byte of the content.
        if (field == 1 && wireType == WireLengthDelimited)
            parameters.Secret = stream.ReadBytes(ReadVarint(stream));
        else if (field == 2 && wireType == WireLengthDelimited)
            parameters.Name = QString::fromUtf8(stream.ReadBytes(ReadVarint(stream)));
        else if (field == 3 && wireType == WireLengthDelimited)
            parameters.Issuer = QString::fromUtf8(stream.ReadBytes(ReadVarint(stream)));
        else if (field == 4 && wireType == WireVarint)
            parameters.Algorithm = static_cast<int32_t>(ReadVarint(stream));
        else if (field == 5 && wireType == WireVarint)
            parameters.Digits = static_cast<int32_t>(ReadVarint(stream));
        else if (field == 6 && wireType == WireVarint)
            parameters.Type = static_cast<int32_t>(ReadVarint(stream));
        else if (field == 7 && wireType == WireVarint)
            parameters.Counter = static_cast<int64_t>(ReadVarint(stream));
        else
            return false;
        return true;
    });
    return parameters;
}

// Seven bits per byte, lowest group first, with the high bit set while more bytes follow. 0xAC
// 0x02 gives 44 + (2 << 7) = 300.
uint64_t GoogleAuthMigrationParser::ReadVarint(Stream& stream) {
    uint64_t value = 0;
    for (int i = 0; i < MaxVarintBytes; ++i) {
        const uint8_t byte = stream.ReadByte();
        // Widened to 64 bits before the shift, which reaches 63 for the tenth byte; only the
        // lowest bit of that byte still fits.
        value |= uint64_t{byte & 0x7Fu} << (7 * i);
        if ((byte & 0x80) == 0)
            return value;
    }
    throw std::runtime_error("Varint is longer than 10 bytes");
}

// Moves past a value nobody asked for. With an unlisted wire type its length is unknown, so the
// next tag cannot be found and the whole payload fails.
void GoogleAuthMigrationParser::SkipField(Stream& stream, uint64_t wireType) {
    switch (wireType) {
    case WireVarint:
        ReadVarint(stream);
        break;
    case WireFixed64:
        stream.Skip(8);
        break;
    case WireLengthDelimited:
        stream.Skip(ReadVarint(stream));
        break;
    case WireFixed32:
        stream.Skip(4);
        break;
    default:
        throw std::runtime_error("Unknown wire type: " + std::to_string(wireType));
    }
}

// Gives null when there is no secret, which the caller treats as an entry to leave out.
AccountPtr GoogleAuthMigrationParser::ConvertToAccount(const OtpParameters& parameters) {
    if (parameters.Secret.isEmpty())
        return nullptr;

    QString issuer = parameters.Issuer;
    QString name = parameters.Name;
    if (issuer.isEmpty()) {
        // Without an issuer field, the name is split at its first colon: "Example: bob" gives
        // issuer "Example" and name "bob". When an issuer is present, the name is kept as it is,
        // prefix included.
        if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
            issuer = name.left(colon).trimmed();
            name = name.mid(colon + 1).trimmed();
        }
    }
    // A name such as "Example:" is empty after the split and takes the issuer; both stay empty
    // when neither was given.
    if (name.isEmpty())
        name = issuer;

    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(issuer);
    account->SetSecret(Base32::Encode(parameters.Secret));
    // Any type number other than HOTP becomes a time-based account, and below any digit code other
    // than EIGHT becomes 6 digits.
    account->SetType(parameters.Type == static_cast<int32_t>(OtpTypeEnum::HOTP) ? OtpType::Hotp
                                                                                : OtpType::Totp);
    account->SetDigits(parameters.Digits == static_cast<int32_t>(DigitCount::EIGHT) ? 8 : 6);
    // No period is read from the payload, so each account gets 30 seconds.
    account->SetPeriod(30);
    // Our counter is 32-bit; the low half of the 64-bit value is kept, as a signed number.
    account->SetCounter(static_cast<int32_t>(static_cast<uint32_t>(parameters.Counter)));
    return account;
}
