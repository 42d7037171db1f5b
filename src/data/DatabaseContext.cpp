/*
 * Finds and creates the per-user data folder, hands out SQLite connections to the database file in
 * it, and brings that file's schema up to date. A finished connection returns through
 * PooledConnection's destructor to a short idle list under a mutex, where the next operation on
 * any thread can pick it up. RunInTransaction puts a record in a thread-local pointer; while it is
 * there, the same thread's requests get the transaction's own connection, and SnapshotOnce adds
 * undo actions to that record. InitializeAsync has to run before anything that expects the tables.
 */
#include "data/DatabaseContext.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <unistd.h>

namespace {

// Run on every InitializeAsync, so each statement is IF NOT EXISTS. That also leaves an existing
// table exactly as it is: a column added to a CREATE here reaches new stores alone, and older ones
// need an AddColumnWhenMissing step as well.
const char* const SchemaScript = R"sql(
CREATE TABLE IF NOT EXISTS Accounts (
    Id TEXT PRIMARY KEY,
    Name TEXT NOT NULL,
    Issuer TEXT,
    Secret TEXT NOT NULL,
    Type TEXT NOT NULL DEFAULT 'TOTP',
    Digits INTEGER NOT NULL DEFAULT 6,
    Period INTEGER NOT NULL DEFAULT 30,
    Counter INTEGER NOT NULL DEFAULT 0,
    SortOrder INTEGER NOT NULL DEFAULT 0,
    CreatedAt TEXT NOT NULL,
    UpdatedAt TEXT NOT NULL,
    GroupName TEXT,
    Icon TEXT,
    IsFavorite INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Settings (
    Key TEXT PRIMARY KEY,
    Value TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS idx_accounts_name ON Accounts(Name);
CREATE INDEX IF NOT EXISTS idx_accounts_issuer ON Accounts(Issuer);
CREATE INDEX IF NOT EXISTS idx_accounts_group ON Accounts(GroupName);
CREATE INDEX IF NOT EXISTS idx_accounts_favorite ON Accounts(IsFavorite);

CREATE TABLE IF NOT EXISTS Categories (
    Id TEXT PRIMARY KEY,
    Name TEXT NOT NULL,
    Description TEXT NOT NULL DEFAULT '',
    SortOrder INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS OperationLogs (
    Id TEXT PRIMARY KEY,
    Timestamp TEXT NOT NULL,
    Operation TEXT NOT NULL,
    Target TEXT,
    Details TEXT
);

CREATE TABLE IF NOT EXISTS ServiceProviders (
    Id TEXT PRIMARY KEY,
    Name TEXT NOT NULL,
    IconPath TEXT,
    IconColor TEXT,
    Description TEXT,
    SortOrder INTEGER NOT NULL DEFAULT 0,
    CreatedAt TEXT NOT NULL,
    IsBuiltIn INTEGER NOT NULL DEFAULT 0
);
)sql";

// A folder needs the execute bit too, or its owner could not reach the files inside.
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions GroupOrOthers = QFile::ReadGroup | QFile::WriteGroup |
                                             QFile::ExeGroup | QFile::ReadOther |
                                             QFile::WriteOther | QFile::ExeOther;

// Creates the folder and any missing parents, each readable by the owner alone.
bool MakePathOwnerOnly(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Something other than a folder has the name. A link to nowhere does not count as existing,
    // hence the separate test.
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    // mkdir makes a single level, so the parents come first: with just /a present, /a/b/c makes
    // /a/b and then itself. The root is its own parent, and the comparison stops the recursion
    // there.
    return parent != info.absoluteFilePath() && MakePathOwnerOnly(parent) &&
           QDir().mkdir(path, OwnerOnly);
}

} // namespace

QString DatabaseContext::LocalApplicationDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored like an unset one, as the base directory convention asks; "data"
    // would otherwise depend on the working directory.
    if (!base.startsWith(QLatin1Char('/'))) {
        const QString home = qEnvironmentVariable("HOME");
        if (!home.startsWith(QLatin1Char('/')) || !QFileInfo(home).isDir())
            return {};
        base = home + QStringLiteral("/.local/share");
    }
    // A missing base would leave the store in whatever folder the program was started from,
    // and a start from elsewhere would show an empty store.
    if (!MakePathOwnerOnly(base))
        return {};
    return QFileInfo(base).isReadable() ? base : QString();
}

DatabaseContext::DatabaseContext() {
    const QString base = LocalApplicationDataFolder();
    const QString folder = base.isEmpty() ? DataFolderName : QDir(base).filePath(DataFolderName);
    // The folder holds the encrypted secrets: keep it to the owner.
    if (!MakePathOwnerOnly(folder))
        throw std::runtime_error(
            QStringLiteral("Cannot create the data folder '%1'").arg(folder).toStdString());
    // One made by an older version, or by hand, may let others in; a folder of someone else's
    // is left alone. Only a read-only file system refuses this, and the store can still be
    // read there, so a refusal is not an error.
    const QFileInfo info(folder);
    // Mode 0755 shares bits with the mask and is cut to 0700; a folder already at 0700 shares none
    // and is not touched.
    if (info.ownerId() == ::getuid() && (info.permissions() & GroupOrOthers))
        QFile::setPermissions(folder, OwnerOnly);
    _databasePath = QDir(folder).filePath(DatabaseFileName);
    // Giving a connection back must not fail for want of memory.
    _idle.reserve(MaxIdleConnections);
}

QString DatabaseContext::DataFolder() const {
    return QFileInfo(_databasePath).path();
}

thread_local DatabaseContext::Ambient* DatabaseContext::_ambient = nullptr;

// A transaction counts only for the context that started it. Another context used on the same
// thread gets null here and goes on with connections to its own file.
DatabaseContext::Ambient* DatabaseContext::CurrentAmbient() const {
    return _ambient && _ambient->Owner == this ? _ambient : nullptr;
}

SqliteConnection DatabaseContext::CreateConnection() const {
    if (Ambient* ambient = CurrentAmbient())
        return SqliteConnection::Borrow(ambient->Connection->Handle());
    return SqliteConnection(_databasePath);
}

PooledConnection DatabaseContext::OpenConnection() const {
    // The null home keeps the borrowed connection out of the idle list when the result goes away,
    // since the transaction still needs it.
    if (Ambient* ambient = CurrentAmbient())
        return {nullptr, std::make_unique<SqliteConnection>(
                             SqliteConnection::Borrow(ambient->Connection->Handle()))};
    {
        const std::lock_guard lock(_idleMutex);
        // Takes the most recently returned connection first. One that fails the check is closed at
        // the end of its round, and the loop tries the next until the list is empty.
        while (!_idle.empty()) {
            std::unique_ptr<SqliteConnection> connection = std::move(_idle.back());
            _idle.pop_back();
            // One whose file was deleted or replaced (a restored or recreated store) would go
            // on reading the old file.
            if (!connection->FileHasMoved())
                return {this, std::move(connection)};
        }
    }
    // Opening happens after the lock is released, so a slow open does not hold up other threads.
    auto connection = std::make_unique<SqliteConnection>(_databasePath);
    connection->Open();
    return {this, std::move(connection)};
}

void DatabaseContext::GiveBack(std::unique_ptr<SqliteConnection> connection) const noexcept {
    if (!connection->IsIdle())
        return;
    // The list never grows past the capacity reserved in the constructor, so push_back does not
    // allocate and cannot throw out of this noexcept function. A connection that finds the list
    // full is closed when the parameter goes away.
    const std::lock_guard lock(_idleMutex);
    if (_idle.size() < MaxIdleConnections)
        _idle.push_back(std::move(connection));
}

// Calls back into the context, so the context must outlive each connection it handed out.
PooledConnection::~PooledConnection() {
    if (_home && _connection)
        _home->GiveBack(std::move(_connection));
}

void DatabaseContext::RunInTransaction(const std::function<void()>& work) const {
    // A nested call joins the outer transaction. Nothing is committed when it returns, and if the
    // outer work catches its exception, the writes made so far stay part of the outer transaction.
    if (CurrentAmbient()) {
        work();
        return;
    }
    PooledConnection connection = OpenConnection();
    Ambient ambient{this, &*connection, {}, {}};
    // Either null or the record of another context's transaction on this thread, as one of this
    // context's would have returned above.
    Ambient* const previous = _ambient;
    _ambient = &ambient;
    try {
        connection->InTransaction(work);
    } catch (...) {
        // Put back before the undo actions run, so that whatever they do through this context no
        // longer lands on the connection of the failed transaction.
        _ambient = previous;
        for (auto it = ambient.Undo.rbegin(); it != ambient.Undo.rend(); ++it)
            (*it)();
        throw;
    }
    _ambient = previous;
}

void DatabaseContext::SnapshotOnce(
    const void* owner, const std::function<std::function<void()>()>& takeSnapshot) const {
    Ambient* ambient = CurrentAmbient();
    if (ambient == nullptr || std::find(ambient->Snapshotted.cbegin(), ambient->Snapshotted.cend(),
                                        owner) != ambient->Snapshotted.cend())
        return;
    // The owner is noted after its snapshot succeeded; if takeSnapshot throws, a later call tries
    // again. With a value going from 1 to 2 to 3 in one transaction, the kept action restores 1.
    ambient->Undo.push_back(takeSnapshot());
    ambient->Snapshotted.push_back(owner);
}

void DatabaseContext::InitializeAsync() const {
    const PooledConnection connection = OpenConnection();
    // The tables must exist before the migrations: table_info gives no rows for a missing table,
    // which would look like a missing column and make the ALTER fail.
    connection->Execute(QString::fromUtf8(SchemaScript));
    MigrateAddDescriptionColumnAsync(*connection);
    MigrateAddIconColorColumnAsync(*connection);
    AddLogTimeIndex(*connection);
}

// SQLite accepts a NOT NULL column on an existing table only with a non-null default, which the
// rows already there then show.
void DatabaseContext::MigrateAddDescriptionColumnAsync(SqliteConnection& connection) {
    AddColumnWhenMissing(
        connection, QStringLiteral("Categories"), QStringLiteral("Description"),
        QStringLiteral("ALTER TABLE Categories ADD COLUMN Description TEXT NOT NULL DEFAULT ''"));
}

void DatabaseContext::MigrateAddIconColorColumnAsync(SqliteConnection& connection) {
    AddColumnWhenMissing(connection, QStringLiteral("ServiceProviders"),
                         QStringLiteral("IconColor"),
                         QStringLiteral("ALTER TABLE ServiceProviders ADD COLUMN IconColor TEXT"));
}

bool DatabaseContext::HasColumn(SqliteConnection& connection, const QString& table,
                                const QString& column) {
    SqliteStatement info = connection.Prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (info.Step()) {
        // Column 1 of table_info is the name. SQLite ignores case in column names, so an existing
        // "description" would clash with the ALTER too.
        if (info.Text(1).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DatabaseContext::AddColumnWhenMissing(SqliteConnection& connection, const QString& table,
                                           const QString& column, const QString& alter) {
    if (!HasColumn(connection, table, column))
        connection.Execute(alter);
}

void DatabaseContext::AddLogTimeIndex(SqliteConnection& connection) {
    // The log page and the dashboard read the newest entries first; without an index each read
    // sorts the whole log. A log table of an older layout without this column has none to use.
    if (HasColumn(connection, QStringLiteral("OperationLogs"), QStringLiteral("Timestamp")))
        connection.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_operationlogs_timestamp "
                                          "ON OperationLogs(Timestamp)"));
}
