/*
 * Wraps SQLite connections and statements in move-only owners and turns failing result codes into
 * SqliteError. Execute, Prepare and BeginTransaction open the connection on first use.
 * InTransaction carries the flag returned by BeginTransaction to Commit or RollbackQuietly, which
 * choose between transaction and savepoint by it. A statement keeps a pointer to its connection
 * for error texts and change counts, so the connection must neither move nor go away while the
 * statement is in use.
 */
#include "data/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <sqlite3.h>

SqliteError::SqliteError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), _code(code) {}

SqliteConnection::SqliteConnection(QString path) : _path(std::move(path)) {}

SqliteConnection SqliteConnection::Borrow(sqlite3* db) {
    SqliteConnection connection{QString()};
    // With a handle already set, Open returns at once and the empty path is not used; clearing
    // _owned keeps the destructor from closing the owner's handle.
    connection._db = db;
    connection._owned = false;
    return connection;
}

SqliteConnection::~SqliteConnection() {
    // The v2 close tolerates statements that are not finalized yet: SQLite frees the connection
    // after the last of them.
    if (_db && _owned)
        sqlite3_close_v2(_db);
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : _path(std::move(other._path)), _db(other._db), _owned(other._owned) {
    other._db = nullptr;
}

void SqliteConnection::Open() {
    if (_db)
        return;
    const QByteArray path = _path.toUtf8();
    // Must be asked before the open, which creates a missing file and would hide that it was new.
    const bool created = !QFileInfo::exists(_path);
    // A connection serves one thread at a time: SQLite need not lock it on every call.
    const int rc =
        sqlite3_open_v2(path.constData(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when opening fails. It holds the message, so that is
    // read before the close; the handle is null when memory ran out. Resetting _db lets a later
    // Open try again.
    if (rc != SQLITE_OK) {
        const QString message =
            _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw SqliteError(QStringLiteral("Cannot open database '%1': %2").arg(_path, message), rc);
    }
    // The database holds the (encrypted) secrets: keep a new file to its owner. SQLite gives
    // its journal the same permissions.
    if (created)
        QFile::setPermissions(_path, QFile::ReadOwner | QFile::WriteOwner);
    // Later errors carry extended codes: a unique violation arrives as 2067, not 19. Code() & 0xFF
    // gives the primary code.
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 30'000);
}

bool SqliteConnection::IsIdle() const {
    // Asking for the statement after null gives the first one, so a prepared statement counts
    // until it is finalized, even if it was never stepped.
    return _db && sqlite3_get_autocommit(_db) && sqlite3_next_stmt(_db, nullptr) == nullptr;
}

bool SqliteConnection::FileHasMoved() const {
    int moved = 0;
    // SQLite compares the file it holds open with the one the path names now; a file it cannot
    // ask counts as moved, so the caller opens a new connection.
    return sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
           moved != 0;
}

// The handle describes its most recent failure, so call this before any other SQLite call on the
// connection.
void SqliteConnection::Throw(int code) const {
    const QString message =
        _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QString::fromUtf8(sqlite3_errstr(code));
    // The message goes in last, so a "%1" inside it is not taken for a placeholder.
    throw SqliteError(QStringLiteral("SQLite error %1: %2").arg(code).arg(message), code);
}

// The script stops at the first failing statement; what earlier ones did stays unless a
// surrounding transaction is rolled back.
void SqliteConnection::Execute(const QString& sql) {
    Open();
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(_db, text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Throw(rc);
}

// Returns whether the work is nested. Autocommit is on only outside a transaction, so an outer
// InTransaction gets false and BEGIN, and one inside it gets true and a savepoint.
bool SqliteConnection::BeginTransaction() {
    Open();
    if (sqlite3_get_autocommit(_db)) {
        // Take the write lock up front so two writers wait for each other instead of
        // failing on a lock upgrade.
        Execute(QStringLiteral("BEGIN IMMEDIATE"));
        return false;
    }
    // One name serves every depth, because RELEASE and ROLLBACK TO act on the newest savepoint of
    // that name.
    Execute(QStringLiteral("SAVEPOINT nested_work"));
    return true;
}

// Releasing a nested savepoint only merges its changes into the outer transaction; they become
// permanent with the outer COMMIT.
void SqliteConnection::Commit(bool nested) {
    Execute(nested ? QStringLiteral("RELEASE nested_work") : QStringLiteral("COMMIT"));
}

void SqliteConnection::RollbackQuietly(bool nested) noexcept {
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and nothing is left to undo.
    if (!_db || sqlite3_get_autocommit(_db))
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow.
    // Results are ignored so that the exception that caused the rollback reaches the caller.
    if (nested)
        sqlite3_exec(_db, "ROLLBACK TO nested_work; RELEASE nested_work", nullptr, nullptr,
                     nullptr);
    else
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteStatement SqliteConnection::Prepare(const QString& sql) {
    Open();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // No tail pointer is passed, so only the first statement of the text is compiled; scripts
    // belong in Execute.
    const int rc = sqlite3_prepare_v2(_db, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK)
        Throw(rc);
    return SqliteStatement(*this, statement);
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, sqlite3_stmt* statement)
    : _connection(&connection), _statement(statement) {}

SqliteStatement::~SqliteStatement() {
    if (_statement)
        sqlite3_finalize(_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _connection(other._connection), _statement(other._statement) {
    other._statement = nullptr;
}

// The name includes its prefix, as in "$id". SQLite answers 0 for an unknown one, since parameters
// count from 1.
int SqliteStatement::Index(const char* name) const {
    const int index = sqlite3_bind_parameter_index(_statement, name);
    if (index == 0)
        throw SqliteError(QStringLiteral("Unknown SQL parameter %1").arg(QLatin1String(name)),
                          SQLITE_RANGE);
    return index;
}

SqliteStatement& SqliteStatement::Bind(const char* name, const QString& value) {
    if (value.isNull())
        throw SqliteError(
            QStringLiteral("Value must be set for parameter %1").arg(QLatin1String(name)),
            SQLITE_MISUSE);
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone when this method returns
    // but the statement runs later.
    const int rc = sqlite3_bind_text(_statement, Index(name), utf8.constData(), int(utf8.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        _connection->Throw(rc);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(const char* name, int64_t value) {
    const int rc = sqlite3_bind_int64(_statement, Index(name), value);
    if (rc != SQLITE_OK)
        _connection->Throw(rc);
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(const char* name) {
    const int rc = sqlite3_bind_null(_statement, Index(name));
    if (rc != SQLITE_OK)
        _connection->Throw(rc);
    return *this;
}

SqliteStatement& SqliteStatement::BindOptional(const char* name, const QString& value) {
    return value.isNull() ? BindNull(name) : Bind(name, value);
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    _connection->Throw(rc);
}

int SqliteStatement::Execute() {
    while (Step()) {
    }
    // The count belongs to the connection's latest INSERT, UPDATE or DELETE; a statement such as
    // CREATE TABLE leaves the previous count standing.
    return sqlite3_changes(_connection->Handle());
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

QString SqliteStatement::Text(int column) const {
    // Checked first, so NULL gives a null text while a stored empty text gives an empty one that
    // is not null.
    if (IsNull(column))
        return {};
    // Fetch the text before its length: the conversion to UTF-8 may change the byte count. The
    // explicit length keeps embedded NULs.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(_statement, column));
}

int64_t SqliteStatement::Int64(int column) const {
    // SQLite itself would read NULL as 0, which could not be told from a stored zero.
    if (IsNull(column))
        throw SqliteError(QStringLiteral("Column %1 is NULL").arg(column), SQLITE_MISMATCH);
    return sqlite3_column_int64(_statement, column);
}

int SqliteStatement::Int32(int column) const {
    const int64_t value = Int64(column);
    // 2147483648 passes Int64 but is refused here; the plain cast would turn it into -2147483648.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw SqliteError(QStringLiteral("Value %1 of column %2 is outside the 32-bit range")
                              .arg(value)
                              .arg(column),
                          SQLITE_RANGE);
    return int(value);
}
