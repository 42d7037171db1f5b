#include "RegisterUiTypes.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "services/OperationLogCli.h"
#include "viewmodels/shell/UiApplication.h"

#include <QGuiApplication>
#include <QIcon>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStringList>

#include <exception>
#include <memory>
#include <thread>

namespace {

// Loading the OpenGL driver (Mesa with LLVM here) is the largest single step before the first
// frame, and the first window would do it on the UI thread. A throwaway context made on a helper
// thread loads it while the UI thread compiles the layout and opens the store. The helper is joined
// before the first window is made, so only one thread at a time sets up the platform's OpenGL.
std::jthread StartLoadingGraphicsDriver() {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
    return std::jthread([] {
        QOpenGLContext context;
        context.create();
    });
}

void JoinIfStarted(std::jthread& thread) {
    if (thread.joinable())
        thread.join();
}

void SetWindowIcon() {
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tolvane/Assets/app.svg")));
}

// The desktop user interface; returns when the main window has closed.
int RunDesktop(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    std::jthread graphicsDriver = StartLoadingGraphicsDriver();
    UiApplication ui;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    RegisterUiTypes(engine);

    // Declared before the window, so the window (which shows the view model) goes first.
    std::unique_ptr<App> app;
    MainWindow window(engine);
    QObject::connect(&window, &MainWindow::StartupFailureClosed, &application,
                     [] { QCoreApplication::exit(1); });
    try {
        app = std::make_unique<App>();
    } catch (const std::exception& error) {
        JoinIfStarted(graphicsDriver);
        SetWindowIcon();
        window.ShowStartupFailure(QString::fromUtf8(error.what()));
        return QGuiApplication::exec();
    }
    app->ApplyStoredAppearanceBeforeShowing();
    JoinIfStarted(graphicsDriver);
    window.Attach(*app);
    // The layout did not load (its errors are printed): there is nothing to show.
    if (window.Window() == nullptr)
        return 1;
    QObject::connect(&window, &MainWindow::Opened, app.get(), &App::InitializeAsync);
    QObject::connect(app.get(), &App::StartupFailed, &window, &MainWindow::ShowStartupFailure);
    // The icon is drawn from its SVG at every size the window manager takes, which cost the
    // first frame some milliseconds; nothing shows it before that frame.
    QObject::connect(window.Window(), &QQuickWindow::frameSwapped, &application, &SetWindowIcon,
                     Qt::SingleShotConnection);
    window.Show();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (const std::optional<int> status = OperationLogCli::TryRun(args))
        return *status;

    return RunDesktop(argc, argv);
}
