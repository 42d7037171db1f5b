#include "RegisterUiTypes.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "data/DatabaseContext.h"
#include "services/OperationLogCli.h"
#include "viewmodels/UiText.h"
#include "viewmodels/UiTextDictionary.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QStringList>
#include <QTextLayout>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A start waits this long for another program on the data folder to let go of it: one about to
// end, or a command-line run.
constexpr auto WindowClaimWait = 5s;
constexpr auto CommandLineClaimWait = 2s;

// The data folder, made if need be; empty when it cannot be made, which the store reports.
QString DataFolderOrEmpty() {
    try {
        return DatabaseContext().DataFolder();
    } catch (const std::exception&) {
        return {};
    }
}

// Loading the OpenGL driver (Mesa with LLVM here) is the largest single step before the first
// frame, and the first window would do it on the UI thread. A throwaway context made on a helper
// thread loads it while the UI thread claims the data folder, compiles the layout and opens the
// store. The helper is joined before the first window is made, so only one thread at a time sets up
// the platform's OpenGL.
std::jthread StartLoadingGraphicsDriver(std::atomic<bool>& loading) {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
    loading = true;
    return std::jthread([&loading] {
        {
            QOpenGLContext context;
            context.create();
        }
        loading = false;
    });
}

void JoinIfStarted(std::jthread& thread) {
    if (thread.joinable())
        thread.join();
}

// The UI font's faces in the weights the views use, as the window's texts will ask for them:
// finding (fontconfig), opening (FreeType) and preparing them for shaping cost the window's first
// frame tens of milliseconds. Loaded while the UI thread would otherwise wait for the graphics
// driver, they are in its font cache when the window lays out its texts.
void LoadUiFontFaces(QQmlEngine& engine) {
    QQmlComponent style(&engine);
    style.setData("import QtQml\nimport Tolvane\nQtObject {\n"
                  "    readonly property string family: Theme.fontFamily\n"
                  "    readonly property int pixelSize: Theme.fontSizeRegular\n}\n",
                  QUrl());
    const std::unique_ptr<QObject> theme(style.create());
    if (theme == nullptr)
        return;
    QFont font(theme->property("family").toString());
    font.setPixelSize(theme->property("pixelSize").toInt());
    for (const QFont::Weight weight :
         {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        font.setWeight(weight);
        QTextLayout layout(QStringLiteral("Tolvane"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }
}

void SetWindowIcon() {
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tolvane/Assets/app.svg")));
}

// Another program holds the data folder and none of its windows answered: says so, and ends
// when the message is closed. The stored language is that program's to read: the message takes
// the system's language when the dictionaries have it, else English.
int ShowAlreadyRunning(MainWindow& window) {
    const QString system = QLocale::system().name().replace(u'_', u'-');
    AppAppearance::ApplyLanguage(
        UiTextDictionaries::Codes().contains(system) ? system : QStringLiteral("en-US"));
    SetWindowIcon();
    if (window.ShowMessageAsync(QStringLiteral("Tolvane"),
                                UiText::Get(QStringLiteral("Lang.AlreadyRunning")),
                                [] { QCoreApplication::exit(0); }) == nullptr)
        return 0;
    return QGuiApplication::exec();
}

// The desktop user interface; returns when the main window has closed. A start on a data folder
// that another program's window has brings that window forward and ends, opening no store.
int RunDesktop(int argc, char* argv[]) {
    // A widget application: the file pickers are Qt Widgets' dialogs.
    QApplication application(argc, argv);
    // Started first: a start that hands over to another window waits for it at its end, which
    // costs that start little, and any other start needs the driver for its first frame.
    std::atomic<bool> loadingGraphicsDriver = false;
    std::jthread graphicsDriver = StartLoadingGraphicsDriver(loadingGraphicsDriver);
    SingleInstance instance(DataFolderOrEmpty());
    const SingleInstance::Claim claim = instance.ClaimForWindow(WindowClaimWait);
    if (claim == SingleInstance::Claim::Forwarded)
        return 0;
    UiApplication ui;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    RegisterUiTypes(engine);

    // Declared before the window, so the window (which shows the view model) goes first.
    std::unique_ptr<App> app;
    MainWindow window(engine);
    if (claim == SingleInstance::Claim::Busy) {
        JoinIfStarted(graphicsDriver);
        return ShowAlreadyRunning(window);
    }
    QObject::connect(&instance, &SingleInstance::ActivationRequested, &window,
                     &MainWindow::BringToFront);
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
    // Once the driver is in, the window loads the faces it needs itself, no later than this would.
    if (loadingGraphicsDriver)
        LoadUiFontFaces(engine);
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

    if (OperationLogCli::IsRequested(args)) {
        // The window's program owns the store while it runs; a run beside it would write
        // under its feet.
        SingleInstance instance(DataFolderOrEmpty());
        if (!instance.ClaimForCommandLine(CommandLineClaimWait)) {
            std::fprintf(stderr, "Tolvane is running on this data folder; close it first.\n");
            return 1;
        }
        return OperationLogCli::TryRun(args).value_or(0);
    }

    return RunDesktop(argc, argv);
}
