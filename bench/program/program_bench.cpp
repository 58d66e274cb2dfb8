// The real program binary on its own virtual X server with openbox, against the box
// simulator on COM 1, measured from outside as an operator would time it:
// - BM_ExitAfterJa: the main window is closed by its frame, the exit question comes, and
//   the time runs from the key Alt+J ("Ja") to the end of the process (its exit status 0
//   is checked; another status fails the benchmark). broker:0 without data output,
//   broker:1 with a broker on 127.0.0.1 that accepts the connection and never answers.
// - BM_GreyDigitsAfterHangUp: the box hangs up while frames flow; the time runs from the
//   hang-up to the first screenshot on which X, Y and Z show grey digits and no red ones.
// Each iteration starts the program afresh, so a run takes some seconds per iteration.
// The times are wall-clock (manual time) in milliseconds; the counters give the longest.
//
//   cmake --build build --target bench_program && build/bin/bench_program
// Needs xvfb, openbox, xdotool and imagemagick (scripts/bootstrap installs them).

#include "Processes.h"
#include "Screen.h"
#include "SettingsFile.h"
#include "support/BoxSimProcess.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace sorvana::program {
namespace {

const QString kQuestionTitle = QStringLiteral("     Abfrage ??");

// A port on 127.0.0.1 that takes connections (the system completes them) and never says a
// word: a broker that never answers.
class SilentPort {
public:
    SilentPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) == 0 && ::listen(fd_, 16) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// The virtual desk, the box on COM 1 and the program folder, for one benchmark; `extraSettings`
// go into the settings file after the program's own.
class Desk {
public:
    explicit Desk(const QStringList& extraSettings = {}) : xserver_(1280, 1024)
    {
        if (!xserver_.started()) {
            failure_ = "Xvfb did not start";
            return;
        }
        windowManager_.emplace(xserver_.display());
        if (!windowManager_->started()) {
            failure_ = "openbox did not start";
            return;
        }
        screen_.emplace(xserver_.display());
        if (!folder_.isValid() || !QDir(folder_.path()).mkpath(QStringLiteral("ports"))
            || !writeSettingsFile(folder_.path(), 1, false, extraSettings))
            failure_ = "no program folder";
    }

    const std::string& failure() const { return failure_; }
    Screen& screen() { return *screen_; }
    test::BoxSim& box() { return *box_; }

    // A new box simulator on COM 1 (the one before ends).
    bool newBox()
    {
        box_.reset();
        box_ = std::make_unique<test::BoxSim>();
        const QString link = QDir(folder_.path()).filePath(QStringLiteral("ports/com1"));
        QFile::remove(link);
        return QFile::link(box_->devicePath(), link);
    }

    // Starts the program and waits until its main window shows red X, Y, Z digits; the
    // place of the main window and of the value boxes, or a failure.
    std::unique_ptr<ChildProcess> startProgram(WindowId& mainWindow, std::array<QRect, 3>& boxes, std::string& failure)
    {
        auto program = std::make_unique<ChildProcess>(
            QStringLiteral(SORVANA_BIN_DIR "/sorvana-fraesen"), QStringList{QStringLiteral("--program-folder"), folder_.path()},
            QStringList{QStringLiteral("DISPLAY=") + xserver_.display(), QStringLiteral("QT_QPA_PLATFORM=xcb"),
                        QStringLiteral("LC_ALL=de_DE.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8"), QStringLiteral("LANGUAGE="),
                        QStringLiteral("SORVANA_PORTS_DIR="),
                        QStringLiteral("SORVANA_USB_SUPPORT=") + QDir(folder_.path()).filePath(QStringLiteral("no-usb"))});
        mainWindow = 0;
        pollUntil(
            [&] {
                for (WindowId window : screen_->windowsOf(program->pid()))
                    if (screen_->title(window).startsWith(QStringLiteral("Fräsen für ")))
                        mainWindow = window;
                return mainWindow != 0 || !program->running();
            },
            30000, 100);
        if (mainWindow == 0) {
            failure = "the main window did not appear";
            return program;
        }
        std::optional<std::array<QRect, 3>> found;
        pollUntil(
            [&] {
                found = valueBoxesIn(screen_->grab(), screen_->geometry(mainWindow));
                return found.has_value();
            },
            30000, 200);
        if (!found)
            failure = "no red X, Y, Z digits";
        else
            boxes = *found;
        return program;
    }

private:
    VirtualScreen xserver_;
    std::optional<WindowManager> windowManager_;
    std::optional<Screen> screen_;
    QTemporaryDir folder_;
    std::unique_ptr<test::BoxSim> box_;
    std::string failure_;
};

// A new box linked as COM 1 and the program started on it; none, with the benchmark
// skipped for the reason, when either fails.
std::unique_ptr<ChildProcess> startOnNewBox(benchmark::State& state, Desk& desk, WindowId& mainWindow,
                                            std::array<QRect, 3>& boxes)
{
    if (!desk.newBox()) {
        state.SkipWithError("the box could not be linked as COM 1");
        return nullptr;
    }
    std::string failure;
    std::unique_ptr<ChildProcess> program = desk.startProgram(mainWindow, boxes, failure);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return nullptr;
    }
    return program;
}

void BM_ExitAfterJa(benchmark::State& state)
{
    const SilentPort silent;
    QStringList extraSettings;
    if (state.range(0) == 1) {
        if (silent.port() == 0) {
            state.SkipWithError("no port for the silent broker");
            return;
        }
        extraSettings << QStringLiteral("[Datenausgabe]") << QStringLiteral("Broker=127.0.0.1:%1").arg(silent.port())
                      << QStringLiteral("Maschine=Bank");
    }
    Desk desk(extraSettings);
    if (!desk.failure().empty()) {
        state.SkipWithError(desk.failure().c_str());
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        WindowId mainWindow = 0;
        std::array<QRect, 3> boxes;
        std::unique_ptr<ChildProcess> program = startOnNewBox(state, desk, mainWindow, boxes);
        if (!program)
            return;
        Screen& screen = desk.screen();
        if (!screen.closeByFrame(mainWindow)) {
            state.SkipWithError("could not close the main window by its frame (sorvana-wmclose)");
            return;
        }
        std::optional<WindowId> question;
        pollUntil(
            [&] {
                question = screen.windowTitled(program->pid(), kQuestionTitle);
                return question && screen.activeWindow() == *question;
            },
            20000, 50);
        if (!question) {
            state.SkipWithError("no exit question");
            return;
        }
        const QPoint over = screen.geometry(*question).center();
        screen.moveTo(over);
        const qint64 answered = nowMs();
        screen.key(QStringLiteral("alt+j"), over);
        const std::optional<int> status = program->waitForEnd(30000);
        if (!status || *status != 0) {
            state.SkipWithError(status ? "the program ended with a status other than 0" : "the program did not end after \"Ja\"");
            return;
        }
        const double seconds = static_cast<double>(program->endedAtMs() - answered) / 1000.0;
        longest = std::max(longest, seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_ExitAfterJa)->ArgName("broker")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GreyDigitsAfterHangUp(benchmark::State& state)
{
    Desk desk;
    if (!desk.failure().empty()) {
        state.SkipWithError(desk.failure().c_str());
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        WindowId mainWindow = 0;
        std::array<QRect, 3> boxes;
        std::unique_ptr<ChildProcess> program = startOnNewBox(state, desk, mainWindow, boxes);
        if (!program)
            return;
        Screen& screen = desk.screen();
        std::array<int, 3> redBefore{};
        const QImage before = screen.grab();
        for (size_t a = 0; a < 3; ++a)
            redBefore[a] = countPixels(before, boxes[a], isRed);
        desk.box().command(QStringLiteral("hangup"));
        const qint64 hungUp = nowMs();
        qint64 seenAt = 0;
        const bool grey = pollUntil(
            [&] {
                seenAt = nowMs();
                const QImage image = screen.grab();
                for (size_t a = 0; a < 3; ++a)
                    if (countPixels(image, boxes[a], isRed) != 0 || countPixels(image, boxes[a], isGrey) < redBefore[a] / 4)
                        return false;
                return true;
            },
            30000, 20);
        program->stop();
        if (!grey) {
            state.SkipWithError("the digits did not turn grey after the hang-up");
            return;
        }
        const double seconds = static_cast<double>(seenAt - hungUp) / 1000.0;
        longest = std::max(longest, seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_GreyDigitsAfterHangUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sorvana::program

int main(int argc, char** argv)
{
    // Screenshots are decoded here; no window of this program is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
