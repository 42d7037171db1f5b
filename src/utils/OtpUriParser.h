#pragma once

#include "models/Account.h"

#include <QString>
#include <map>

// Ordinal comparison that ignores letter case, for query parameter names.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

// Decoded query parameters; names match regardless of letter case.
using QueryParameters = std::map<QString, QString, CaseInsensitiveLess>;

// Reads otpauth:// URIs into new accounts. Stateless; safe from any thread.
class OtpUriParser {
public:
    // Throws std::invalid_argument when uri is not an absolute URI. Values are not range
    // checked: the caller decides what it accepts.
    static AccountPtr Parse(const QString& uri);

    // Percent-decodes names and values ("+" stays a "+"); a later name replaces an earlier
    // one that differs at most in letter case.
    static QueryParameters ParseQuery(const QString& query);
};
