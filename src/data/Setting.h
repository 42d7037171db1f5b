#pragma once

#include <QString>

#include <optional>

// How a value of a setting is stored as text. Parse gives none for a text that does not read as
// a value.
template <typename T> struct SettingCodec {
    std::optional<T> (*Parse)(const QString& stored);
    QString (*Format)(const T& value);
};

// One known setting: its key, the value it has when nothing usable is stored, and how its value
// is read from and written as the stored text. Every reader and writer of the key goes through
// it, so the key reads one way everywhere and keeps the stored form its writers always wrote.
// The instances are the constants of SettingKeys. Throws nothing; immutable, any thread.
template <typename T> struct Setting {
    QString Key;
    T Default;
    SettingCodec<T> Codec;

    // The value of the stored text (null when there is no row), or none when there is no row or
    // the text does not read as a value.
    std::optional<T> Find(const QString& stored) const {
        return stored.isNull() ? std::nullopt : Codec.Parse(stored);
    }
    // As Find, with the default in place of none.
    T Read(const QString& stored) const { return Find(stored).value_or(Default); }
    QString Format(const T& value) const { return Codec.Format(value); }
};
