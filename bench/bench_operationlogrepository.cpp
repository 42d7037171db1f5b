// The log page, the backup export and the command line read up to 1,000 entries, the
// dashboard the newest five; every read first asks SQLite for the table's columns. This
// measures both reads on a table of 1,500 entries.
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

} // namespace

BENCHMARK_MAIN();
