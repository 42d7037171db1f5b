#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// Error raised by the storage layer, carrying SQLite's own message and result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const QString& message, int code);
    int Code() const { return _code; }

private:
    int _code;
};

class SqliteStatement;

// One connection to a database file; closed when the object goes away.
class SqliteConnection {
public:
    explicit SqliteConnection(QString path);
    // Shares a connection that someone else owns and keeps open (see DatabaseContext).
    static SqliteConnection Borrow(sqlite3* db);
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    SqliteConnection& operator=(SqliteConnection&&) = delete;

    // Opens (creating the file when missing) with a 30-second busy time-out.
    void Open();
    bool IsOpen() const { return _db != nullptr; }
    // Open, with no statement left unfinished and no transaction under way: it holds no lock
    // and no view of the file's contents that a later statement could see instead of the
    // newest.
    bool IsIdle() const;
    // The file it opened has since been deleted, or another file now lies at its path.
    bool FileHasMoved() const;

    // Runs a script of one or more statements without parameters.
    void Execute(const QString& sql);
    SqliteStatement Prepare(const QString& sql);

    // Runs `work` inside a transaction (a savepoint when one is already open), rolling
    // back when it throws.
    template <typename F> void InTransaction(F&& work) {
        const bool nested = BeginTransaction();
        try {
            work();
        } catch (...) {
            RollbackQuietly(nested);
            throw;
        }
        Commit(nested);
    }

    sqlite3* Handle() const { return _db; }
    [[noreturn]] void Throw(int code) const;

private:
    bool BeginTransaction();
    void Commit(bool nested);
    void RollbackQuietly(bool nested) noexcept;

    QString _path;
    sqlite3* _db = nullptr;
    bool _owned = true;
};

// A prepared statement with named parameters ("$id").
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    // A null text has no value: binding it fails, as a required value must be given.
    SqliteStatement& Bind(const char* name, const QString& value);
    SqliteStatement& Bind(const char* name, int64_t value);
    SqliteStatement& Bind(const char* name, int value) { return Bind(name, int64_t(value)); }
    SqliteStatement& BindNull(const char* name);
    // Binds NULL when the text is null, else the text.
    SqliteStatement& BindOptional(const char* name, const QString& value);

    // Advances to the next row; false when there is none.
    bool Step();
    // Runs a statement that returns no rows; returns how many rows it inserted, changed or
    // deleted (rows changed by triggers not counted).
    int Execute();

    bool IsNull(int column) const;
    // SQLite's text rendering of the value; a null QString for NULL.
    QString Text(int column) const;
    int64_t Int64(int column) const;
    // The 64-bit value narrowed to 32 bits; out of range or NULL is an error.
    int Int32(int column) const;

private:
    int Index(const char* name) const;

    SqliteConnection* _connection;
    sqlite3_stmt* _statement;
};
