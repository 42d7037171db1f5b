#include "viewmodels/backup/BackupText.h"

#include "viewmodels/UiText.h"

namespace BackupText {

QString Get(const QString& key, const QString& fallback) {
    const QString text = UiText::Get(key);
    // UiText gives the key back when it has no text for it.
    return text == key ? fallback : text;
}

} // namespace BackupText
