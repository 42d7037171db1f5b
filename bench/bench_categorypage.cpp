// The category page with 200 categories over 2,000 accounts (10 each): opening it (the first
// load builds every card, a later one refreshes them), one keystroke of the search, and one
// step of a drag (a pointer move with its target and auto-scroll check). Beside them, the two
// ways of reading the accounts: without secrets, as the page does, and with every secret
// opened under keys already derived, as the account store does.
#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/AccountService.h"
#include "services/CategoryService.h"
#include "services/IMessageService.h"
#include "services/OperationLogWriter.h"
#include "services/SecurityService.h"
#include "services/StorageService.h"
#include "viewmodels/categories/CategoryListViewModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int CategoryCount = 200;
constexpr int AccountsPerCategory = 10;

// Stands in for the account page: a request to reload its list does nothing, so what the
// benchmarks time is the category page's own work.
class NoAccountPage : public ICategoryPageHost {
public:
    void ReloadAccountList() override {}
};

// The services are pointers because the constructor body has to set the data folder before the
// first of them is built. They are then created in order of need, each from objects already
// standing.
struct Page {
    Page() {
        // Set before the context is created, so that the database is opened in the temporary
        // folder and not in the user's own.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        settings = std::make_unique<SettingsRepository>(*context);
        accounts = std::make_unique<AccountRepository>(*context);
        categories = std::make_unique<CategoryRepository>(*context);
        logs = std::make_unique<OperationLogRepository>(*context);
        logWriter = std::make_unique<OperationLogWriter>(*logs);
        security = std::make_unique<SecurityService>(*settings, *accounts);
        security->UnlockOnStartupAsync();
        store =
            std::make_unique<StorageService>(*context, *accounts, *settings, *logWriter, *security);
        service = std::make_unique<AccountService>(*store);
        categoryService = std::make_unique<CategoryService>(*categories, *accounts, *service,
                                                            *security, *logWriter);
        // One sealed secret for every account: its key is derived once, then cached.
        const QString secret = security->EncryptWithSession(QStringLiteral("JBFHX9CSUMMI2IFV"));
        // One transaction takes in all 2,200 rows, which spares a commit for each of them.
        context->RunInTransaction([&] {
            for (int c = 0; c < CategoryCount; ++c) {
                Category category;
                category.SetName(QStringLiteral("Category %1").arg(c));
                // Categories 0, 3, 6 and so on to 198 get the longer text, 67 of the 200.
                category.SetDescription(c % 3 == 0 ? QStringLiteral("Shared with the team")
                                                   : QStringLiteral(""));
                category.SetSortOrder(c);
                categories->AddAsync(category);
                for (int a = 0; a < AccountsPerCategory; ++a) {
                    Account account;
                    // A step of 100 per category keeps the numbers distinct: category 0 has user0
                    // to user9, category 1 has user100 to user109, category 199 has user19900 to
                    // user19909.
                    account.SetName(QStringLiteral("user%1@example.com").arg(c * 100 + a));
                    // Even values of a give five GitHub accounts in each category, so a search for
                    // that issuer finds a match under every card. The odd ones give Provider 1, 3,
                    // 5, 7 and 9.
                    account.SetIssuer(a % 2 == 0 ? QStringLiteral("GitHub")
                                                 : QStringLiteral("Provider %1").arg(a));
                    account.SetSecret(secret);
                    // An account is tied to its category by name, so this text must equal the name
                    // set above.
                    account.SetGroup(category.Name());
                    accounts->AddAsync(account);
                }
            }
        });
    }

    // The caller owns the result, which works on this Page's services and host and so has to go
    // before the Page does.
    std::unique_ptr<CategoryListViewModel> MakeViewModel() {
        return std::make_unique<CategoryListViewModel>(*categoryService, host, *settings, messages);
    }

    // Declared first and therefore destroyed last: the folder is removed after the database
    // context and everything built on it are gone.
    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
    std::unique_ptr<SettingsRepository> settings;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CategoryRepository> categories;
    std::unique_ptr<OperationLogRepository> logs;
    std::unique_ptr<OperationLogWriter> logWriter;
    std::unique_ptr<SecurityService> security;
    std::unique_ptr<StorageService> store;
    std::unique_ptr<AccountService> service;
    std::unique_ptr<CategoryService> categoryService;
    NoAccountPage host;
    MessageService messages;
};

// Built on the first call and kept until the program ends. The benchmarks call it ahead of their
// loops, so filling the database is not in their times, and they all work on the same stored rows.
Page& SharedPage() {
    static Page page;
    return page;
}

void BM_FirstLoad(benchmark::State& state) {
    Page& page = SharedPage();
    for (auto _ : state) {
        auto vm = page.MakeViewModel();
        vm->LoadAsync();
        benchmark::DoNotOptimize(vm->Categories().size());
        // Teardown stays out of the time. No event loop runs during a benchmark, so the deletions
        // have to be sent by hand here, or the cards of each iteration would pile up.
        state.PauseTiming();
        vm.reset();
        // The cards go with deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

void BM_Reload(benchmark::State& state) {
    Page& page = SharedPage();
    auto vm = page.MakeViewModel();
    // This load builds the cards outside the timed loop, which leaves refreshes to be measured.
    vm->LoadAsync();
    for (auto _ : state) {
        vm->LoadAsync();
        benchmark::DoNotOptimize(vm->Categories().size());
    }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

// Typing "github" and deleting it again, one letter at a time: every card stays for "github",
// a few remain for "user1999".
void BM_FilterKeystroke(benchmark::State& state) {
    Page& page = SharedPage();
    auto vm = page.MakeViewModel();
    vm->LoadAsync();
    const QStringList keystrokes = {"g",        "gi",      "git",    "gith",  "githu",  "github",
                                    "u",        "us",      "user",   "user1", "user19", "user199",
                                    "user1999", "user199", "user19", "user1", "user",   ""};
    qsizetype next = 0;
    // One iteration is one entry of the list, and next wraps from 17 back to 0. The reported time
    // is thus a mean over searches of different cost.
    for (auto _ : state) {
        vm->SetSearchText(keystrokes[next]);
        next = (next + 1) % keystrokes.size();
        benchmark::DoNotOptimize(vm->Categories().size());
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

// A list of 600 pixels showing 11 of the cards (50 pixels and a gap of 8 each), the pointer
// moving down across it and into the bottom zone.
void DragSteps(benchmark::State& state, bool asQml) {
    Page& page = SharedPage();
    auto vm = page.MakeViewModel();
    vm->LoadAsync();
    const QList<CategoryItemViewModel*> items = vm->AllCategories();
    // The same 11 slots are prepared in two forms, typed and as the variant maps QML would pass.
    // Both are ready before the loop, so the two benchmarks differ by what Move spends on reading
    // its argument.
    CategoryDragController::CardSlots cards;
    QVariantList qmlCards;
    for (int i = 0; i < 11; ++i) {
        // Card 2 spans 116 to 166, and card 10 spans 580 to 630, partly below the list's end at
        // 600.
        const QRectF rect(0, i * 58, 800, 50);
        cards.push_back({items[i], rect});
        qmlCards.append(
            QVariantMap{{"item", QVariant::fromValue<QObject*>(items[i])}, {"rect", rect}});
    }
    CategoryDragController& drag = *vm->DragDrop();
    const QRectF list(0, 0, 800, 600);
    // The press must agree with the slots above: y = 130 lies 14 pixels into card 2, whose
    // rectangle is passed along with it.
    drag.Press(items[2], {20, 130}, QRectF(0, 116, 800, 50), list);
    int step = 0;
    for (auto _ : state) {
        // y runs from 140 to 599 in steps of one, which stays inside the 600-pixel list, and then
        // jumps back to 140.
        const QPointF point(40, 140 + (step++ % 460));
        if (asQml)
            drag.Move(point, true, qmlCards, 100, 5000);
        else
            drag.Move(point, true, cards, 100, 5000);
        benchmark::DoNotOptimize(drag.Target());
    }
    // The drag ends without a drop, as the stored categories are shared with the other benchmarks.
    drag.Cancel();
}

void BM_DragStep(benchmark::State& state) {
    DragSteps(state, false);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_DragStepFromQml(benchmark::State& state) {
    DragSteps(state, true);
}
BENCHMARK(BM_DragStepFromQml)->Unit(benchmark::kMicrosecond);

// Asks the repository directly, past the account store that opens the secrets.
void BM_ReadAccountsWithoutSecrets(benchmark::State& state) {
    Page& page = SharedPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.accounts->GetAllWithoutSecretsAsync());
}
BENCHMARK(BM_ReadAccountsWithoutSecrets)->Unit(benchmark::kMillisecond);

void BM_ReadAccountsOpeningSecretsWithCachedKeys(benchmark::State& state) {
    Page& page = SharedPage();
    // An untimed read first, so that the key shared by the accounts is already derived when the
    // loop starts.
    page.store->GetAllAccountsAsync();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.store->GetAllAccountsAsync());
}
BENCHMARK(BM_ReadAccountsOpeningSecretsWithCachedKeys)->Unit(benchmark::kMillisecond);

} // namespace

// A main of its own, because the Qt application object has to exist before the benchmarks run and
// outlive them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
