#pragma once

#include "models/OtpType.h"

#include <QString>
#include <QStringView>

// The values an account must hold for its codes to be computed: one rule for the account forms,
// the whole-store import and the backup restore, so that none of them takes an account that the
// others would refuse. Stateless; safe from any thread.
namespace AccountRules {

// What the rules look at. Secret is the plain secret, never its sealed form.
struct Values {
    QStringView Secret;
    OtpType Type = OtpType::Totp;
    int Digits = 0;
    int Period = 0;
    int Counter = 0;
};

// The rules, in the order they are checked.
enum class Fault { None, MissingSecret, SecretNotBase32, UnknownType, Digits, Period, Counter };

// The first rule the values break, None when they pass: a blank secret; a secret that is not
// Base32 (Base32::IsValid); a type other than Totp and Hotp; digits outside
// OtpConstants::MinDigits..MaxDigits; for a time-based account, a period outside
// OtpConstants::MinPeriod..MaxPeriod; for a counter-based one, a negative counter.
Fault FirstFault(const Values& values);

// A sentence in English that tells why the account called `which` is refused, for a service's
// error message: "the secret of account 2 ("bob") is not Base32." `fault` is not None.
QString Explain(Fault fault, const Values& values, const QString& which);

} // namespace AccountRules
