/*
 * Finds entries through a hash from upper-cased key to list index; entries are appended but never
 * removed, so a stored index stays valid.
 */
#include "data/SettingsDictionary.h"

QString SettingsDictionary::Value(const QString& key) const {
    const auto it = _positions.constFind(Fold(key));
    return it == _positions.cend() ? QString() : _entries.at(*it).Value;
}

SettingsDictionary::Entry& SettingsDictionary::FindOrAppend(const QString& key) {
    const QString folded = Fold(key);
    if (const auto it = _positions.constFind(folded); it != _positions.cend())
        return _entries[*it];
    // The size before the append is the new entry's index, so this must precede emplace_back.
    _positions.insert(folded, _entries.size());
    return _entries.emplace_back(Entry{key, QString()});
}

void SettingsDictionary::Merge(const QString& key, const QString& value) {
    FindOrAppend(key).Value = value;
}

void SettingsDictionary::Replace(const QString& key, const QString& value) {
    Entry& entry = FindOrAppend(key);
    entry.Key = key;
    entry.Value = value;
}
