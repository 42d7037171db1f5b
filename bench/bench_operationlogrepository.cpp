// The log page, the backup export and the command line read up to 1,000 entries, the
// dashboard the newest five. This measures both reads on a table of 1,500 entries, and beside
// the short one its references: opening a connection (SQLite reads the schema on its first
// statement), which a read saves by reusing a connection an earlier operation finished with,
// and SQLite's own scan and sort of the table on an open connection, to which the read adds
// the mapping of the rows.
#include "data/OperationLogRepository.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct LogDatabase {
    LogDatabase() {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        SqliteConnection connection = context->CreateConnection();
        connection.Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1499) "
            "INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details) "
            "SELECT lower(printf('%08x-0000-4000-8000-000000000000', i)), "
            "strftime('%Y-%m-%dT%H:%M:%S.0000000Z', 1700000000 + i, 'unixepoch'), "
            "'op.add_account', 'GitHub:alice', 'issuer=GitHub; type=TOTP' FROM n"));
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
};

void BM_GetAll(benchmark::State& state) {
    const LogDatabase database;
    const OperationLogRepository repository(*database.context);
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.GetAllAsync());
}
BENCHMARK(BM_GetAll)->Unit(benchmark::kMillisecond);

void BM_GetRecentFive(benchmark::State& state) {
    const LogDatabase database;
    const OperationLogRepository repository(*database.context);
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.GetRecentAsync(5));
}
BENCHMARK(BM_GetRecentFive)->Unit(benchmark::kMicrosecond);

// A new connection and its first statement, which loads the schema.
void BM_OpenConnection(benchmark::State& state) {
    const LogDatabase database;
    for (auto _ : state) {
        SqliteConnection connection = database.context->CreateConnection();
        connection.Prepare(QStringLiteral("SELECT 1")).Step();
    }
}
BENCHMARK(BM_OpenConnection)->Unit(benchmark::kMicrosecond);

// The newest five by SQLite alone on an open connection: the table has no index on the
// time, so this scans and sorts every row.
void BM_SqliteNewestFive(benchmark::State& state) {
    const LogDatabase database;
    SqliteConnection connection = database.context->CreateConnection();
    connection.Open();
    for (auto _ : state) {
        SqliteStatement reader = connection.Prepare(
            QStringLiteral("SELECT Id, Timestamp, Operation, Target, Details FROM OperationLogs "
                           "ORDER BY Timestamp DESC LIMIT 5"));
        while (reader.Step())
            benchmark::DoNotOptimize(reader.Text(1));
    }
}
BENCHMARK(BM_SqliteNewestFive)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
