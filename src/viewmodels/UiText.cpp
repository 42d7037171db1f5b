/*
 * Looks up interface texts through one shared pointer to the installed resources and fills
 * numbered placeholders. Get is GetOr with the key as its own fallback, so both end in the same
 * dictionary lookup.
 */
#include "viewmodels/UiText.h"

#include "viewmodels/ApplicationResources.h"

#include <atomic>

namespace UiText {

namespace {

// Set and cleared on the UI thread; a lookup from a worker sees one or the other.
std::atomic<const ApplicationResources*> s_resources = nullptr;

} // namespace

void Install(const ApplicationResources* resources) {
    s_resources = resources;
}

QString Get(const QString& key) {
    return GetOr(key, key);
}

QString GetOr(const QString& key, const QString& fallback) {
    // Read once, so the null test and the use below see the same pointer even if Install runs in
    // between.
    const ApplicationResources* resources = s_resources;
    if (resources == nullptr)
        return fallback;
    return resources->LanguageDictionary().Find(key).value_or(fallback);
}

QString Format(QStringView format, const QStringList& args) {
    QString result;
    result.reserve(format.size());
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] == u'{') {
            qsizetype end = i + 1;
            while (end < format.size() && format[end] >= u'0' && format[end] <= u'9')
                ++end;
            // "{}" has no digits and "{0" no closing brace; both are copied literally.
            if (end > i + 1 && end < format.size() && format[end] == u'}') {
                bool ok = false;
                const qsizetype n = format.mid(i + 1, end - i - 1).toLongLong(&ok);
                // With one argument "3", "{0} of {1}" gives "3 of {1}": 1 is not below 1. A number
                // too large to parse is kept too.
                if (ok && n < args.size()) {
                    result += args[n];
                    i = end + 1;
                    continue;
                }
            }
        }
        result += format[i];
        ++i;
    }
    return result;
}

} // namespace UiText
