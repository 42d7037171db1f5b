#pragma once

#include "data/DatabaseContext.h"

#include <QStringList>

// Direct access to the test database, beside the code under test: for planting rows the
// program would never write and for looking at what it stored.
namespace RawSql {

void Execute(const DatabaseContext& context, const QString& script);

// The first column of every row, as text (NULL as a null text; use quote() in the query
// where NULL and the empty text must be told apart).
QStringList Column(const DatabaseContext& context, const QString& query);

// The first column of the first row.
QString Value(const DatabaseContext& context, const QString& query);

} // namespace RawSql
