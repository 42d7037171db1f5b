#pragma once

#include <QHash>
#include <QString>

// Settings by key, keys compared without regard to letter case; an entry keeps the key
// as it was first stored.
class SettingsDictionary {
public:
    struct Entry {
        QString Key;
        QString Value;
    };

    // The value, or a null text when there is no such key.
    QString Value(const QString& key) const { return _entries.value(Fold(key)).Value; }
    bool Contains(const QString& key) const { return _entries.contains(Fold(key)); }
    // Keeps the stored key's spelling and takes the new value.
    void Merge(const QString& key, const QString& value);
    // Replaces the entry, key spelling included.
    void Replace(const QString& key, const QString& value) {
        _entries.insert(Fold(key), {key, value});
    }
    qsizetype Count() const { return _entries.size(); }
    QList<Entry> Entries() const { return _entries.values(); }

private:
    static QString Fold(const QString& key) { return key.toUpper(); }

    QHash<QString, Entry> _entries;
};
