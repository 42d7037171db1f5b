#pragma once

#include "data/DatabaseContext.h"
#include "models/OperationLog.h"

#include <QStringList>
#include <mutex>
#include <optional>

// The operation log. Reads tolerate older layouts of the table: the repository learns the
// table's columns on its first read and again only when the database's schema has changed since,
// and values that do not convert become defaults instead of failing a read.
class OperationLogRepository {
public:
    static constexpr int MaxEntries = 1000;

    explicit OperationLogRepository(const DatabaseContext& context) : _context(context) {}

    // The newest entries first, at most MaxEntries of them.
    OperationLogList GetAllAsync() const;
    // Every row, not capped at MaxEntries.
    int GetCountAsync() const;
    // The newest entries first, at most `count` of them (none for a negative count).
    OperationLogList GetRecentAsync(int count) const;
    void AddAsync(const OperationLog& log);
    void DeleteAsync(const QUuid& id);
    void DeleteAllAsync();

    // The column names of the table, as stored; empty when there is no such table.
    static QStringList GetOperationLogsColumnsAsync(SqliteConnection& connection);
    // The first candidate the table has (names compared without regard to case).
    static std::optional<QString> PickColumn(const QStringList& columns,
                                             const QStringList& candidates);
    // The list query for a table with these columns, newest first, at most `limit` rows.
    static QString BuildSelectStatement(const QStringList& columns, int limit);
    // The GUID in any usual notation, else the all-zero GUID.
    static QUuid TryParseGuidOrEmpty(const QString& text);
    // An ISO 8601 time, else a Unix time in milliseconds or seconds (or small tick counts),
    // else the minimum date-time.
    static DateTime ParseTimestampOrMin(const QString& text);
    // The same, with local-time offsets that the entries of one read share.
    static DateTime ParseTimestampOrMin(const QString& text, LocalOffsets& offsets);

private:
    // The list query without its limit, for the table as it is now.
    QString SelectFor(SqliteConnection& connection) const;
    OperationLogList ReadList(int limit) const;

    const DatabaseContext& _context;
    // What the last look at the table found, with the schema version it was made at.
    struct Layout {
        int64_t SchemaVersion;
        QString Select;
    };
    mutable std::mutex _layoutMutex;
    mutable std::optional<Layout> _layout;
};
