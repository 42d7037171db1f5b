// Opening the service-provider page: the 27 built-in providers and their usage counts over 200
// accounts, read as the page reads them (issuers only, no secret opened), beside reading the same
// accounts with every secret opened through the account service, which a usage count does not
// need. The first load builds every card; a later one refreshes them.
#include "data/AccountRepository.h"
#include "data/BuiltInServiceProviders.h"
#include "data/OperationLogRepository.h"
#include "data/ServiceProviderRepository.h"
#include "data/SettingsRepository.h"
#include "services/AccountService.h"
#include "services/IMessageService.h"
#include "services/OperationLogWriter.h"
#include "services/SecurityService.h"
#include "services/ServiceProviderService.h"
#include "services/StorageService.h"
#include "viewmodels/providers/ServiceProviderListViewModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fills one temporary database with accounts and lets four benchmarks share it, so the setup runs
// once and outside the timed loops. Two of them load the page's view model, new or already filled;
// the other two call the account repository and the account service directly on the same rows.
// Nothing in the loops changes the accounts, so the timings can be set side by side.
constexpr int AccountCount = 200;

// Each member is built from ones declared above it. Destruction runs the other way, so the
// services go before the repositories and the context, and the temporary folder goes last; keep
// the order when adding a member.
struct Page {
    Page() {
        // Set before the context is made, so that the data folder is already the temporary one.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        settings = std::make_unique<SettingsRepository>(*context);
        accounts = std::make_unique<AccountRepository>(*context);
        providers = std::make_unique<ServiceProviderRepository>(*context);
        providers->InitializeBuiltInProvidersAsync();
        logs = std::make_unique<OperationLogRepository>(*context);
        logWriter = std::make_unique<OperationLogWriter>(*logs);
        providerService = std::make_unique<ServiceProviderService>(*providers, *logWriter);
        security = std::make_unique<SecurityService>(*settings, *accounts);
        // Comes before EncryptWithSession below, which works on the session of this same object.
        security->UnlockOnStartupAsync();
        store =
            std::make_unique<StorageService>(*context, *accounts, *settings, *logWriter, *security);
        service = std::make_unique<AccountService>(*store);
        // Encrypted once and stored in every account; a read that opens secrets still has 200
        // stored values to go through.
        const QString secret = security->EncryptWithSession(QStringLiteral("JBFHX9CSUMMI2IFV"));
        const auto& builtIns = BuiltInServiceProviders::All();
        // One transaction around all the inserts; SQLite otherwise commits each statement by
        // itself.
        context->RunInTransaction([&] {
            for (int i = 0; i < AccountCount; ++i) {
                Account account;
                account.SetName(QStringLiteral("user%1@example.com").arg(i));
                // Deals the accounts out in turn: with 27 providers, account 27 is back at the
                // first one, and the first 11 end with 8 accounts, the other 16 with 7.
                account.SetIssuer(builtIns[static_cast<std::size_t>(i) % builtIns.size()].Name);
                account.SetSecret(secret);
                accounts->AddAsync(account);
            }
        });
    }

    std::unique_ptr<ServiceProviderListViewModel> MakeViewModel() {
        return std::make_unique<ServiceProviderListViewModel>(*providerService, *accounts,
                                                              *security, messages);
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
    std::unique_ptr<SettingsRepository> settings;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<ServiceProviderRepository> providers;
    std::unique_ptr<OperationLogRepository> logs;
    std::unique_ptr<OperationLogWriter> logWriter;
    std::unique_ptr<ServiceProviderService> providerService;
    std::unique_ptr<SecurityService> security;
    std::unique_ptr<StorageService> store;
    std::unique_ptr<AccountService> service;
    MessageService messages;
};

// Built at the first call, which comes after main has made the application object.
Page& SharedPage() {
    static Page page;
    return page;
}

void BM_FirstLoad(benchmark::State& state) {
    Page& page = SharedPage();
    for (auto _ : state) {
        auto vm = page.MakeViewModel();
        // No event loop runs afterwards, so the time covers just what the call does before it
        // returns.
        vm->LoadAsync();
        benchmark::DoNotOptimize(vm->Providers().size());
        state.PauseTiming();
        vm.reset();
        // Objects released with deleteLater wait for an event loop, and none runs here; without
        // this call they would pile up over the iterations. The clock is stopped meanwhile.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

void BM_Reload(benchmark::State& state) {
    Page& page = SharedPage();
    auto vm = page.MakeViewModel();
    // The untimed first load builds the cards, which leaves only refreshes for the loop.
    vm->LoadAsync();
    for (auto _ : state) {
        vm->LoadAsync();
        benchmark::DoNotOptimize(vm->Providers().size());
    }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

void BM_IssuersWithoutSecrets(benchmark::State& state) {
    Page& page = SharedPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.accounts->GetAllWithoutSecretsAsync());
}
BENCHMARK(BM_IssuersWithoutSecrets)->Unit(benchmark::kMillisecond);

// The difference from the benchmark above includes the service layer as well as the opening of the
// secrets.
void BM_AccountsWithSecretsOpened(benchmark::State& state) {
    Page& page = SharedPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.service->GetAllAccountsAsync());
}
BENCHMARK(BM_AccountsWithSecretsOpened)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
