#pragma once

#include "data/Sqlite.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class DatabaseContext;

// An open connection for one operation (see DatabaseContext::OpenConnection), handed back to
// its context when it goes away. Used by one thread at a time.
class PooledConnection {
public:
    ~PooledConnection();
    PooledConnection(const PooledConnection&) = delete;
    PooledConnection& operator=(const PooledConnection&) = delete;

    SqliteConnection& operator*() const { return *_connection; }
    SqliteConnection* operator->() const { return _connection.get(); }

private:
    friend class DatabaseContext;
    PooledConnection(const DatabaseContext* home, std::unique_ptr<SqliteConnection> connection)
        : _home(home), _connection(std::move(connection)) {}

    // Null for a transaction's connection, which its transaction keeps.
    const DatabaseContext* _home;
    std::unique_ptr<SqliteConnection> _connection;
};

// Where the database lives, connections to it, and its schema. Any thread; a connection it
// hands out serves one thread at a time. Failing statements throw SqliteError.
class DatabaseContext {
public:
    static inline const QString DatabaseFileName = QStringLiteral("Tolvane.db");
    static inline const QString DataFolderName = QStringLiteral("Tolvane-Desktop");

    // Computes the path and creates the data folder (owner-only), or takes an existing one
    // of ours back to owner-only; creates no file.
    DatabaseContext();

    const QString& DatabasePath() const { return _databasePath; }
    QString DataFolder() const;

    // A new connection, not yet opened; the first open creates the file. Inside
    // RunInTransaction on this thread it is the transaction's connection instead.
    SqliteConnection CreateConnection() const;
    // An open connection for one operation: inside RunInTransaction on this thread the
    // transaction's, else one that an earlier operation of any thread finished with (opening a
    // file and reading its schema costs more than most reads), or a new one. A few finished
    // ones stay open until the context goes away; one whose file was deleted or replaced since
    // is closed, not reused. Throws SqliteError when the file cannot be opened.
    PooledConnection OpenConnection() const;

    // Runs `work` so that every operation it makes through this context on this thread
    // commits or rolls back as one. The undo actions kept meanwhile by SnapshotOnce run (newest
    // first) when the work fails, to put in-memory state back.
    void RunInTransaction(const std::function<void()>& work) const;
    // Inside a transaction on this thread, the first call for `owner` calls `takeSnapshot` and
    // keeps the undo action it returns; later calls for the same owner do nothing, as the
    // snapshot from before its first change puts back all of them. Outside a transaction this
    // does nothing.
    void SnapshotOnce(const void* owner,
                      const std::function<std::function<void()>()>& takeSnapshot) const;

    // Creates what is missing of the schema and adds the two migrated columns.
    void InitializeAsync() const;

    // The per-user application-data base: $XDG_DATA_HOME when absolute, else
    // ~/.local/share when $HOME is an existing folder. A missing base is created (owner-only,
    // with its missing parents). Empty when there is no base, or it cannot be created or read:
    // the data folder then lies in the working directory.
    static QString LocalApplicationDataFolder();

private:
    static void MigrateAddDescriptionColumnAsync(SqliteConnection& connection);
    static void MigrateAddIconColorColumnAsync(SqliteConnection& connection);
    static bool HasColumn(SqliteConnection& connection, const QString& table,
                          const QString& column);
    static void AddLogTimeIndex(SqliteConnection& connection);
    static void AddColumnWhenMissing(SqliteConnection& connection, const QString& table,
                                     const QString& column, const QString& alter);

    struct Ambient {
        const DatabaseContext* Owner;
        SqliteConnection* Connection;
        std::vector<std::function<void()>> Undo;
        // Whose snapshot Undo holds.
        std::vector<const void*> Snapshotted;
    };
    Ambient* CurrentAmbient() const;
    static thread_local Ambient* _ambient;

    friend class PooledConnection;
    // Keeps a connection that finished its operation for the next one, unless it still holds a
    // lock or a view of the file, or enough are kept already: then it is closed.
    void GiveBack(std::unique_ptr<SqliteConnection> connection) const noexcept;

    // As many as the threads that read at once: the UI thread and a few workers.
    static constexpr std::size_t MaxIdleConnections = 4;

    QString _databasePath;
    mutable std::mutex _idleMutex;
    mutable std::vector<std::unique_ptr<SqliteConnection>> _idle;
};
