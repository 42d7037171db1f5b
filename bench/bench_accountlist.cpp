// The account page at the sizes the targets name: the one-second tick over 1,000 time-based
// cards with their notifications (inside a time step and at a step boundary, beside one
// HMAC-SHA1 on a reused OpenSSL MAC context), the UI thread's share of the frame after a tick
// with 1,000 accounts in an offscreen window, one keystroke in the search box over 1,000 cards,
// a repeat load of 1,000 stored accounts (keys cached) to built cards and whether it grows from
// load to load, and how long the UI thread is held at a time while a first load of 200 stored
// accounts derives their keys.
#include "RegisterUiTypes.h"
#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/AccountService.h"
#include "services/Clipboard.h"
#include "services/OperationLogWriter.h"
#include "services/OtpService.h"
#include "services/SecurityService.h"
#include "services/StorageService.h"
#include "types/CountdownPieControl.h"
#include "utils/Base32.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/accounts/AccountListViewModel.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/shell/UiApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>
#include <benchmark/benchmark.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int CardCount = 1000;
// The first second of a 30-second step.
constexpr int64_t StepStart = 1234567890;

class ManualClock : public ITimeService {
public:
    DateTime UtcNow() const override {
        return {DateTime::UnixEpochTicks + Seconds * DateTime::TicksPerSecond, DateTime::Kind::Utc};
    }
    void InitializeAsync() override {}
    void UpdateTimeOffsetAsync() override {}
    int64_t Seconds = StepStart;
};

// Accounts read from memory: a store whose keys are all cached costs about this much less.
class MemoryAccounts : public IAccountService {
public:
    AccountList Accounts;
    AccountList GetAllAccountsAsync() override { return Accounts; }
    AccountPtr GetAccountByIdAsync(const QUuid&) override { return nullptr; }
    void AddAccountAsync(Account&) override {}
    void UpdateAccountAsync(Account&) override {}
    void DeleteAccountAsync(const QUuid&) override {}
};

QString RandomSecret() {
    QByteArray key(20, '\0');
    for (char& b : key)
        b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return Base32::Encode(key);
}

// A data folder of its own, in place before the database is opened.
struct DataHome {
    DataHome() { qputenv("XDG_DATA_HOME", dir.path().toUtf8()); }
    QTemporaryDir dir;
};

// Serves the event loop, idle, until the future has finished.
void Await(const QFuture<void>& future) {
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

int64_t ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Time-based cards (1,000 unless told) over an empty category table, loaded.
struct Cards {
    explicit Cards(int count = CardCount) {
        database.InitializeAsync();
        for (int i = 0; i < count; ++i) {
            auto account = std::make_shared<Account>();
            account->SetName(QStringLiteral("account %1").arg(i));
            account->SetIssuer(QStringLiteral("Issuer %1").arg(i % 40));
            account->SetSecret(RandomSecret());
            account->SetIsFavorite(i % 50 == 0);
            accounts.Accounts.push_back(account);
        }
        list.StopTimer();
        Await(list.LoadAsync());
    }

    DataHome home;
    DatabaseContext database;
    CategoryRepository categories{database};
    ManualClock clock;
    OtpService otp{clock};
    MemoryAccounts accounts;
    AccountListViewModel list{accounts, otp, categories};
};

// Every card's notify signals reach a receiver, as they reach a view's bindings (no view
// listens to the cards' PropertyChanged).
void Listen(const AccountListViewModel& list, QObject& receiver, int& notifications) {
    for (AccountItemViewModel* card : list.Accounts()) {
        for (auto signal :
             {&AccountItemViewModel::OtpChanged, &AccountItemViewModel::RemainingSecondsChanged,
              &AccountItemViewModel::RemainingLabelChanged,
              &AccountItemViewModel::ProgressAngleChanged})
            QObject::connect(card, signal, &receiver, [&notifications] { ++notifications; });
    }
}

// One HMAC-SHA1 of an 8-byte counter under a 20-byte key on one reused MAC context, keyed
// afresh each time as a code needs: the reference of the step-boundary target.
double NanosecondsPerHmac() {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    EVP_MAC_CTX* context = EVP_MAC_CTX_new(mac);
    char digest[] = OSSL_DIGEST_NAME_SHA1;
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    EVP_MAC_CTX_set_params(context, params);
    unsigned char key[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    unsigned char message[8] = {0, 0, 0, 0, 3, 0x5F, 0x1A, 0x2B};
    unsigned char hash[20];
    size_t length = 0;
    constexpr int Rounds = 200000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Rounds; ++i) {
        EVP_MAC_init(context, key, sizeof key, nullptr);
        EVP_MAC_update(context, message, sizeof message);
        EVP_MAC_final(context, hash, &length, sizeof hash);
        benchmark::DoNotOptimize(hash);
        ++message[7];
    }
    const double ns = double(timer.nsecsElapsed()) / Rounds;
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
    return ns;
}

// Ticks 1,000 cards, setting the clock before each tick, and reports the time of the ticks
// alone per card and, with argument 1 (every card's notify signals reach a receiver, as if
// every card were in view), the notifications per tick. Returns nanoseconds per card.
template <typename SetClock> double Tick(benchmark::State& state, SetClock setClock) {
    Cards cards;
    QObject receiver;
    int notifications = 0;
    if (state.range(0) == 1)
        Listen(cards.list, receiver, notifications);
    int64_t nanoseconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        setClock(cards.clock);
        timer.start();
        cards.list.UpdateOtps();
        nanoseconds += timer.nsecsElapsed();
    }
    const double perCard = double(nanoseconds) / double(state.iterations() * CardCount);
    state.counters["per_card_ns"] = perCard;
    state.counters["notifications"] = double(notifications) / double(state.iterations());
    return perCard;
}

// Ticks inside one time step: every card's countdown changes and announces three values; no
// code is computed.
void BM_TickInsideStep(benchmark::State& state) {
    int64_t second = 0;
    Tick(state, [&](ManualClock& clock) {
        // Seconds 0 to 28 of the step, round and round: never its last second.
        clock.Seconds = StepStart + second;
        second = (second + 1) % 29;
    });
}
BENCHMARK(BM_TickInsideStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ticks a whole step apart: every card computes its code, beside the HMAC reference.
void BM_TickAtStepBoundary(benchmark::State& state) {
    const double hmac = NanosecondsPerHmac();
    const double perCard = Tick(state, [](ManualClock& clock) { clock.Seconds += 30; });
    state.counters["hmac_ns"] = hmac;
    state.counters["per_card_over_hmac"] = perCard / hmac;
}
BENCHMARK(BM_TickAtStepBoundary)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One keystroke in the search box over 1,000 cards. Argument 0: "account 1" to "account 12",
// which narrows 111 shown cards to 11; argument 1: a one-letter search cleared, which brings
// every card back.
void BM_ApplyFilter(benchmark::State& state) {
    Cards cards;
    const QStringList steps =
        state.range(0) == 0 ? QStringList{QStringLiteral("account 1"), QStringLiteral("account 12")}
                            : QStringList{QStringLiteral("7"), QString()};
    int step = 0;
    for (auto _ : state) {
        cards.list.SetSearchQuery(steps[step]);
        step = 1 - step;
    }
}
BENCHMARK(BM_ApplyFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Accounts stored as the program stores them, each secret sealed under the empty password.
struct Store {
    explicit Store(int count) {
        database.InitializeAsync();
        const SecurityService sealer(settings, accountRows);
        QList<int> indexes;
        for (int i = 0; i < count; ++i)
            indexes << i;
        const QList<QString> sealed = QtConcurrent::blockingMapped(
            indexes, [&](int) { return sealer.Encrypt(RandomSecret(), QStringLiteral("")); });
        for (int i = 0; i < count; ++i) {
            Account account;
            account.SetName(QStringLiteral("account %1").arg(i));
            account.SetSecret(sealed[i]);
            accountRows.AddAsync(account);
        }
    }

    DataHome home;
    DatabaseContext database;
    AccountRepository accountRows{database};
    CategoryRepository categories{database};
    SettingsRepository settings{database};
    OperationLogRepository logs{database};
    OperationLogWriter logWriter{logs};
};

// A fresh session over the store: no key derived yet.
struct Session {
    explicit Session(Store& opened) : store(opened) {
        security.UnlockOnStartupAsync();
        list.StopTimer();
    }

    Store& store;
    SecurityService security{store.settings, store.accountRows};
    StorageService storage{store.database, store.accountRows, store.settings, store.logWriter,
                           security};
    AccountService accounts{storage};
    ManualClock clock;
    OtpService otp{clock};
    AccountListViewModel list{accounts, otp, store.categories};
};

double MeanOf(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last) {
    return std::accumulate(first, last, 0.0) / double(std::distance(first, last));
}

// Beside the time per load, the mean of the first and of the last quarter of the loads: loads
// that pile up connections or memory make the last quarter slower.
void BM_RepeatLoad1000(benchmark::State& state) {
    Store store(CardCount);
    Session session{store};
    // The first load derives every key; the ones measured find them cached.
    Await(session.list.LoadAsync());
    std::vector<double> milliseconds;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        Await(session.list.LoadAsync());
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (session.list.Accounts().size() != CardCount)
            state.SkipWithError("accounts not loaded");
    }
    const auto quarter = std::max<std::ptrdiff_t>(std::ptrdiff_t(milliseconds.size()) / 4, 1);
    state.counters["first_quarter_ms"] =
        MeanOf(milliseconds.cbegin(), milliseconds.cbegin() + quarter);
    state.counters["last_quarter_ms"] = MeanOf(milliseconds.cend() - quarter, milliseconds.cend());
}
BENCHMARK(BM_RepeatLoad1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// How long the UI thread went without serving its event loop during a first load of 200
// accounts, seen by a timer that fires every millisecond: the longest gap between two timer
// calls, and the most CPU time the UI thread itself spent between two (what the program held
// it for; the rest of a gap is the machine's scheduling). The iteration time is the whole load.
void BM_FirstLoad200(benchmark::State& state) {
    Store store(200);
    double longestGap = 0;
    double longestBusy = 0;
    for (auto _ : state) {
        Session session{store};
        QElapsedTimer sinceCall;
        int64_t cpuAtCall = 0;
        const auto measure = [&] {
            longestGap = std::max(longestGap, double(sinceCall.nsecsElapsed()) / 1e6);
            const int64_t cpu = ThreadCpuNanoseconds();
            longestBusy = std::max(longestBusy, double(cpu - cpuAtCall) / 1e6);
            cpuAtCall = cpu;
            sinceCall.start();
        };
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, measure);
        QElapsedTimer load;
        load.start();
        sinceCall.start();
        cpuAtCall = ThreadCpuNanoseconds();
        ticker.start();
        const QFuture<void> done = session.list.LoadAsync();
        Await(done);
        // The cards are built on the UI thread after the read; that step counts too.
        measure();
        state.SetIterationTime(double(load.nsecsElapsed()) / 1e9);
        if (session.list.Accounts().size() != 200)
            state.SkipWithError("accounts not loaded");
    }
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["longest_ui_busy_ms"] = longestBusy;
}
BENCHMARK(BM_FirstLoad200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Opens nothing: the page's dialogs play no part here.
class NoDialogs : public IDialogHost {
public:
    bool ShowDialog(const QString&, QObject* model, std::function<void(const QVariant&)>) override {
        delete model;
        return false;
    }
    void ShowMessage(const QString&, const QString&, std::function<void()>) override {}
    void ShowConfirm(const QString&, const QString&, std::function<void(bool)>) override {}
    void PickOpenFiles(const QString&, const QList<FileTypeFilter>&, bool,
                       std::function<void(const QStringList&)>) override {}
    void PickSaveFile(const QString&, const QString&, const FileTypeFilter&,
                      std::function<void(const QString&)>) override {}
    void PickFolder(const QString&, std::function<void(const QString&)>) override {}
};

int CountCards(QQuickItem* item) {
    int count = item->objectName() == u"AccountCard" ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += CountCards(child);
    return count;
}

// The page with 1,000 accounts (or, beside it, 3) in a window of the main window's size. Each
// iteration is one tick into the next second and the frame that shows it; the time is the UI
// thread's CPU time from the tick to the frame swapped, so waiting for the frame does not count.
void BM_FrameAfterTick(benchmark::State& state) {
    UiApplication ui;
    Cards cards(int(state.range(0)));
    NoDialogs dialogs;
    SystemClipboard clipboard;
    AccountPageActions actions(cards.list, dialogs, clipboard, nullptr, nullptr, {});
    QQmlEngine engine;
    RegisterUiTypes(engine);
    engine.rootContext()->setContextProperty("listVm", &cards.list);
    engine.rootContext()->setContextProperty("pageActions", &actions);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tolvane\nWindow { width: 1100; height: 700; "
                      "AccountListPage { anchors.fill: parent; anchors.margins: 32; vm: listVm; "
                      "actions: pageActions } }",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QEventLoop frame;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
    // A tick that changed nothing on screen would wait for ever.
    QTimer noFrame;
    noFrame.setInterval(2000);
    QObject::connect(&noFrame, &QTimer::timeout, &frame, [&] {
        state.SkipWithError("no frame after a tick");
        frame.quit();
    });
    window->show();
    frame.exec();
    int64_t second = 0;
    for (auto _ : state) {
        cards.clock.Seconds = StepStart + second;
        second = (second + 1) % 30;
        const int64_t start = ThreadCpuNanoseconds();
        cards.list.UpdateOtps();
        noFrame.start();
        frame.exec();
        noFrame.stop();
        state.SetIterationTime(double(ThreadCpuNanoseconds() - start) / 1e9);
    }
    state.counters["cards_made"] = CountCards(window->contentItem());
}
BENCHMARK(BM_FrameAfterTick)->Arg(1000)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One drawing of a card's 36 by 36 ring at a new angle.
void BM_PaintCountdownPie(benchmark::State& state) {
    QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
    int second = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PaintCountdownPie(painter, QSizeF(36, 36), second * 12.0, QColor(0, 100, 250),
                          QColor(20, 30, 40, 30));
        second = (second + 1) % 31;
    }
}
BENCHMARK(BM_PaintCountdownPie)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawn on the UI thread, so the frame's cost shows in that thread's time.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
