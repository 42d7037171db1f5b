#pragma once

#include "data/DatabaseContext.h"
#include "models/ServiceProvider.h"

// Reads and writes the ServiceProviders table, and keeps its built-in rows in line with the
// built-in catalogue.
class ServiceProviderRepository {
public:
    explicit ServiceProviderRepository(const DatabaseContext& context) : _context(context) {}

    // Every provider, by SortOrder and then by Name in byte order.
    ServiceProviderList GetAllAsync() const;
    // The first provider with exactly this name, or null.
    ServiceProviderPtr GetByNameAsync(const QString& name) const;
    void AddAsync(const ServiceProvider& provider) const;
    // Overwrites everything but CreatedAt of the row with the provider's Id. Both throw
    // RecordNotFoundError when no row has the Id (a provider deleted meanwhile).
    void UpdateAsync(const ServiceProvider& provider) const;
    void DeleteAsync(const QUuid& id) const;

    // Inserts the catalogue when no built-in row exists, refreshes icons and colours when the
    // recorded catalogue version is missing, and records the version.
    void InitializeBuiltInProvidersAsync() const;

private:
    static constexpr int BuiltInVersion = 1;

    static void UpdateBuiltInColorsAsync(SqliteConnection& connection);
    static void WriteVersion(SqliteConnection& connection);
    static bool HasCurrentVersion(SqliteConnection& connection);

    const DatabaseContext& _context;
};
