// Start-up of the desktop user interface on an empty store: composition of the services, the
// QML main window, and its first frame on screen (offscreen platform, software rendering).
// The target is under one second. The first run in a process also pays for loading the QML
// module and the Qt Quick Controls style; later runs show the composition alone.
#include "RegisterUiTypes.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "viewmodels/shell/UiApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Puts the program together as main() does and waits for the main window's first frame.
void StartToFirstFrame() {
    UiApplication ui;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    RegisterUiTypes(engine);
    std::unique_ptr<App> app;
    MainWindow window(engine);
    app = std::make_unique<App>();
    window.Attach(*app);
    QEventLoop shown;
    QObject::connect(&window, &MainWindow::Opened, &shown, &QEventLoop::quit);
    window.Show();
    shown.exec();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QElapsedTimer timer;
        timer.start();
        StartToFirstFrame();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_StartupToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication application(argc, argv);
    std::printf("QGuiApplication created in %.1f ms\n",
                static_cast<double>(sinceStart.nsecsElapsed()) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
