/*
 * Builds an account from a URI: the host gives the type, the path a label holding issuer and name,
 * and the query the rest. Slashes, "&" and "=" are looked for while the text is still escaped, so
 * an escaped one stays part of its text; the label's colon is looked for after decoding. A missing
 * secret or an unreadable number is no error here: the account gets an empty secret or the
 * default.
 */
#include "utils/OtpUriParser.h"

#include "utils/UriText.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

bool IsNumberSpace(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A 32-bit integer: optional blanks around, an optional sign, ASCII decimal digits only.
// Anything else, or a value outside the 32-bit range, does not read.
std::optional<int> ParseInt32(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsNumberSpace(text[begin]))
        ++begin;
    while (end > begin && IsNumberSpace(text[end - 1]))
        --end;
    const bool negative = begin < end && text[begin] == u'-';
    if (begin < end && (text[begin] == u'-' || text[begin] == u'+'))
        ++begin;
    // Catches blank text as well as a sign with no digits after it.
    if (begin == end)
        return std::nullopt;

    // The magnitude is gathered as a positive number, so a negative one may go one further:
    // 2147483648 against 2147483647.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int>::min()}
                                   : int64_t{std::numeric_limits<int>::max()};
    int64_t value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so value is at most 2147483648 before the next multiplication
        // and a long run of digits cannot overflow 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

// A parameter that does not read counts as missing: with a fallback of 6, "x" gives 6, while "99"
// comes through as 99.
int IntParameter(const QueryParameters& parameters, const QString& name, int fallback) {
    const auto it = parameters.find(name);
    return it == parameters.end() ? fallback : ParseInt32(it->second).value_or(fallback);
}

} // namespace

AccountPtr OtpUriParser::Parse(const QString& uri) {
    const auto parts = UriText::SplitAbsolute(uri);
    if (!parts)
        throw std::invalid_argument("Invalid URI: the format of the URI could not be determined.");

    const OtpType type = parts->Host.compare(QLatin1String("totp"), Qt::CaseInsensitive) == 0
                             ? OtpType::Totp
                             : OtpType::Hotp;

    QStringView path = parts->Path;
    while (path.startsWith(u'/'))
        path = path.mid(1);
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString label = UriText::PercentDecode(path);

    QString issuer = QStringLiteral("");
    QString name = label;
    if (const qsizetype colon = label.indexOf(u':'); colon >= 0) {
        issuer = label.left(colon);
        name = label.mid(colon + 1);
    }

    const QueryParameters parameters = ParseQuery(parts->Query);
    const auto secret = parameters.find(QStringLiteral("secret"));
    // For the label "A:B:bob" the split above gave "A" and "B:bob"; with the issuer "A:B" the name
    // becomes "bob".
    if (const auto it = parameters.find(QStringLiteral("issuer")); it != parameters.end()) {
        // An issuer that itself holds a colon is written into the label as it is, so the
        // first colon there is not the separator; the label then starts with that issuer.
        if (label.startsWith(it->second + u':'))
            name = label.mid(it->second.size() + 1);
        issuer = it->second;
    }

    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(issuer);
    account->SetSecret(secret == parameters.end() ? QStringLiteral("") : secret->second);
    // 6 and 30 must match OtpUrlGenerator, which leaves these two values out of the URIs it
    // writes.
    account->SetDigits(IntParameter(parameters, QStringLiteral("digits"), 6));
    account->SetPeriod(IntParameter(parameters, QStringLiteral("period"), 30));
    account->SetCounter(IntParameter(parameters, QStringLiteral("counter"), 0));
    account->SetType(type);
    return account;
}

QueryParameters OtpUriParser::ParseQuery(const QString& query) {
    QueryParameters parameters;
    QStringView rest = query;
    while (rest.startsWith(u'?'))
        rest = rest.mid(1);
    for (const QStringView piece : rest.split(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "a=b=c" gives a the value "b=c".
        const qsizetype equals = piece.indexOf(u'=');
        const QString key = UriText::PercentDecode(equals < 0 ? piece : piece.left(equals));
        parameters[key] =
            equals < 0 ? QStringLiteral("") : UriText::PercentDecode(piece.mid(equals + 1));
    }
    return parameters;
}
