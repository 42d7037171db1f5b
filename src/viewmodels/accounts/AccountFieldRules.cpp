/*
 * Turns the first fault AccountRules finds in an account's values into a text for the user, looked
 * up by key with an English fallback. A blank name is caught before the values are looked at, so
 * one call yields at most one complaint.
 */
#include "viewmodels/accounts/AccountFieldRules.h"

#include "viewmodels/UiText.h"

namespace AccountFieldRules {

namespace {

QString Text(const char* key, const char* english) {
    return UiText::GetOr(QLatin1String(key), QString::fromUtf8(english));
}

} // namespace

QString BrokenValueRule(const AccountRules::Values& values) {
    using AccountRules::Fault;
    // A Fault without a case here leaves the switch and returns the null text, which means passed,
    // so a new Fault needs its own case.
    switch (AccountRules::FirstFault(values)) {
    case Fault::None:
        break;
    case Fault::MissingSecret:
        return Text("Lang.QrImport.Detail.MissingSecret", "Missing secret");
    case Fault::SecretNotBase32:
        return Text("Lang.QrImport.Detail.InvalidSecret", "Invalid secret (not Base32)");
    case Fault::UnknownType:
        return Text("Lang.QrImport.Detail.UnsupportedOtpType", "Unsupported OTP type");
    case Fault::Digits:
        return Text("Lang.QrImport.Detail.InvalidDigits", "Invalid digits");
    case Fault::Period:
        return Text("Lang.QrImport.Detail.InvalidPeriod", "Invalid period");
    case Fault::Counter:
        return Text("Lang.QrImport.Detail.InvalidCounter", "Invalid counter");
    }
    return QString();
}

QString FirstBrokenRule(const QString& name, const AccountRules::Values& values) {
    if (name.trimmed().isEmpty())
        return Text("Lang.QrImport.Detail.MissingAccountName", "Missing account name");
    return BrokenValueRule(values);
}

} // namespace AccountFieldRules
