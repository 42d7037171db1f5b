// Migration links two ways: the input as the whole link, and the input as the payload of an
// otherwise well-formed link, which reaches the protobuf reader directly.
#include "utils/GoogleAuthMigrationParser.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(const QString& link) {
    AccountList accounts;
    QString error;
    const bool read = GoogleAuthMigrationParser::TryParse(link, accounts, error);
    if (read != !accounts.empty() || read != error.isEmpty() || error.isNull())
        std::abort();
    for (const AccountPtr& account : accounts) {
        if (account->Secret().isEmpty() || account->Name().isNull() || account->Issuer().isNull())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(QString::fromUtf8(bytes));
    Check(QStringLiteral("otpauth-migration://offline?data=") +
          QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding))
              .replace(u'-', QStringLiteral("%2B"))
              .replace(u'_', u'/'));
    return 0;
}
