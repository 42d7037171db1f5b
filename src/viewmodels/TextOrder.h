#pragma once

#include <QString>

// Ordinal comparison of the upper-cased UTF-16 units, as names are sorted "by name":
// "apple" < "Banana" < "cherry", and "_" after the letters. Negative, zero or positive.
int CompareOrdinalIgnoreCase(const QString& a, const QString& b);
