#pragma once

#include "data/Sqlite.h"
#include "models/DateTime.h"

#include <QUuid>

// Strict readers for the columns of a result row: a value that cannot be mapped fails the
// whole read with an error naming the column, instead of turning into a default.
namespace RowValues {

// The column's text; NULL is an error.
QString RequiredText(const SqliteStatement& row, int column, const char* name);

// A GUID in any of its usual notations; NULL or anything else is an error.
QUuid RequiredGuid(const SqliteStatement& row, int column, const char* name);

// An ISO 8601 time; NULL or an unreadable text is an error. A zoned time comes back as local
// time, with offsets that the rows of one read share.
DateTime RequiredDateTime(const SqliteStatement& row, int column, const char* name,
                          LocalOffsets& offsets);

} // namespace RowValues
