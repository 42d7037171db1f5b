#include "viewmodels/accounts/AccountFieldRules.h"

namespace AccountFieldRules {

bool IsBase32Secret(QStringView secret) {
    int bits = 0;
    bool padding = false;
    for (const QChar c : secret) {
        // Blanks and hyphens only group the letters, as authenticator sites print them.
        if (c.isSpace() || c == u'-')
            continue;
        if (c == u'=') {
            padding = true;
            continue;
        }
        const char16_t u = c.toUpper().unicode();
        const bool letter = u >= u'A' && u <= u'Z';
        const bool digit = u >= u'2' && u <= u'7';
        // Padding only ends the text.
        if (padding || !(letter || digit))
            return false;
        bits += 5;
    }
    return bits >= 8;
}

QString FirstBrokenRule(const QString& name, const QString& secret, OtpType type, int digits,
                        int period) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Lang.QrImport.Detail.MissingAccountName");
    if (secret.trimmed().isEmpty())
        return QStringLiteral("Lang.QrImport.Detail.MissingSecret");
    if (!IsBase32Secret(secret))
        return QStringLiteral("Lang.QrImport.Detail.InvalidSecret");
    if (digits < MinDigits || digits > MaxDigits)
        return QStringLiteral("Lang.QrImport.Detail.InvalidDigits");
    if (type == OtpType::Totp && (period < MinPeriod || period > MaxPeriod))
        return QStringLiteral("Lang.QrImport.Detail.InvalidPeriod");
    return QString();
}

} // namespace AccountFieldRules
