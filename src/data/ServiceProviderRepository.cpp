/*
 * Stores the service providers and fills the table with the built-in catalogue on the first start.
 * Reads go through one column list and one row mapper, where an unreadable id, name or creation
 * time fails the whole read. Updates and deletes throw RecordNotFoundError when no row matched.
 * Seeding needs both the ServiceProviders and the Settings table, so the context's InitializeAsync
 * has to come first.
 */
#include "data/ServiceProviderRepository.h"

#include "data/BuiltInServiceProviders.h"
#include "data/RecordNotFoundError.h"
#include "data/RowValues.h"
#include "data/SettingKeys.h"

namespace {

// ReadProvider takes the columns by position, so a new one belongs at the end, as IconColor at 7,
// or all positions after it must be moved.
const QString SelectColumns =
    QStringLiteral("SELECT Id, Name, IconPath, Description, SortOrder, CreatedAt, IsBuiltIn, "
                   "IconColor FROM ServiceProviders");

ServiceProviderPtr ReadProvider(const SqliteStatement& row, LocalOffsets& offsets) {
    using namespace RowValues;
    auto provider = std::make_shared<ServiceProvider>();
    provider->SetId(RequiredGuid(row, 0, "Id"));
    provider->SetName(RequiredText(row, 1, "Name"));
    // The icon, colour and description may be NULL in the table and are passed on without a check,
    // unlike the name.
    provider->SetIconPath(row.Text(2));
    provider->SetDescription(row.Text(3));
    provider->SetSortOrder(row.Int32(4));
    provider->SetCreatedAt(RequiredDateTime(row, 5, "CreatedAt", offsets));
    // Any value but 1 reads as not built-in, in line with the IsBuiltIn = 1 conditions in the
    // queries below.
    provider->SetIsBuiltIn(row.Int32(6) == 1);
    provider->SetIconColor(row.Text(7));
    return provider;
}

} // namespace

ServiceProviderList ServiceProviderRepository::GetAllAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement select =
        connection->Prepare(SelectColumns + QStringLiteral(" ORDER BY SortOrder, Name"));
    ServiceProviderList providers;
    LocalOffsets offsets;
    while (select.Step())
        providers.push_back(ReadProvider(select, offsets));
    return providers;
}

// Compares the name exactly, including case. Names are not unique in the table: with several
// matches the first row SQLite delivers is taken, and with none the result is null.
ServiceProviderPtr ServiceProviderRepository::GetByNameAsync(const QString& name) const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement select =
        connection->Prepare(SelectColumns + QStringLiteral(" WHERE Name = $name"));
    select.Bind("$name", name);
    LocalOffsets offsets;
    return select.Step() ? ReadProvider(select, offsets) : nullptr;
}

void ServiceProviderRepository::AddAsync(const ServiceProvider& provider) const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement insert = connection->Prepare(QStringLiteral(
        "INSERT INTO ServiceProviders (Id, Name, IconPath, IconColor, Description, SortOrder, "
        "CreatedAt, IsBuiltIn)\r\n"
        "VALUES ($id, $name, $iconPath, $iconColor, $description, $sortOrder, $createdAt, "
        "$isBuiltIn)"));
    // The Id is the primary key, so adding a provider whose id is already stored throws; a
    // repeated name does not.
    insert.Bind("$id", Guid::ToText(provider.Id()))
        .Bind("$name", provider.Name())
        .BindOptional("$iconPath", provider.IconPath())
        .BindOptional("$iconColor", provider.IconColor())
        .BindOptional("$description", provider.Description())
        .Bind("$sortOrder", provider.SortOrder())
        .Bind("$createdAt", provider.CreatedAt().ToRoundTripString())
        .Bind("$isBuiltIn", provider.IsBuiltIn() ? 1 : 0);
    insert.Execute();
}

void ServiceProviderRepository::UpdateAsync(const ServiceProvider& provider) const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement update = connection->Prepare(QStringLiteral(
        "UPDATE ServiceProviders SET Name = $name, IconPath = $iconPath, IconColor = $iconColor, "
        "Description = $description,\r\n"
        "SortOrder = $sortOrder, IsBuiltIn = $isBuiltIn WHERE Id = $id"));
    // The creation time is not part of the update: the stored one stays, whatever the passed
    // provider holds.
    update.Bind("$id", Guid::ToText(provider.Id()))
        .Bind("$name", provider.Name())
        .BindOptional("$iconPath", provider.IconPath())
        .BindOptional("$iconColor", provider.IconColor())
        .BindOptional("$description", provider.Description())
        .Bind("$sortOrder", provider.SortOrder())
        .Bind("$isBuiltIn", provider.IsBuiltIn() ? 1 : 0);
    // SQLite counts the rows matched, even when the new values equal the old, so saving an
    // unchanged provider does not throw.
    RecordNotFoundError::ThrowWhenNoneChanged(
        update.Execute(), RecordNotFoundError::Kind::ServiceProvider, provider.Id());
}

void ServiceProviderRepository::DeleteAsync(const QUuid& id) const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement remove =
        connection->Prepare(QStringLiteral("DELETE FROM ServiceProviders WHERE Id = $id"));
    remove.Bind("$id", Guid::ToText(id));
    RecordNotFoundError::ThrowWhenNoneChanged(remove.Execute(),
                                              RecordNotFoundError::Kind::ServiceProvider, id);
}

void ServiceProviderRepository::InitializeBuiltInProvidersAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    // The check and the seeding are one write transaction: two first starts at once would
    // otherwise both find no row and both insert the catalogue. All or nothing, too: a first
    // start cut short must not leave a partial catalogue that later starts only refresh.
    connection->InTransaction([&connection] {
        int builtInCount = 0;
        {
            // The inner scope ends this statement before the writes begin.
            SqliteStatement count = connection->Prepare(
                QStringLiteral("SELECT COUNT(*) FROM ServiceProviders WHERE IsBuiltIn = 1"));
            count.Step();
            builtInCount = count.Int32(0);
        }

        // One remaining built-in row is enough to skip the seeding, so a built-in the user deleted
        // does not come back. After all of them are deleted the count is 0, and the next run
        // inserts the whole catalogue again.
        if (builtInCount > 0) {
            if (HasCurrentVersion(*connection))
                return;
            // The helpers are given the connection because this transaction is not known to the
            // context: a connection opened through the context here could be a different one,
            // outside the transaction.
            UpdateBuiltInColorsAsync(*connection);
            WriteVersion(*connection);
            return;
        }

        const auto& all = BuiltInServiceProviders::All();
        for (std::size_t i = 0; i < all.size(); ++i) {
            SqliteStatement insert = connection->Prepare(QStringLiteral(
                "INSERT INTO ServiceProviders (Id, Name, IconPath, IconColor, Description, "
                "SortOrder, CreatedAt, IsBuiltIn)\r\n"
                "VALUES ($id, $name, $iconPath, $iconColor, NULL, $sortOrder, $createdAt, 1)"));
            // Ids are made anew for each store, so the catalogue has no fixed ids and a later
            // refresh has to find its rows by name.
            insert.Bind("$id", Guid::ToText(Guid::NewGuid()))
                .Bind("$name", all[i].Name)
                .Bind("$iconPath", all[i].SvgContent)
                .Bind("$iconColor", all[i].Color)
                .Bind("$sortOrder", int(i))
                .Bind("$createdAt", DateTime::UtcNow().ToRoundTripString());
            insert.Execute();
        }
        // In the same transaction as the rows, so the version is not stored if the seeding fails.
        WriteVersion(*connection);
    });
}

bool ServiceProviderRepository::HasCurrentVersion(SqliteConnection& connection) {
    SqliteStatement select = connection.Prepare(
        QStringLiteral("SELECT Value FROM Settings WHERE Key = 'BuiltInProviders.Version'"));
    // A value that is no number counts as missing, so a damaged row is repaired by the
    // refresh instead of failing every start.
    return select.Step() && SettingKeys::BuiltInProvidersVersion.Find(select.Text(0)).has_value();
}

// Refreshes the icon as well as the colour, replacing what the row held; description and sort
// order stay. A built-in that was renamed no longer matches and keeps its old look, and a
// catalogue entry without a row changes nothing, as no row is inserted here.
void ServiceProviderRepository::UpdateBuiltInColorsAsync(SqliteConnection& connection) {
    for (const BuiltInServiceProvider& entry : BuiltInServiceProviders::All()) {
        SqliteStatement update = connection.Prepare(
            QStringLiteral("UPDATE ServiceProviders SET IconPath = $iconPath, IconColor = $color "
                           "WHERE Name = $name AND IsBuiltIn = 1"));
        update.Bind("$iconPath", entry.SvgContent)
            .Bind("$color", entry.Color)
            .Bind("$name", entry.Name);
        update.Execute();
    }
}

// Works for a first write and for a later one: Key is the primary key of Settings, so an existing
// row causes the conflict that turns the insert into an update. Both uses of $ver are one
// parameter, bound once.
void ServiceProviderRepository::WriteVersion(SqliteConnection& connection) {
    SqliteStatement upsert = connection.Prepare(
        QStringLiteral("INSERT INTO Settings (Key, Value) VALUES ('BuiltInProviders.Version', "
                       "$ver)\r\n"
                       "ON CONFLICT(Key) DO UPDATE SET Value = $ver"));
    upsert.Bind("$ver", SettingKeys::BuiltInProvidersVersion.Format(BuiltInVersion));
    upsert.Execute();
}
