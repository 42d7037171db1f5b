// Exporting and restoring a backup of 1,000 accounts. An export derives one key (200,000
// iterations) for the payload; a restore derives that key again and opens every secret to check it
// (one 100,000-iteration derivation each, on all cores), or seals it when it comes in the old plain
// form. Restores run in a fresh session, so that no key is remembered from before; their CPU
// column is the time of all threads, so CPU / Time tells how many cores the work kept busy.
#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/BackupService.h"
#include "services/SecurityService.h"
#include "utils/Base32.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <benchmark/benchmark.h>

namespace {

constexpr int AccountCount = 1000;
const QString Password = QStringLiteral("backup password");

// A Base32 secret of its own for every account: a restore refuses any other.
QString SecretOf(int i) {
    return Base32::Encode(QStringLiteral("secret %1").arg(i).toUtf8());
}

// 1,000 accounts, each secret under the empty password with its own salt, 20 categories and a
// few settings.
struct BackupDatabase {
    BackupDatabase() {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        accounts = std::make_unique<AccountRepository>(*context);
        categories = std::make_unique<CategoryRepository>(*context);
        settings = std::make_unique<SettingsRepository>(*context);
        logs = std::make_unique<OperationLogRepository>(*context);
        settings->PreloadAsync();
        const SecurityService sealer(*settings, *accounts);
        QList<int> indexes;
        for (int i = 0; i < AccountCount; ++i)
            indexes << i;
        const QList<QString> secrets = QtConcurrent::blockingMapped(
            indexes, [&](int i) { return sealer.Encrypt(SecretOf(i), QStringLiteral("")); });
        context->RunInTransaction([&] {
            for (int i = 0; i < AccountCount; ++i) {
                Account account;
                account.SetName(QStringLiteral("account %1").arg(i));
                account.SetIssuer(QStringLiteral("Issuer %1").arg(i % 37));
                account.SetSecret(secrets[i]);
                account.SetGroup(QStringLiteral("Category %1").arg(i % 20));
                accounts->AddAsync(account);
            }
            for (int i = 0; i < 20; ++i) {
                Category category;
                category.SetName(QStringLiteral("Category %1").arg(i));
                categories->AddAsync(category);
            }
            settings->SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
            settings->SetValueAsync(QStringLiteral("Language"), QStringLiteral("en-US"));
        });
    }

    // A session as after start-up, with no key derived yet.
    std::unique_ptr<SecurityService> NewSession() const {
        auto security = std::make_unique<SecurityService>(*settings, *accounts);
        security->UnlockOnStartupAsync();
        return security;
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CategoryRepository> categories;
    std::unique_ptr<SettingsRepository> settings;
    std::unique_ptr<OperationLogRepository> logs;
};

BackupDatabase& Database() {
    static BackupDatabase database;
    return database;
}

double MillisecondsPerDerivation(int iterations) {
    const SecurityService security(*Database().settings, *Database().accounts);
    constexpr int Samples = 8;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Samples; ++i)
        benchmark::DoNotOptimize(
            security.DeriveKey(QStringLiteral(""), security.GenerateSalt(), iterations));
    return double(timer.nsecsElapsed()) / 1e6 / Samples;
}

// What the figures are measured against: bound_ms = 1.3 x (1,000 derivations of 100,000
// iterations / cores) + two of 200,000.
void ReportBound(benchmark::State& state) {
    const double derive100 = MillisecondsPerDerivation(ISecurityService::DefaultIterations);
    const double derive200 = MillisecondsPerDerivation(BackupService::BackupKeyIterations);
    const int cores = QThread::idealThreadCount();
    state.counters["derive100k_ms"] = derive100;
    state.counters["derive200k_ms"] = derive200;
    state.counters["cores"] = cores;
    state.counters["bound_ms"] = 1.3 * AccountCount * derive100 / cores + 2 * derive200;
}

void BM_Export1000(benchmark::State& state) {
    BackupDatabase& database = Database();
    const auto security = database.NewSession();
    BackupService backup(*database.accounts, *database.categories, *database.settings,
                         *database.logs, *security);
    for (auto _ : state) {
        const BackupFile file = backup.ExportAsync(Password, true, true);
        if (file.Metadata->AccountCount != AccountCount)
            state.SkipWithError("accounts not exported");
    }
    state.counters["derive200k_ms"] = MillisecondsPerDerivation(BackupService::BackupKeyIterations);
}
BENCHMARK(BM_Export1000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Restores `file` over the same store in overwrite mode, in a fresh session each time.
void Restore(benchmark::State& state, const BackupFile& file) {
    BackupDatabase& database = Database();
    for (auto _ : state) {
        state.PauseTiming();
        const auto security = database.NewSession();
        BackupService backup(*database.accounts, *database.categories, *database.settings,
                             *database.logs, *security);
        state.ResumeTiming();
        const ImportResult result =
            backup.ImportAsync(file, Password, ImportMode::Overwrite, ConflictStrategy::Skip);
        if (!result.Success || result.AccountsImported != AccountCount) {
            state.SkipWithError(qPrintable(result.ErrorMessage));
            break;
        }
    }
    ReportBound(state);
}

void BM_Restore1000(benchmark::State& state) {
    BackupDatabase& database = Database();
    const auto security = database.NewSession();
    BackupService backup(*database.accounts, *database.categories, *database.settings,
                         *database.logs, *security);
    Restore(state, backup.ExportAsync(Password, true, true));
}
BENCHMARK(BM_Restore1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// An old backup whose secrets are plain: each is sealed under the session on the way in.
void BM_RestorePlain1000(benchmark::State& state) {
    BackupDatabase& database = Database();
    const auto security = database.NewSession();
    BackupService backup(*database.accounts, *database.categories, *database.settings,
                         *database.logs, *security);
    BackupData data = backup.CollectBackupData(true, false);
    for (int i = 0; i < AccountCount; ++i)
        (*data.Accounts)[size_t(i)].Secret = SecretOf(i);
    Restore(state, backup.SealBackupData(data, Password));
}
BENCHMARK(BM_RestorePlain1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same accounts with 40,000 setting keys: 4,000 spellings of a key the program uses and
// 36,000 keys it does not. Compared with BM_Restore1000; bench_backup
// --benchmark_filter=Settings run alone under /usr/bin/time -v gives its peak memory.
void BM_Restore1000With40000Settings(benchmark::State& state) {
    BackupDatabase& database = Database();
    const auto security = database.NewSession();
    BackupService backup(*database.accounts, *database.categories, *database.settings,
                         *database.logs, *security);
    BackupData data = backup.CollectBackupData(true, false);
    const QString known = QStringLiteral("Security.ClipboardClearDelaySeconds");
    for (int i = 0; i < 4000; ++i) {
        // The bits of i pick which letters are upper case: every spelling differs.
        QString spelling = known.toLower();
        int bit = 0;
        for (QChar& c : spelling) {
            if (c.isLetter() && ((i >> bit++) & 1) != 0)
                c = c.toUpper();
        }
        data.Settings->Set(spelling, QString::number(i % 60 + 1));
    }
    for (int i = 0; i < 36000; ++i)
        data.Settings->Set(QStringLiteral("Plugin.Setting.%1").arg(i), QStringLiteral("value"));
    state.counters["settings"] = double(data.Settings->Count());
    Restore(state, backup.SealBackupData(data, Password));
}
BENCHMARK(BM_Restore1000With40000Settings)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
