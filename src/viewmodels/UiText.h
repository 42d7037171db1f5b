#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// UI texts for code that needs one as a value. A text looked up keeps its language after a
// later switch; views bind to their keys instead (see ApplicationResources).
namespace UiText {

// The current language's text of `key`; `key` itself when there is none or no UiApplication runs.
QString Get(const QString& key);

// The current language's text of `key`; `fallback` when there is none or no UiApplication runs.
QString GetOr(const QString& key, const QString& fallback);

// Replaces each placeholder "{n}" of `format` with args[n] in one pass over `format`, so a
// placeholder inside an argument (a user's name, say) stays as it is. A placeholder without an
// argument is kept.
QString Format(QStringView format, const QStringList& args);

} // namespace UiText
