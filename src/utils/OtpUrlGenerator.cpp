#include "utils/OtpUrlGenerator.h"

#include "utils/UriText.h"

QString OtpUrlGenerator::Generate(const Account& account) {
    const bool totp = account.Type() == OtpType::Totp;
    // Every value is escaped, the secret too: a space becomes %20 rather than "+", since
    // the reader keeps a "+" as it is.
    QString uri = QStringLiteral("otpauth://") +
                  (totp ? QStringLiteral("totp") : QStringLiteral("hotp")) + u'/' +
                  UriText::UrlEncode(account.Issuer() + u':' + account.Name()) +
                  QStringLiteral("?secret=") + UriText::UrlEncode(account.Secret());
    if (!account.Issuer().isEmpty())
        uri += QStringLiteral("&issuer=") + UriText::UrlEncode(account.Issuer());
    if (account.Digits() != 6)
        uri += QStringLiteral("&digits=") + QString::number(account.Digits());
    if (totp && account.Period() != 30)
        uri += QStringLiteral("&period=") + QString::number(account.Period());
    if (!totp)
        uri += QStringLiteral("&counter=") + QString::number(account.Counter());
    return uri;
}
