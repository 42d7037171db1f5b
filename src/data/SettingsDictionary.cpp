#include "data/SettingsDictionary.h"

void SettingsDictionary::Merge(const QString& key, const QString& value) {
    const QString folded = Fold(key);
    auto it = _entries.find(folded);
    if (it == _entries.end())
        _entries.insert(folded, {key, value});
    else
        it->Value = value;
}
