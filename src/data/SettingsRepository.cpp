/*
 * Serves settings from an in-memory dictionary once PreloadAsync has filled it, and from the
 * Settings table until then. A write changes the cache first and the table second, and registers
 * an undo with the context so that a rollback restores both. The mutex guards only the cache and
 * is released before a connection is opened.
 */
#include "data/SettingsRepository.h"

#include <stdexcept>

namespace {
void RequireKey(const QString& key) {
    if (key.isNull())
        throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
}
} // namespace

SettingsDictionary SettingsRepository::GetAllFromDbAsync() const {
    SettingsDictionary result;
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement select = connection->Prepare(QStringLiteral("SELECT Key, Value FROM Settings"));
    // Should two rows differ only in the letter case of their keys, Merge keeps the first spelling
    // and the last value.
    while (select.Step())
        result.Merge(select.Text(0), select.Text(1));
    return result;
}

void SettingsRepository::PreloadAsync() {
    // The table is read before the lock is taken, so readers of the cache do not wait for the
    // query.
    SettingsDictionary all = GetAllFromDbAsync();
    const std::lock_guard lock(_cacheMutex);
    _cache = std::move(all);
}

QString SettingsRepository::GetValueAsync(const QString& key) const {
    RequireKey(key);
    {
        const std::lock_guard lock(_cacheMutex);
        // A loaded cache answers for missing keys too: they give a null text without a query.
        if (_cache)
            return _cache->Value(key);
    }
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement select =
        connection->Prepare(QStringLiteral("SELECT Value FROM Settings WHERE Key = $key"));
    select.Bind("$key", key);
    return select.Step() ? select.Text(0) : QString();
}

void SettingsRepository::SetValueAsync(const QString& key, const QString& value) {
    RequireKey(key);
    {
        const std::lock_guard lock(_cacheMutex);
        if (_cache) {
            // A rolled-back transaction must not leave its values behind in the cache. One copy
            // per transaction: a copy per write would make a restore of many settings quadratic.
            _context.SnapshotOnce(this, [this] {
                // The copy is taken before Replace below, so it holds the old values. The undo
                // runs after this lock is released and therefore takes its own.
                return [this, before = *_cache]() mutable {
                    const std::lock_guard undoLock(_cacheMutex);
                    _cache = std::move(before);
                };
            });
            _cache->Replace(key, value);
        }
    }
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement upsert = connection->Prepare(
        QStringLiteral("INSERT INTO Settings (Key, Value) VALUES ($key, $value)\r\n"
                       "ON CONFLICT(Key) DO UPDATE SET Value = $value"));
    upsert.Bind("$key", key).Bind("$value", value);
    upsert.Execute();
}

SettingsDictionary SettingsRepository::GetAllAsync() const {
    {
        const std::lock_guard lock(_cacheMutex);
        if (_cache)
            return *_cache;
    }
    return GetAllFromDbAsync();
}
