// Start-up as the user waits for it: from the start of the process to the main window's first
// frame on screen, and to the settled page (the window has stopped changing), on an X server
// (Xvfb) that this program starts. Beside it, in the same run and alternating with it, a bare Qt
// Quick Controls window with the same font (BareQuickWindow.cpp) is timed the same way; the
// ratios to the bare window's first frame are the figures that count. Both windows are watched
// from outside by reading their pixels, so nothing in the programs is instrumented.
//
// The store has "en-US" and "Light" stored, a few accounts, categories and log entries, and has
// been started once before the timed runs (the built-in providers are seeded).
//
// Environment: TOLVANE_BENCH_DISPLAY, the display for the Xvfb (default ":99"; it must be free);
// TOLVANE_BENCH_PAIRS, the number of alternating pairs (default 41).
#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/SecurityService.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The window has settled when it has not changed for this long.
constexpr auto QuietPeriod = 1000ms;
constexpr auto WindowTimeout = 20s;
constexpr auto SettleTimeout = 30s;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts `program` with exactly `environment`, its output discarded.
pid_t Spawn(const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool HasExited(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

// Windows vanish while they are looked at; their errors mean nothing here.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The mapped top-level window of process `pid`, or 0.
Window FindWindow(Display* display, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, XDefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data != nullptr) {
            unsigned long windowPid = 0;
            std::memcpy(&windowPid, data, sizeof windowPid);
            if (items == 1 && windowPid == static_cast<unsigned long>(pid))
                found = children[i];
        }
        if (data != nullptr)
            XFree(data);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// A shared-memory picture of one window, read again on every Grab.
class WindowPicture {
public:
    WindowPicture(Display* display, Window window) : _display(display), _window(window) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        _image = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap,
                                 nullptr, &_segment, unsigned(attributes.width),
                                 unsigned(attributes.height));
        _size = size_t(_image->bytes_per_line) * size_t(_image->height);
        _segment.shmid = shmget(IPC_PRIVATE, _size, IPC_CREAT | 0600);
        _segment.shmaddr = _image->data = static_cast<char*>(shmat(_segment.shmid, nullptr, 0));
        _segment.readOnly = False;
        XShmAttach(display, &_segment);
        _previous.resize(_size);
    }
    ~WindowPicture() {
        XShmDetach(_display, &_segment);
        XDestroyImage(_image);
        shmdt(_segment.shmaddr);
        shmctl(_segment.shmid, IPC_RMID, nullptr);
    }
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Reads the window; true when it differs from the previous reading.
    bool Grab() {
        XShmGetImage(_display, _window, _image, 0, 0, ~0UL);
        const bool changed = std::memcmp(_previous.data(), _image->data, _size) != 0;
        if (changed)
            std::memcpy(_previous.data(), _image->data, _size);
        return changed;
    }
    // Anything drawn: the server shows an undrawn window as the black of the root behind it.
    bool IsDrawn() const {
        return std::any_of(_previous.cbegin(), _previous.cend(), [](char c) { return c != 0; });
    }

private:
    Display* _display;
    Window _window;
    XImage* _image;
    XShmSegmentInfo _segment{};
    size_t _size = 0;
    std::vector<char> _previous;
};

struct Sighting {
    double FirstFrameMs;
    double SettledMs;
};

// Watches process `pid`, started at `start`, until its window has settled.
std::optional<Sighting> Watch(Display* display, pid_t pid, Clock::time_point start,
                              std::string& problem) {
    Window window = 0;
    while (window == 0) {
        if (Clock::now() - start > WindowTimeout || HasExited(pid)) {
            problem = "no window appeared";
            return std::nullopt;
        }
        window = FindWindow(display, pid);
    }
    WindowPicture picture(display, window);
    std::optional<Clock::time_point> firstFrame;
    Clock::time_point lastChange = start;
    while (true) {
        const Clock::time_point now = Clock::now();
        const bool changed = picture.Grab();
        if (!firstFrame && picture.IsDrawn())
            firstFrame = now;
        if (changed)
            lastChange = now;
        if (firstFrame && now - lastChange >= QuietPeriod)
            break;
        if (now - start > SettleTimeout) {
            problem = "the window never settled";
            return std::nullopt;
        }
        std::this_thread::sleep_for(200us);
    }
    return Sighting{Milliseconds(*firstFrame - start), Milliseconds(lastChange - start)};
}

// The Xvfb, the store and the two programs.
class Bench {
public:
    explicit Bench(std::string display) : _displayName(std::move(display)) {}
    ~Bench() {
        if (_display != nullptr)
            XCloseDisplay(_display);
        if (_server > 0)
            Stop(_server);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    bool Prepare(std::string& problem) {
        if (Display* taken = XOpenDisplay(_displayName.c_str())) {
            XCloseDisplay(taken);
            problem = "display " + _displayName + " is already served; set TOLVANE_BENCH_DISPLAY";
            return false;
        }
        _server = Spawn({"/usr/bin/Xvfb", _displayName, "-screen", "0", "1600x1000x24", "-nolisten",
                         "tcp", "-noreset", "-br"},
                        {"PATH=/usr/bin:/bin"});
        for (int i = 0; i < 100 && _display == nullptr; ++i) {
            std::this_thread::sleep_for(50ms);
            _display = XOpenDisplay(_displayName.c_str());
        }
        if (_display == nullptr) {
            problem = "Xvfb did not start on " + _displayName;
            return false;
        }
        XSetErrorHandler(IgnoreXError);
        if (!XShmQueryExtension(_display)) {
            problem = "the X server has no MIT-SHM";
            return false;
        }
        FillStore();
        QDir(_home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(_home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The first start seeds the built-in providers and warms the caches.
        return Run(TOLVANE_PROGRAM, problem) && Run(BARE_WINDOW_PROGRAM, problem);
    }

    std::optional<Sighting> Run(const char* program, std::string& problem) {
        const std::string home = _home.path().toStdString();
        const std::vector<std::string> environment = {
            "DISPLAY=" + _displayName,
            "QT_QPA_PLATFORM=xcb",
            "HOME=" + home,
            "XDG_DATA_HOME=" + _data.path().toStdString(),
            "XDG_CONFIG_HOME=" + home + "/.config",
            "XDG_CACHE_HOME=" + home + "/.cache",
            "XDG_RUNTIME_DIR=" + home + "/runtime",
            "LANG=C.UTF-8",
            "TZ=UTC",
            "PATH=/usr/bin:/bin",
        };
        const Clock::time_point start = Clock::now();
        const pid_t pid = Spawn({program}, environment);
        if (pid < 0) {
            problem = std::string("cannot start ") + program;
            return std::nullopt;
        }
        std::optional<Sighting> sighting = Watch(_display, pid, start, problem);
        Stop(pid);
        if (!sighting)
            problem = std::string(program) + ": " + problem;
        return sighting;
    }

private:
    void FillStore() const {
        qputenv("XDG_DATA_HOME", _data.path().toUtf8());
        const DatabaseContext context;
        context.InitializeAsync();
        SettingsRepository settings(context);
        settings.SetValueAsync(QStringLiteral("Language"), QStringLiteral("en-US"));
        settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Light"));
        AccountRepository accounts(context);
        const SecurityService security(settings, accounts);
        for (int i = 0; i < 5; ++i) {
            Account account;
            account.SetName(QStringLiteral("account %1").arg(i));
            account.SetIssuer(QStringLiteral("GitHub"));
            account.SetSecret(security.Encrypt(QStringLiteral("JBSWY3DPEHPK3PXP"), QString()));
            accounts.AddAsync(account);
        }
        CategoryRepository categories(context);
        for (int i = 0; i < 3; ++i) {
            Category category;
            category.SetName(QStringLiteral("category %1").arg(i));
            categories.AddAsync(category);
        }
        OperationLogRepository logs(context);
        for (int i = 0; i < 30; ++i) {
            OperationLog log;
            log.Operation = QStringLiteral("op.add_account");
            log.Target = QStringLiteral("GitHub:account %1").arg(i);
            logs.AddAsync(log);
        }
    }

    std::string _displayName;
    Display* _display = nullptr;
    pid_t _server = -1;
    QTemporaryDir _data;
    QTemporaryDir _home;
};

Bench* TheBench = nullptr;

// One iteration is one pair, its order alternating; the iteration time is the program's first
// frame. The counters are medians over the pairs.
void BM_StartupBesideBareWindow(benchmark::State& state) {
    std::vector<double> bareFirst, bareSettled, first, settled, firstRatio, settledRatio;
    bool programFirst = false;
    for (auto _ : state) {
        std::string problem;
        std::optional<Sighting> bare, program;
        if (programFirst)
            program = TheBench->Run(TOLVANE_PROGRAM, problem);
        if (problem.empty())
            bare = TheBench->Run(BARE_WINDOW_PROGRAM, problem);
        if (problem.empty() && !programFirst)
            program = TheBench->Run(TOLVANE_PROGRAM, problem);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
        programFirst = !programFirst;
        bareFirst.push_back(bare->FirstFrameMs);
        bareSettled.push_back(bare->SettledMs);
        first.push_back(program->FirstFrameMs);
        settled.push_back(program->SettledMs);
        firstRatio.push_back(program->FirstFrameMs / bare->FirstFrameMs);
        settledRatio.push_back(program->SettledMs / bare->FirstFrameMs);
        state.SetIterationTime(program->FirstFrameMs / 1000);
    }
    if (first.empty())
        return;
    state.counters["bare_first_ms"] = Median(bareFirst);
    state.counters["bare_settled_ms"] = Median(bareSettled);
    state.counters["first_ms"] = Median(first);
    state.counters["settled_ms"] = Median(settled);
    state.counters["first_ratio"] = Median(firstRatio);
    state.counters["settled_ratio"] = Median(settledRatio);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QByteArray display = qgetenv("TOLVANE_BENCH_DISPLAY");
    Bench bench(display.isEmpty() ? std::string(":99") : display.toStdString());
    std::string problem;
    if (!bench.Prepare(problem)) {
        std::fprintf(stderr, "bench_startup: %s\n", problem.c_str());
        return 1;
    }
    TheBench = &bench;
    bool ok = false;
    const int pairs = qEnvironmentVariableIntValue("TOLVANE_BENCH_PAIRS", &ok);
    benchmark::RegisterBenchmark("BM_StartupBesideBareWindow", BM_StartupBesideBareWindow)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(ok && pairs > 0 ? pairs : 41);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
