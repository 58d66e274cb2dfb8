#include "Processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sorvana::program {

namespace {

constexpr int kPassedFd = 3;  // where a child finds the descriptor it is given

QList<QByteArray> mergedEnvironment(const QStringList& changes)
{
    QList<QByteArray> result;
    for (char** e = environ; *e != nullptr; ++e)
        result << QByteArray(*e);
    for (const QString& change : changes) {
        const QByteArray entry = change.toLocal8Bit();
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        result.removeIf([&](const QByteArray& existing) { return existing.startsWith(name); });
        if (entry.size() > name.size())
            result << entry;
    }
    return result;
}

std::vector<char*> pointers(QList<QByteArray>& texts)
{
    std::vector<char*> result;
    for (QByteArray& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ChildProcess::ChildProcess(const QString& program, const QStringList& args, const QStringList& environment,
                           int keepOpenFd)
{
    ::signal(SIGPIPE, SIG_IGN);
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (keepOpenFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepOpenFd, kPassedFd);
    // Its own process group, so the program cannot catch signals meant for the tests.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int failed = ::posix_spawn(&pid_, argTexts.front().constData(), &actions, &attributes, argv.data(),
                                     envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program.toStdString());
    }
}

ChildProcess::~ChildProcess()
{
    stop();
    QFile::remove(outputFile_);
}

bool ChildProcess::reap(int options)
{
    if (status_)
        return true;
    int raw = 0;
    const pid_t r = ::waitpid(pid_, &raw, options);
    if (r != pid_)
        return false;
    endedAtMs_ = nowMs();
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
        if (nowMs() > until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status_;
}

void ChildProcess::stop()
{
    if (pid_ <= 0 || !running())
        return;
    ::kill(pid_, SIGTERM);
    if (!waitForEnd(2000)) {
        ::kill(pid_, SIGKILL);
        reap(0);
    }
}

QString ChildProcess::output() const
{
    QFile file(outputFile_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return QString::fromLocal8Bit(all.right(4000));
}

VirtualScreen::VirtualScreen(int width, int height) : width_(width), height_(height)
{
    int pipeFds[2];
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
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    ::close(pipeFds[0]);
    if (number.contains('\n'))
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

}  // namespace sorvana::program
