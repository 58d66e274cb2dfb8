#pragma once
// Child processes of the whole-program tests: the virtual X server, its window manager and
// the program itself.
// Each is ended by its destructor (polite signal first, then SIGKILL), so a failing test
// leaves nothing running.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <sys/types.h>

namespace sorvana::program {

class ChildProcess {
public:
    // Starts `program` with `args`; `environment` ("NAME=value") is added to (and overrides)
    // the test's own environment, "NAME=" with nothing after it removes the variable.
    ChildProcess(const QString& program, const QStringList& args, const QStringList& environment = {},
                 int keepOpenFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Polls until the process ended; its exit status (or 128 + signal), or none when it is
    // still running after `timeoutMs`.
    std::optional<int> waitForEnd(int timeoutMs);
    std::optional<int> exitStatus() const { return status_; }
    // The nowMs() reading at which the end was first seen.
    qint64 endedAtMs() const { return endedAtMs_; }
    // The last lines the process wrote to stdout and stderr (kept in a file).
    QString output() const;
    void stop();

private:
    bool reap(int options);

    pid_t pid_ = -1;
    std::optional<int> status_;
    qint64 endedAtMs_ = -1;
    QString outputFile_;
};

// A steady clock in milliseconds for measured outcomes.
qint64 nowMs();

// Xvfb on a display number it picks itself (-displayfd), so parallel tests never clash.
class VirtualScreen {
public:
    VirtualScreen(int width, int height);
    QString display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool started() const { return !display_.isEmpty(); }

private:
    int width_;
    int height_;
    QString display_;
    std::optional<ChildProcess> server_;
};

// Openbox on a virtual X server, as on the operator's desktop: it gives windows their
// frames, activates the window clicked and new windows, keeps always-on-top windows
// above the others and tells which window is active. Its configuration is its own (a
// file in a temporary folder), so nothing of the user's desktop settings comes in.
class WindowManager {
public:
    explicit WindowManager(const QString& display);
    // Openbox runs and has announced itself on the root window.
    bool started() const { return started_; }
    // Its output, for the report of a failed test.
    QString output() const;

private:
    QTemporaryDir home_;
    std::optional<ChildProcess> process_;
    bool started_ = false;
};

}  // namespace sorvana::program
