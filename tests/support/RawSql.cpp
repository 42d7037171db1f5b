/*
 * Runs a test's own SQL, with each call asking the context for a connection that lasts only until
 * it returns.
 */
#include "support/RawSql.h"

namespace RawSql {

void Execute(const DatabaseContext& context, const QString& script) {
    SqliteConnection connection = context.CreateConnection();
    connection.Execute(script);
}

QStringList Column(const DatabaseContext& context, const QString& query) {
    SqliteConnection connection = context.CreateConnection();
    SqliteStatement statement = connection.Prepare(query);
    QStringList values;
    while (statement.Step())
        values.append(statement.Text(0));
    return values;
}

QString Value(const DatabaseContext& context, const QString& query) {
    const QStringList values = Column(context, query);
    // No rows gives a null text, just as a NULL in the first row does.
    return values.isEmpty() ? QString() : values.first();
}

} // namespace RawSql
