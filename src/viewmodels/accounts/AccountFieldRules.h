#pragma once

#include "models/OtpType.h"

#include <QString>
#include <QStringView>

// The checks an account typed into a form must pass before it is saved, so that its codes can
// be computed. Stateless.
namespace AccountFieldRules {

inline constexpr int MinDigits = 1;
inline constexpr int MaxDigits = 10;
inline constexpr int MinPeriod = 1;
inline constexpr int MaxPeriod = 600;

// Base32 letters and digits in either case, with blanks or hyphens between groups and "="
// padding at the end; at least one whole byte.
bool IsBase32Secret(QStringView secret);

// The "Lang." key of the first rule the fields break, null when they pass: a blank name or
// secret, a secret that is not Base32, digits outside MinDigits..MaxDigits, and for time-based
// accounts a period outside MinPeriod..MaxPeriod.
QString FirstBrokenRule(const QString& name, const QString& secret, OtpType type, int digits,
                        int period);

} // namespace AccountFieldRules
