/*
 * Starts, watches and ends the processes a whole-program test runs beside itself. A ChildProcess
 * is forked with its output redirected into a log file, and running(), waitForEnd() and stop()
 * learn of its end through reap(), which stores the status once. VirtualScreen and WindowManager
 * each own such a child and block in their constructors until it is ready, it ends or about ten
 * seconds pass. A late or failed start shows only in started(), so callers check that first.
 * WindowManager needs the display name that VirtualScreen has read from its server.
 */
#include "Processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sorvana::program {

namespace {

// The first number after the three standard streams, so redirecting those leaves it alone.
// VirtualScreen puts the same number on the Xvfb command line.
constexpr int kPassedFd = 3;  // where a child finds the descriptor it is given

QList<QByteArray> mergedEnvironment(const QStringList& changes)
{
    QList<QByteArray> result;
    for (char** e = environ; *e != nullptr; ++e)
        result << QByteArray(*e);
    for (const QString& change : changes) {
        const QByteArray entry = change.toLocal8Bit();
        // The name keeps its '=', so "LANG=" does not also match "LANGUAGE=de". Every change must
        // contain a '=': without one the name is empty and matches every entry.
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        result.removeIf([&](const QByteArray& existing) { return existing.startsWith(name); });
        // "LANG=de_DE.UTF-8" has 16 characters against 5 for its name and is appended; "LANGUAGE="
        // has 9 against 9, so the variable is only removed.
        if (entry.size() > name.size())
            result << entry;
    }
    return result;
}

// The result points into `texts`, which must stay alive and unchanged until execve has used it.
// execve finds the end of each array by the closing null pointer.
std::vector<char*> pointers(QList<QByteArray>& texts)
{
    std::vector<char*> result;
    for (QByteArray& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

// Readings make sense only relative to each other; they are not the time of day.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Only a failed fork throws. A program that cannot be executed shows up later as exit status 127.
// execve does not search PATH, so `program` has to be a path.
ChildProcess::ChildProcess(const QString& program, const QStringList& args, const QStringList& environment,
                           int keepOpenFd)
{
    ::signal(SIGPIPE, SIG_IGN);
    // The process id separates test programs running in parallel, the object address separates
    // children alive at the same time in one of them.
    outputFile_ = QDir::temp().filePath(QStringLiteral("sorvana-program-test-%1-%2.log")
                                            .arg(::getpid())
                                            .arg(reinterpret_cast<quintptr>(this), 0, 16));
    QList<QByteArray> argTexts{program.toLocal8Bit()};
    for (const QString& arg : args)
        argTexts << arg.toLocal8Bit();
    QList<QByteArray> envTexts = mergedEnvironment(environment);
    std::vector<char*> argv = pointers(argTexts);
    std::vector<char*> envp = pointers(envTexts);
    const QByteArray outputPath = QFile::encodeName(outputFile_);

    // Prepared before the fork: the child only calls what is safe between fork and exec.
    pid_ = ::fork();
    if (pid_ == 0) {
        // Ends with the test program even when that is killed (a time-out of the test run).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpgid(0, 0);  // its own process group: a Ctrl+C meant for the tests stays there
        // Both descriptors opened here close at the exec; the copies dup2 makes on the standard
        // streams stay open.
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int output = ::open(outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (input < 0 || output < 0)
            ::_exit(127);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        // dup2 onto the same number does nothing and would leave close-on-exec set, so here the
        // flag is cleared directly.
        if (keepOpenFd == kPassedFd)
            ::fcntl(kPassedFd, F_SETFD, 0);
        else if (keepOpenFd >= 0)
            ::dup2(keepOpenFd, kPassedFd);  // dup2 clears close-on-exec on the copy
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid_ < 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program.toStdString());
    }
}

ChildProcess::~ChildProcess()
{
    // The child ends before its log is removed, so output() has to be read while this object still
    // exists.
    stop();
    QFile::remove(outputFile_);
}

// With WNOHANG, waitpid returns 0 for a live child and this gives false at once; with 0 it blocks
// until the end. Once the status is stored waitpid is not called again, because the system may
// reuse the collected id.
bool ChildProcess::reap(int options)
{
    if (status_)
        return true;
    int raw = 0;
    const pid_t r = ::waitpid(pid_, &raw, options);
    if (r != pid_)
        return false;
    endedAtMs_ = nowMs();
    // Exit code 3 stays 3; an end by SIGKILL (9) becomes 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

bool ChildProcess::running()
{
    return pid_ > 0 && !reap(WNOHANG);
}

std::optional<int> ChildProcess::waitForEnd(int timeoutMs)
{
    const qint64 until = nowMs() + timeoutMs;
    while (running()) {
        // The process is looked at before the clock, so one that has already ended yields its
        // status even with a time-out of 0.
        if (nowMs() > until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status_;
}

void ChildProcess::stop()
{
    // running() has just found the child uncollected, so its id cannot belong to another process
    // when the signals are sent.
    if (pid_ <= 0 || !running())
        return;
    ::kill(pid_, SIGTERM);
    if (!waitForEnd(2000)) {
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait is short; it also collects the child,
        // which would otherwise remain a zombie.
        reap(0);
    }
}

QString ChildProcess::output() const
{
    QFile file(outputFile_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The limit is 4000 bytes, so the text may begin in the middle of a line.
    const QByteArray all = file.readAll();
    return QString::fromLocal8Bit(all.right(4000));
}

VirtualScreen::VirtualScreen(int width, int height) : width_(width), height_(height)
{
    int pipeFds[2];
    // Close-on-exec on both ends: the server keeps only the copy made at kPassedFd.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    server_.emplace(QStringLiteral("/usr/bin/Xvfb"),
                    QStringList{QStringLiteral("-displayfd"), QString::number(kPassedFd), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                    QStringList(), pipeFds[1]);
    ::close(pipeFds[1]);
    // The server writes its display number once it accepts clients.
    QByteArray number;
    const qint64 until = nowMs() + 10000;
    while (!number.contains('\n') && nowMs() < until && server_->running()) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // The short poll returns to the loop condition, so a server that died is noticed within
        // about 100 ms.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        // The parent has closed its writing end, so a read of 0 means that the server closed its
        // own.
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    ::close(pipeFds[0]);
    // The newline proves the number complete: "1" followed by "2\n" becomes ":12", while "1" alone
    // leaves display_ empty and started() false.
    if (number.contains('\n'))
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

namespace {

// Click to focus, new windows focused, one desktop, frames with a title bar and the
// close button, Alt+F4 closes: what an operator's desktop does, and nothing more.
const char* const kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
    <focusLast>yes</focusLast>
  </focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <theme><name>Clearlooks</name><titleLayout>LIMC</titleLayout><animateIconify>no</animateIconify></theme>
  <desktops><number>1</number><popupTime>0</popupTime></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse>
    <dragThreshold>8</dragThreshold>
    <context name="Frame">
      <mousebind button="A-Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Middle" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

// Whether a window manager has announced itself on the root window of `display`.
bool windowManagerAnnounced(const QString& display)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                          QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    // A missing or hanging xprop counts as not announced, and the caller tries again.
    if (!xprop.waitForFinished(10000))
        return false;
    return xprop.readAllStandardOutput().contains("window id #");
}

}  // namespace

WindowManager::WindowManager(const QString& display)
{
    if (!home_.isValid())
        return;
    // home_ is declared before process_, so on destruction Openbox ends before its folder is
    // deleted.
    const QString config = home_.filePath(QStringLiteral("rc.xml"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kOpenboxConfig) < 0)
        return;
    // Closing writes out the buffered text before Openbox reads the file.
    file.close();
    // Its caches and settings stay in the temporary folder.
    process_.emplace(QStringLiteral("/usr/bin/openbox"),
                     QStringList{QStringLiteral("--config-file"), config, QStringLiteral("--sm-disable")},
                     QStringList{QStringLiteral("DISPLAY=") + display, QStringLiteral("HOME=") + home_.path(),
                                 QStringLiteral("XDG_CONFIG_HOME=") + home_.path(),
                                 QStringLiteral("XDG_CACHE_HOME=") + home_.path()});
    const qint64 until = nowMs() + 10000;
    // Stops early when Openbox exits; output() then still holds what it printed.
    while (process_->running() && nowMs() < until) {
        if (windowManagerAnnounced(display)) {
            started_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

QString WindowManager::output() const
{
    return process_ ? process_->output() : QString();
}

}  // namespace sorvana::program
