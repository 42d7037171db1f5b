#include "viewmodels/UiText.h"

#include "viewmodels/shell/UiApplication.h"

namespace UiText {

QString Get(const QString& key) {
    return GetOr(key, key);
}

QString GetOr(const QString& key, const QString& fallback) {
    const UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return fallback;
    return app->Resources().LanguageDictionary().Find(key).value_or(fallback);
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
            if (end > i + 1 && end < format.size() && format[end] == u'}') {
                bool ok = false;
                const qsizetype n = format.mid(i + 1, end - i - 1).toLongLong(&ok);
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
