#pragma once

#include "data/Sqlite.h"

#include <QString>
#include <functional>
#include <vector>

// Where the database lives, connections to it, and its schema.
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

    QString _databasePath;
};
