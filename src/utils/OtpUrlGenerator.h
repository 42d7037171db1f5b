#pragma once

#include "models/Account.h"

#include <QString>

// Writes an account as an otpauth:// URI. Stateless; safe from any thread.
class OtpUrlGenerator {
public:
    static QString Generate(const Account& account);
};
