#pragma once

#include "data/DatabaseContext.h"
#include "data/SettingsDictionary.h"

#include <optional>

// Reads and writes the key-value settings; after PreloadAsync reads come from memory and
// writes go through the cache to the table.
class SettingsRepository {
public:
    explicit SettingsRepository(const DatabaseContext& context) : _context(context) {}

    void PreloadAsync();
    // The value, or a null text when there is no such setting.
    QString GetValueAsync(const QString& key) const;
    void SetValueAsync(const QString& key, const QString& value);
    // A snapshot: later writes do not change it.
    SettingsDictionary GetAllAsync() const;

private:
    SettingsDictionary GetAllFromDbAsync() const;

    const DatabaseContext& _context;
    std::optional<SettingsDictionary> _cache;
};
