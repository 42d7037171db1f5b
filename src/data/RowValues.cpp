/*
 * Reads required columns of a result row; the GUID and time readers get their text from
 * RequiredText first, so NULL is refused in one place.
 */
#include "data/RowValues.h"

#include "models/Guid.h"

#include <sqlite3.h>

namespace RowValues {

namespace {
// Never returns, which is what lets the callers use the optional right after their check.
[[noreturn]] void Fail(const char* name, const QString& problem) {
    // The mismatch code marks this as a value of the wrong kind, under the same error type as
    // failing statements.
    throw SqliteError(QStringLiteral("Column %1 %2").arg(QLatin1String(name), problem),
                      SQLITE_MISMATCH);
}
} // namespace

QString RequiredText(const SqliteStatement& row, int column, const char* name) {
    const QString text = row.Text(column);
    // Empty text is not NULL and passes.
    if (text.isNull())
        Fail(name, QStringLiteral("is NULL"));
    return text;
}

QUuid RequiredGuid(const SqliteStatement& row, int column, const char* name) {
    const QString text = RequiredText(row, column, name);
    const std::optional<QUuid> id = Guid::TryParse(text);
    if (!id)
        Fail(name, QStringLiteral("holds '%1', which is not a GUID").arg(text));
    return *id;
}

DateTime RequiredDateTime(const SqliteStatement& row, int column, const char* name,
                          LocalOffsets& offsets) {
    const QString text = RequiredText(row, column, name);
    const std::optional<DateTime> time = DateTime::TryParse(text, offsets);
    if (!time)
        Fail(name, QStringLiteral("holds '%1', which is not a date and time").arg(text));
    return *time;
}

} // namespace RowValues
