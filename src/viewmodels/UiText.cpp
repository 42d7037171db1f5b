#include "viewmodels/UiText.h"

#include "viewmodels/shell/UiApplication.h"

namespace UiText {

QString Get(const QString& key) {
    const UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return key;
    return app->Resources().LanguageDictionary().Find(key).value_or(key);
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
