#pragma once

#include <QString>

// The backup page's and dialogs' texts that code looks up: the current language's text of `key`,
// or the built-in `fallback` when the dictionary has none.
namespace BackupText {

QString Get(const QString& key, const QString& fallback);

} // namespace BackupText
