// Reading accounts costs one PBKDF2 derivation (100,000 iterations) per stored secret. This
// measures one derivation, a first read of 200 accounts (a fresh session: every key derived,
// on all cores) and a repeat read of 200 and of 1,000 accounts (keys remembered by the session),
// which is the row mapping alone.
#include "data/AccountRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/OperationLogWriter.h"
#include "services/SecurityService.h"
#include "services/StorageService.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int FirstReadCount = 200;

// `count` accounts, each secret under the empty password with its own salt.
struct AccountDatabase {
    explicit AccountDatabase(int count) {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        accounts = std::make_unique<AccountRepository>(*context);
        settings = std::make_unique<SettingsRepository>(*context);
        logs = std::make_unique<OperationLogRepository>(*context);
        logWriter = std::make_unique<OperationLogWriter>(*logs);
        const SecurityService sealer(*settings, *accounts);
        QList<int> indexes;
        for (int i = 0; i < count; ++i)
            indexes << i;
        const QList<QString> secrets = QtConcurrent::blockingMapped(indexes, [&](int i) {
            return sealer.Encrypt(QStringLiteral("JBSWY3DPEHPK3PX%1").arg(i), QStringLiteral(""));
        });
        // One transaction: a commit per row would wait for the disk a thousand times.
        context->RunInTransaction([&] {
            for (int i = 0; i < count; ++i) {
                Account account;
                account.SetName(QStringLiteral("account %1").arg(i));
                account.SetSecret(secrets[i]);
                accounts->AddAsync(account);
            }
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<SettingsRepository> settings;
    std::unique_ptr<OperationLogRepository> logs;
    std::unique_ptr<OperationLogWriter> logWriter;
};

// One database per size, made on first use; each has a data folder of its own.
AccountDatabase& Database(int count) {
    static std::map<int, std::unique_ptr<AccountDatabase>> databases;
    std::unique_ptr<AccountDatabase>& database = databases[count];
    if (!database)
        database = std::make_unique<AccountDatabase>(count);
    return *database;
}

void ReadAll(StorageService& store, int count, benchmark::State& state) {
    const AccountList read = store.GetAllAccountsAsync();
    if (read.size() != size_t(count) || read.front()->Secret().isEmpty())
        state.SkipWithError("accounts not read");
}

double MillisecondsPerDerivation() {
    const SecurityService security(*Database(FirstReadCount).settings,
                                   *Database(FirstReadCount).accounts);
    constexpr int Samples = 8;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Samples; ++i)
        benchmark::DoNotOptimize(security.DeriveKey(QStringLiteral(""), security.GenerateSalt()));
    return double(timer.nsecsElapsed()) / 1e6 / Samples;
}

void BM_DeriveKey(benchmark::State& state) {
    const SecurityService security(*Database(FirstReadCount).settings,
                                   *Database(FirstReadCount).accounts);
    const QByteArray salt = security.GenerateSalt();
    for (auto _ : state)
        benchmark::DoNotOptimize(security.DeriveKey(QStringLiteral(""), salt));
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond);

// Reports the target beside the time: bound_ms = 1.3 x 200 derivations / cores.
void BM_FirstRead200(benchmark::State& state) {
    AccountDatabase& database = Database(FirstReadCount);
    const double derive = MillisecondsPerDerivation();
    const int cores = QThread::idealThreadCount();
    for (auto _ : state) {
        state.PauseTiming();
        SecurityService security(*database.settings, *database.accounts);
        security.UnlockOnStartupAsync();
        StorageService store(*database.context, *database.accounts, *database.settings,
                             *database.logWriter, security);
        state.ResumeTiming();
        ReadAll(store, FirstReadCount, state);
    }
    state.counters["derive_ms"] = derive;
    state.counters["cores"] = cores;
    state.counters["bound_ms"] = 1.3 * FirstReadCount * derive / cores;
}
BENCHMARK(BM_FirstRead200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The argument is the number of accounts.
void BM_RepeatRead(benchmark::State& state) {
    const int count = int(state.range(0));
    AccountDatabase& database = Database(count);
    SecurityService security(*database.settings, *database.accounts);
    security.UnlockOnStartupAsync();
    StorageService store(*database.context, *database.accounts, *database.settings,
                         *database.logWriter, security);
    ReadAll(store, count, state);
    for (auto _ : state)
        ReadAll(store, count, state);
}
BENCHMARK(BM_RepeatRead)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
