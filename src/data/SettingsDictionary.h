#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Settings by key, keys compared without regard to letter case; an entry keeps the key
// as it was first stored. Entries keep the order in which their keys were first stored,
// also when a later write replaces them.
class SettingsDictionary {
public:
    struct Entry {
        QString Key;
        QString Value;
    };

    // The value, or a null text when there is no such key.
    QString Value(const QString& key) const;
    bool Contains(const QString& key) const { return _positions.contains(Fold(key)); }
    // Keeps the stored key's spelling and takes the new value.
    void Merge(const QString& key, const QString& value);
    // Replaces the entry, key spelling included.
    void Replace(const QString& key, const QString& value);
    qsizetype Count() const { return _entries.size(); }
    QList<Entry> Entries() const { return _entries; }

private:
    static QString Fold(const QString& key) { return key.toUpper(); }
    // The entry of the key, appended (with the key as given) when there is none yet.
    Entry& FindOrAppend(const QString& key);

    QList<Entry> _entries;
    QHash<QString, qsizetype> _positions; // folded key -> index in _entries
};
