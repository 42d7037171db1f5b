// Reading accounts costs one PBKDF2 derivation (100,000 iterations) per stored secret. This
// measures one derivation, a first read of 200 accounts (a fresh session: every key derived,
// on all cores) and a repeat read (keys remembered by the session).
#include "data/AccountRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/SecurityService.h"
#include "services/StorageService.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <benchmark/benchmark.h>

namespace {

constexpr int AccountCount = 200;

// 200 accounts, each secret under the empty password with its own salt.
struct AccountDatabase {
    AccountDatabase() {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        accounts = std::make_unique<AccountRepository>(*context);
        settings = std::make_unique<SettingsRepository>(*context);
        logs = std::make_unique<OperationLogRepository>(*context);
        const SecurityService sealer(*settings, *accounts);
        QList<int> indexes;
        for (int i = 0; i < AccountCount; ++i)
            indexes << i;
        const QList<QString> secrets = QtConcurrent::blockingMapped(indexes, [&](int i) {
            return sealer.Encrypt(QStringLiteral("JBSWY3DPEHPK3PX%1").arg(i), QStringLiteral(""));
        });
        for (int i = 0; i < AccountCount; ++i) {
            Account account;
            account.SetName(QStringLiteral("account %1").arg(i));
            account.SetSecret(secrets[i]);
            accounts->AddAsync(account);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<SettingsRepository> settings;
    std::unique_ptr<OperationLogRepository> logs;
};

AccountDatabase& Database() {
    static AccountDatabase database;
    return database;
}

void ReadAll(StorageService& store, benchmark::State& state) {
    const AccountList read = store.GetAllAccountsAsync();
    if (read.size() != size_t(AccountCount) || read.front()->Secret().isEmpty())
        state.SkipWithError("accounts not read");
}

double MillisecondsPerDerivation() {
    const SecurityService security(*Database().settings, *Database().accounts);
    constexpr int Samples = 8;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Samples; ++i)
        benchmark::DoNotOptimize(security.DeriveKey(QStringLiteral(""), security.GenerateSalt()));
    return double(timer.nsecsElapsed()) / 1e6 / Samples;
}

void BM_DeriveKey(benchmark::State& state) {
    const SecurityService security(*Database().settings, *Database().accounts);
    const QByteArray salt = security.GenerateSalt();
    for (auto _ : state)
        benchmark::DoNotOptimize(security.DeriveKey(QStringLiteral(""), salt));
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond);

// Reports the target beside the time: bound_ms = 1.3 x 200 derivations / cores.
void BM_FirstRead200(benchmark::State& state) {
    AccountDatabase& database = Database();
    const double derive = MillisecondsPerDerivation();
    const int cores = QThread::idealThreadCount();
    for (auto _ : state) {
        state.PauseTiming();
        SecurityService security(*database.settings, *database.accounts);
        security.UnlockOnStartupAsync();
        StorageService store(*database.context, *database.accounts, *database.settings,
                             *database.logs, security);
        state.ResumeTiming();
        ReadAll(store, state);
    }
    state.counters["derive_ms"] = derive;
    state.counters["cores"] = cores;
    state.counters["bound_ms"] = 1.3 * AccountCount * derive / cores;
}
BENCHMARK(BM_FirstRead200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RepeatRead200(benchmark::State& state) {
    AccountDatabase& database = Database();
    SecurityService security(*database.settings, *database.accounts);
    security.UnlockOnStartupAsync();
    StorageService store(*database.context, *database.accounts, *database.settings, *database.logs,
                         security);
    ReadAll(store, state);
    for (auto _ : state)
        ReadAll(store, state);
}
BENCHMARK(BM_RepeatRead200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
