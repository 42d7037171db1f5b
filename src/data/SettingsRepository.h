#pragma once

#include "data/DatabaseContext.h"
#include "data/Setting.h"
#include "data/SettingsDictionary.h"

#include <mutex>
#include <optional>
#include <type_traits>

// Reads and writes the key-value settings; after PreloadAsync reads come from memory and
// writes go through the cache to the table. Any thread: the cache is guarded, so a restore may
// write from a worker while the UI thread reads. Failing statements throw SqliteError.
class SettingsRepository {
public:
    explicit SettingsRepository(const DatabaseContext& context) : _context(context) {}

    void PreloadAsync();
    // The value, or a null text when there is no such setting.
    QString GetValueAsync(const QString& key) const;
    // Inside a transaction the first write takes one copy of the cache, which a rollback puts
    // back; later writes in it copy nothing.
    void SetValueAsync(const QString& key, const QString& value);
    // A snapshot: later writes do not change it.
    SettingsDictionary GetAllAsync() const;

    // A setting of SettingKeys through GetValueAsync and SetValueAsync, in its stored form. Get
    // gives the setting's default where Find gives none: no row, or a text that does not read as
    // a value.
    template <typename T> T Get(const Setting<T>& setting) const {
        return setting.Read(GetValueAsync(setting.Key));
    }
    template <typename T> std::optional<T> Find(const Setting<T>& setting) const {
        return setting.Find(GetValueAsync(setting.Key));
    }
    template <typename T>
    void Set(const Setting<T>& setting, const std::type_identity_t<T>& value) {
        SetValueAsync(setting.Key, setting.Format(value));
    }

private:
    SettingsDictionary GetAllFromDbAsync() const;

    const DatabaseContext& _context;
    mutable std::mutex _cacheMutex;
    std::optional<SettingsDictionary> _cache;
};
