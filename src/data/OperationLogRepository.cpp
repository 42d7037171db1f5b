/*
 * Stores, lists and deletes operation log entries. A read asks SelectFor for a query fitted to the
 * table's actual columns, adds a limit, and turns each row into an entry with lenient conversions.
 * The fitted query is cached under a mutex together with the schema version it was built for, and
 * the five fields keep one fixed order from the Fields table to ReadList. Writes use the current
 * column names without such a fallback.
 */
#include "data/OperationLogRepository.h"

#include <algorithm>

namespace {

// The alias is the name a field has in the query's result, whichever candidate column supplies it.
struct Field {
    QString alias;
    QStringList candidates;
};

// Column names of older layouts, in order of preference, for each field of an entry.
const Field Fields[] = {
    {QStringLiteral("Id"),
     {QStringLiteral("Id"), QStringLiteral("ID"), QStringLiteral("LogId"),
      QStringLiteral("LogID")}},
    {QStringLiteral("Timestamp"),
     {QStringLiteral("Timestamp"), QStringLiteral("TimeStamp"), QStringLiteral("CreatedAt"),
      QStringLiteral("CreatedOn"), QStringLiteral("Time")}},
    {QStringLiteral("Operation"),
     {QStringLiteral("Operation"), QStringLiteral("Action"), QStringLiteral("Op")}},
    {QStringLiteral("Target"),
     {QStringLiteral("Target"), QStringLiteral("Object"), QStringLiteral("Entity")}},
    {QStringLiteral("Details"),
     {QStringLiteral("Details"), QStringLiteral("Detail"), QStringLiteral("Message"),
      QStringLiteral("Description"), QStringLiteral("Desc")}},
};

// Both thresholds are exclusive lower bounds: a number must be greater to count as that unit.
constexpr int64_t MillisecondsThreshold = 1'000'000'000'000;
constexpr int64_t SecondsThreshold = 1'000'000'000;
// 9999-12-31 23:59:59.999 and 23:59:59 as Unix times.
constexpr int64_t MaxUnixMilliseconds = 253'402'300'799'999;
constexpr int64_t MaxUnixSeconds = 253'402'300'799;

// QString tells null from empty; the literal gives an empty text that is not null.
QString EmptyWhenNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// A signed decimal integer with optional white space around it; nothing else.
std::optional<int64_t> ParseInt64(const QString& text) {
    const QString trimmed = text.trimmed();
    // The length of the sign, 0 or 1. A text that is empty or just a sign has no digits after it
    // and is refused below.
    const int start = trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-'));
    if (trimmed.size() == start ||
        !std::all_of(trimmed.cbegin() + start, trimmed.cend(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    // Digits alone do not make it fit: 9223372036854775808 is one above the largest value, so the
    // conversion fails and the result is empty.
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

} // namespace

QStringList OperationLogRepository::GetOperationLogsColumnsAsync(SqliteConnection& connection) {
    QStringList columns;
    SqliteStatement pragma =
        connection.Prepare(QStringLiteral("PRAGMA table_info(OperationLogs);"));
    while (pragma.Step()) {
        if (!pragma.IsNull(1))
            columns.append(pragma.Text(1));
    }
    return columns;
}

// The candidates' order decides, not the table's: with both CreatedAt and Time present, CreatedAt
// wins. The result has the candidate's spelling, which SQLite matches to the column whatever its
// case.
std::optional<QString> OperationLogRepository::PickColumn(const QStringList& columns,
                                                          const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        if (columns.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return std::nullopt;
}

namespace {

QString SelectWithoutLimit(const QStringList& columns) {
    QStringList expressions;
    bool hasTimestamp = false;
    for (const Field& field : Fields) {
        // A field without a column is selected as empty text, so the result has the same five
        // positions for any layout. A table with Action instead of Operation gives "Action AS
        // Operation".
        const std::optional<QString> column =
            OperationLogRepository::PickColumn(columns, field.candidates);
        expressions.append(column ? *column + QStringLiteral(" AS ") + field.alias
                                  : QStringLiteral("'' AS ") + field.alias);
        if (field.alias == QLatin1String("Timestamp"))
            hasTimestamp = column.has_value();
    }
    // Without a time column the insertion order is the best guess at "newest first".
    const QString order =
        hasTimestamp ? QStringLiteral("Timestamp DESC") : QStringLiteral("rowid DESC");
    return QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM OperationLogs ORDER BY ") + order;
}

QString WithLimit(const QString& select, int limit) {
    return select + QStringLiteral(" LIMIT ") + QString::number(limit);
}

} // namespace

QString OperationLogRepository::BuildSelectStatement(const QStringList& columns, int limit) {
    return WithLimit(SelectWithoutLimit(columns), limit);
}

QString OperationLogRepository::SelectFor(SqliteConnection& connection) const {
    // Any change of any table's layout, by whatever connection, moves the schema version on.
    SqliteStatement version = connection.Prepare(QStringLiteral("PRAGMA schema_version"));
    // Read before the columns: should the layout change in between, the cache holds the older
    // number, and the next call sees a mismatch and looks again.
    version.Step();
    const int64_t schemaVersion = version.Int64(0);
    // Held through the lookup, so threads that arrive together do not build the query twice for
    // one version; the result is copied out before the lock goes.
    const std::lock_guard lock(_layoutMutex);
    if (!_layout || _layout->SchemaVersion != schemaVersion)
        _layout =
            Layout{schemaVersion, SelectWithoutLimit(GetOperationLogsColumnsAsync(connection))};
    return _layout->Select;
}

QUuid OperationLogRepository::TryParseGuidOrEmpty(const QString& text) {
    return Guid::TryParse(text).value_or(QUuid());
}

DateTime OperationLogRepository::ParseTimestampOrMin(const QString& text) {
    LocalOffsets offsets;
    return ParseTimestampOrMin(text, offsets);
}

DateTime OperationLogRepository::ParseTimestampOrMin(const QString& text, LocalOffsets& offsets) {
    if (text.trimmed().isEmpty())
        return DateTime::MinValue();
    if (const std::optional<DateTime> parsed = DateTime::TryParse(text, offsets))
        return *parsed;
    // Older layouts stored Unix times as numbers.
    const std::optional<int64_t> number = ParseInt64(text);
    if (!number)
        return DateTime::MinValue();
    const int64_t n = *number;
    // The larger unit is tested first. 1700000000000 is taken as milliseconds and 1700000000 as
    // seconds, times 1000, and both give the same moment in November 2023. 300000000000 falls in
    // the seconds range but lies past the year 9999, so it becomes the minimum.
    if (n > MillisecondsThreshold)
        return n > MaxUnixMilliseconds ? DateTime::MinValue() : DateTime::FromUnixMilliseconds(n);
    if (n > SecondsThreshold)
        return n > MaxUnixSeconds ? DateTime::MinValue() : DateTime::FromUnixMilliseconds(n * 1000);
    if (n <= 0)
        return DateTime::MinValue();
    // What is left, from 1 up to and including SecondsThreshold, is taken as a tick count.
    return DateTime(n, DateTime::Kind::Utc);
}

OperationLogList OperationLogRepository::ReadList(int limit) const {
    OperationLogList logs;
    const PooledConnection connection = _context.OpenConnection();
    // Declared after the connection so that it is destroyed first; a statement still open would
    // keep the connection from being idle when it is given back.
    SqliteStatement reader = connection->Prepare(WithLimit(SelectFor(*connection), limit));
    LocalOffsets offsets;
    while (reader.Step()) {
        OperationLog log;
        // The positions follow the order of Fields; a change there has to be made here too.
        log.Id = TryParseGuidOrEmpty(EmptyWhenNull(reader.Text(0)));
        log.Timestamp = ParseTimestampOrMin(EmptyWhenNull(reader.Text(1)), offsets);
        log.Operation = EmptyWhenNull(reader.Text(2));
        log.Target = EmptyWhenNull(reader.Text(3));
        log.Details = EmptyWhenNull(reader.Text(4));
        logs.push_back(std::move(log));
    }
    return logs;
}

OperationLogList OperationLogRepository::GetAllAsync() const {
    return ReadList(MaxEntries);
}

// MaxEntries does not apply here: a count of 5000 can return 5000 entries.
OperationLogList OperationLogRepository::GetRecentAsync(int count) const {
    // SQLite reads a negative LIMIT as "no limit"; a negative count asks for nothing.
    return ReadList(std::max(count, 0));
}

int OperationLogRepository::GetCountAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command =
        connection->Prepare(QStringLiteral("SELECT COUNT(*) FROM OperationLogs"));
    // COUNT(*) gives one row even for an empty table, so the result of the step needs no check.
    command.Step();
    return command.Int32(0);
}

void OperationLogRepository::AddAsync(const OperationLog& log) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command = connection->Prepare(
        QStringLiteral("INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details) "
                       "VALUES ($id, $timestamp, $operation, $target, $details)"));
    // A missing target or detail is stored as empty text, not as NULL.
    command.Bind("$id", Guid::ToText(log.Id))
        .Bind("$timestamp", log.Timestamp.ToRoundTripString())
        .Bind("$operation", log.Operation)
        .Bind("$target", EmptyWhenNull(log.Target))
        .Bind("$details", EmptyWhenNull(log.Details));
    command.Execute();
}

// An id that matches no row is no error. The comparison is on text, so it finds rows whose Id has
// the notation AddAsync writes.
void OperationLogRepository::DeleteAsync(const QUuid& id) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command =
        connection->Prepare(QStringLiteral("DELETE FROM OperationLogs WHERE Id = $id"));
    command.Bind("$id", Guid::ToText(id));
    command.Execute();
}

void OperationLogRepository::DeleteAllAsync() {
    const PooledConnection connection = _context.OpenConnection();
    connection->Prepare(QStringLiteral("DELETE FROM OperationLogs")).Execute();
}
