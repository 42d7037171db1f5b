/*
 * Checks an account's values against fixed rules and words the refusal. FirstFault stops at the
 * first broken rule, and Explain takes that fault with the same values, so that its sentence can
 * quote the number that was refused.
 */
#include "utils/AccountRules.h"

#include "utils/Base32.h"
#include "utils/OtpConstants.h"

namespace AccountRules {

Fault FirstFault(const Values& values) {
    if (values.Secret.trimmed().isEmpty())
        return Fault::MissingSecret;
    // Grouping is accepted, so "ab cd-ef" passes, while a lone "A" fails because its 5 bits do not
    // fill a byte.
    if (!Base32::IsValid(values.Secret))
        return Fault::SecretNotBase32;
    // An enum can hold a number that has no name. The period and counter checks below each apply
    // to one type, so such a value would slip past both.
    if (values.Type != OtpType::Totp && values.Type != OtpType::Hotp)
        return Fault::UnknownType;
    if (values.Digits < OtpConstants::MinDigits || values.Digits > OtpConstants::MaxDigits)
        return Fault::Digits;
    if (values.Type == OtpType::Totp &&
        (values.Period < OtpConstants::MinPeriod || values.Period > OtpConstants::MaxPeriod))
        return Fault::Period;
    if (values.Type == OtpType::Hotp && values.Counter < 0)
        return Fault::Counter;
    return Fault::None;
}

QString Explain(Fault fault, const Values& values, const QString& which) {
    switch (fault) {
    case Fault::None:
        break;
    case Fault::MissingSecret:
        return QStringLiteral("%1 has no secret.").arg(which);
    case Fault::SecretNotBase32:
        return QStringLiteral("the secret of %1 is not Base32.").arg(which);
    case Fault::UnknownType:
        return QStringLiteral("%1 has a type other than TOTP and HOTP.").arg(which);
    case Fault::Digits:
        // One arg call with several strings fills the places in a single pass, so a "%2" inside
        // the account's name stays as text; chained calls would replace it.
        return QStringLiteral("%1 has %2 digits; %3 to %4 are possible.")
            .arg(which, QString::number(values.Digits), QString::number(OtpConstants::MinDigits),
                 QString::number(OtpConstants::MaxDigits));
    case Fault::Period:
        return QStringLiteral("%1 has a period of %2 seconds; %3 to %4 are possible.")
            .arg(which, QString::number(values.Period), QString::number(OtpConstants::MinPeriod),
                 QString::number(OtpConstants::MaxPeriod));
    case Fault::Counter:
        return QStringLiteral("%1 has the negative counter %2.")
            .arg(which, QString::number(values.Counter));
    }
    return QString();
}

} // namespace AccountRules
