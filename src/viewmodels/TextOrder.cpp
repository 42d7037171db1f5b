/*
 * Walks both texts in step over their shared length, comparing one upper-cased unit at a time.
 */
#include "viewmodels/TextOrder.h"

#include <algorithm>

int CompareOrdinalIgnoreCase(const QString& a, const QString& b) {
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t x = a[i].toUpper().unicode();
        const char16_t y = b[i].toUpper().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A prefix sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
