// The operation-log page with 1,000 entries shown at once ("all"), in an offscreen window with
// software rendering, each step timed until its frame is on screen:
// - load and first show: the page is made (as selecting it in the sidebar does), the entries are
//   read and their rows built, and the first frame is drawn; targets under 150 ms;
// - a re-sort by a column header; target under 20 ms;
// - switching between the stored and the translated texts in place; target under 20 ms.
// The same steps without the view show where the time goes.
#include "RegisterUiTypes.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "viewmodels/logs/OperationLogSortModel.h"
#include "viewmodels/logs/OperationLogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int EntryCount = 1000;

// A store of 1,000 entries of the kinds the program writes, so every translation rule runs.
struct LogStore {
    LogStore() {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        SqliteConnection connection = context->CreateConnection();
        connection.Execute(QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details)
            SELECT lower(printf('%08x-0000-4000-8000-000000000000', i)),
                   strftime('%Y-%m-%dT%H:%M:%S.0000000Z', 1700000000 - i * 60, 'unixepoch'),
                   CASE i % 6 WHEN 0 THEN 'op.add_account' WHEN 1 THEN 'op.update_settings'
                              WHEN 2 THEN 'op.export_backup' WHEN 3 THEN 'op.import_backup'
                              WHEN 4 THEN 'op.update_category' ELSE 'op.add_service_provider'
                   END,
                   CASE i % 6 WHEN 0 THEN 'GitHub / user' || i || '@example.com'
                              WHEN 1 THEN 'Settings'
                              WHEN 2 THEN 'Tolvane_Backup_' || i || '.tolvanebackup'
                              WHEN 3 THEN 'Tolvane_Backup_' || i || '.tolvanebackup'
                              WHEN 4 THEN 'Work ' || i || ' -> Office ' || i
                              ELSE 'Provider ' || i END,
                   CASE i % 6
                       WHEN 0 THEN 'Id=' || i || '; Type=Totp; Digits=6; Period=30; Group=-; '
                                   || 'Favorite=False'
                       WHEN 1 THEN 'Theme=Dark; Language=en-US; RefreshPeriod=30; '
                                   || 'AutoLockMinutes=5'
                       WHEN 2 THEN 'Accounts=' || i || '; Categories=3'
                       WHEN 3 THEN 'Imported=' || i || '; Categories=2; Skipped=1; Updated=0'
                       WHEN 4 THEN 'NameAndDescription'
                       ELSE '' END
            FROM n;)")
                               .arg(EntryCount - 1));
        logs = std::make_unique<OperationLogRepository>(*context);
        settings = std::make_unique<SettingsRepository>(*context);
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseContext> context;
    std::unique_ptr<OperationLogRepository> logs;
    std::unique_ptr<SettingsRepository> settings;
};

// One window for every run; the page inside it comes and goes as the main window's page host
// makes it.
struct PageHost {
    PageHost() {
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        vm = std::make_unique<OperationLogViewModel>(*store.logs, *store.settings);
        vm->SetPageSize(OperationLogViewModel::PageSizeAll);
        RegisterUiTypes(engine);
        engine.rootContext()->setContextProperty(QStringLiteral("logVm"), vm.get());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tolvane\n"
                          "AppWindow { width: 1400; height: 900\n"
                          "  property alias page: host.sourceComponent\n"
                          "  Loader { id: host; objectName: \"Host\"; anchors.fill: parent }\n"
                          "  property Component logPage: Component {\n"
                          "    OperationLogPage { vm: logVm } } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
        window->show();
        NextFrame();
    }

    // Waits until the window has drawn a frame; a second at the most.
    void NextFrame() {
        QEventLoop frame;
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        QTimer::singleShot(1000, &frame, &QEventLoop::quit);
        window->update();
        frame.exec();
    }

    void ShowPage() { window->setProperty("page", window->property("logPage")); }
    void HidePage() {
        window->setProperty("page", QVariant::fromValue<QQmlComponent*>(nullptr));
        NextFrame();
    }
    OperationLogSortModel* SortModel() const {
        auto* table = window->findChild<QQuickItem*>(QStringLiteral("LogTable"));
        return qobject_cast<OperationLogSortModel*>(table->property("model").value<QObject*>());
    }

    UiApplication ui;
    LogStore store;
    std::unique_ptr<OperationLogViewModel> vm;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// Made on first use, gone before the application is.
std::unique_ptr<PageHost> host;

PageHost& Host() {
    if (!host)
        host = std::make_unique<PageHost>();
    return *host;
}

double Seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_LoadAndFirstShow(benchmark::State& state) {
    PageHost& page = Host();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        page.ShowPage();
        page.vm->LoadAsync();
        page.NextFrame();
        state.SetIterationTime(Seconds(timer));
        page.HidePage();
    }
    state.counters["rows"] = page.vm->Logs()->rowCount();
}
// The first time in a process the page also loads its QML types (the table, its header, the check
// boxes, the selector): what the first visit of the page costs. Only the first benchmark of a run
// is cold.
BENCHMARK(BM_LoadAndFirstShow)
    ->Name("BM_FirstShowInProcess")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LoadAndFirstShow)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times `step` on the shown page, loaded, until its frame is drawn.
template <typename Step> void TimeToFrame(benchmark::State& state, Step step) {
    PageHost& page = Host();
    page.ShowPage();
    page.vm->LoadAsync();
    page.NextFrame();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step(page);
        page.NextFrame();
        state.SetIterationTime(Seconds(timer));
    }
    page.HidePage();
}

// The next column's header, from the time to the details and round again.
int NextColumn(int column) {
    return column == OperationLogListModel::DetailsColumn ? OperationLogListModel::TimeColumn
                                                          : column + 1;
}

void BM_Resort(benchmark::State& state) {
    int column = OperationLogListModel::TimeColumn;
    TimeToFrame(state, [&](PageHost& page) {
        page.SortModel()->SortBy(column);
        column = NextColumn(column);
    });
}
BENCHMARK(BM_Resort)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RawTranslatedSwitch(benchmark::State& state) {
    TimeToFrame(state, [](PageHost& page) { page.vm->SetShowRawLog(!page.vm->ShowRawLog()); });
}
BENCHMARK(BM_RawTranslatedSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same switch of the shown rows without storing the choice.
void BM_RowsSwitchWithoutStoring(benchmark::State& state) {
    bool raw = false;
    TimeToFrame(state, [&](PageHost& page) {
        raw = !raw;
        page.vm->Logs()->SetDisplayMode(raw);
    });
}
BENCHMARK(BM_RowsSwitchWithoutStoring)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame with nothing changed: the floor under the timings above.
void BM_FrameAlone(benchmark::State& state) {
    TimeToFrame(state, [](PageHost&) {});
}
BENCHMARK(BM_FrameAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

// Without the view: what the view model and the sort model alone cost.

void BM_LoadWithoutView(benchmark::State& state) {
    PageHost& page = Host();
    for (auto _ : state)
        page.vm->LoadAsync();
}
BENCHMARK(BM_LoadWithoutView)->Unit(benchmark::kMillisecond);

void BM_ResortWithoutView(benchmark::State& state) {
    PageHost& page = Host();
    page.vm->LoadAsync();
    OperationLogSortModel sorted;
    sorted.setSourceModel(page.vm->Logs());
    int column = OperationLogListModel::TimeColumn;
    for (auto _ : state) {
        sorted.SortBy(column);
        column = NextColumn(column);
    }
}
BENCHMARK(BM_ResortWithoutView)->Unit(benchmark::kMillisecond);

void BM_RawTranslatedSwitchWithoutView(benchmark::State& state) {
    PageHost& page = Host();
    page.vm->LoadAsync();
    for (auto _ : state)
        page.vm->SetShowRawLog(!page.vm->ShowRawLog());
}
BENCHMARK(BM_RawTranslatedSwitchWithoutView)->Unit(benchmark::kMillisecond);

// Storing the raw/translated choice, part of every switch: one settings write.
void BM_StoreRawChoice(benchmark::State& state) {
    PageHost& page = Host();
    bool raw = false;
    for (auto _ : state) {
        raw = !raw;
        page.store.settings->SetValueAsync(QStringLiteral("Logs.ShowRawLog"),
                                           raw ? QStringLiteral("True") : QStringLiteral("False"));
    }
}
BENCHMARK(BM_StoreRawChoice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host.reset();
    return 0;
}
