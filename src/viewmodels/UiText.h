#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class ApplicationResources;

// UI texts for code that needs one as a value. A text looked up keeps its language after a
// later switch; views bind to their keys instead (see ApplicationResources). The lookups read
// the resources that the shell installs; with none installed, they give their keys back.
namespace UiText {

// Makes the lookups read `resources` (the running application's), or nothing for null. The
// shell installs them before any view and removes them before they go. UI thread.
void Install(const ApplicationResources* resources);

// The current language's text of `key`; `key` itself when there is none or nothing is installed.
QString Get(const QString& key);
// The current language's text of `key`; `fallback` when there is none or nothing is installed.
QString GetOr(const QString& key, const QString& fallback);

// Replaces each placeholder "{n}" of `format` with args[n] in one pass over `format`, so a
// placeholder inside an argument (a user's name, say) stays as it is. A placeholder without an
// argument is kept.
QString Format(QStringView format, const QStringList& args);

} // namespace UiText
