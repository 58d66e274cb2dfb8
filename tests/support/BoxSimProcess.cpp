/*
 * Runs the simulator as a child process and talks to it through two pipes, command lines into its
 * stdin and report lines out of its stdout. No thread reads in the background: output is fetched
 * into partial_ while the constructor or a query polls, and reports() moves the finished lines
 * into reports_, which the waits and received() search. The constructor takes the first line as
 * the device path.
 */
#include "support/BoxSimProcess.h"

#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QList>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sorvana::test {

namespace {

void closeOnce(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

BoxSim::BoxSim(const QStringList& options)
{
    const QByteArray program = QByteArrayLiteral(SORVANA_BIN_DIR "/velmora-sim");
    QList<QByteArray> args{program, QByteArrayLiteral("--control")};
    for (const QString& option : options)
        args << option.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ::signal(SIGPIPE, SIG_IGN);  // a simulator that hung up must not end the tests
    int input[2];
    int output[2];
    // Close-on-exec keeps the parent's ends out of the child, which gets its own two as stdin and
    // stdout by dup2. If it held the write end of its own input, it would not see that input
    // close.
    if (::pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int failed = ::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    toBox_ = input[1];
    // Made non-blocking, since readReports() reads until nothing is left and would otherwise hang
    // there.
    fromBox_ = output[0];
    ::fcntl(fromBox_, F_SETFL, O_NONBLOCK);
    // The destructor does not run after a throw in here, so stop() closes the pipes; with pid_ at
    // -1 it signals nobody.
    if (failed != 0) {
        pid_ = -1;
        stop();
        throw std::runtime_error("cannot start " + program.toStdString());
    }

    // The first line the simulator writes is the path of its line.
    QElapsedTimer clock;
    clock.start();
    while (!partial_.contains('\n') && clock.elapsed() < 5000)
        readReports(100);
    // From "/dev/pts/4\nready\n" path_ gets "/dev/pts/4" and "ready\n" stays for reports().
    // Without a newline end is -1, path_ stays empty and the start fails.
    const qsizetype end = partial_.indexOf('\n');
    path_ = QString::fromLocal8Bit(partial_.left(end)).trimmed();
    partial_.remove(0, end + 1);
    if (path_.isEmpty()) {
        stop();
        throw std::runtime_error("the box simulator named no line");
    }
}

BoxSim::~BoxSim()
{
    stop();
}

// Asks the simulator to quit and closes its input; kills it when it has not ended
// within two seconds.
void BoxSim::stop()
{
    if (pid_ > 0) {
        command(QStringLiteral("quit"));
        closeOnce(toBox_);
        QElapsedTimer clock;
        clock.start();
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (clock.elapsed() > 2000) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        pid_ = -1;
    }
    closeOnce(toBox_);
    closeOnce(fromBox_);
}

void BoxSim::command(const QString& line)
{
    const QByteArray text = (line + QLatin1Char('\n')).toLatin1();
    [[maybe_unused]] const ssize_t n = ::write(toBox_, text.constData(), static_cast<size_t>(text.size()));
}

bool BoxSim::commandAndWait(const QString& line)
{
    command(line);
    // "set 3" is confirmed by "done set". A matching line already in the kept list counts too.
    return waitForReport(QStringLiteral("done ") + line.section(QLatin1Char(' '), 0, 0));
}

void BoxSim::readReports(int timeoutMs)
{
    pollfd p{fromBox_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fromBox_, buffer, sizeof buffer)) > 0)
        partial_.append(buffer, static_cast<qsizetype>(n));
}

QStringList BoxSim::reports()
{
    readReports(0);
    // Text after the last newline is an unfinished line: "rx 41\nrx 4" adds "rx 41" and keeps "rx
    // 4" for the next read.
    const qsizetype end = partial_.lastIndexOf('\n');
    if (end >= 0) {
        for (const QByteArray& line : partial_.left(end).split('\n'))
            reports_ << QString::fromLatin1(line);
        partial_.remove(0, end + 1);
    }
    return reports_;
}

bool BoxSim::waitForReport(const QString& line, int timeoutMs)
{
    return waitUntil([&] { return reports().contains(line); }, timeoutMs);
}

QStringList BoxSim::received()
{
    QStringList bytes;
    for (const QString& line : reports()) {
        if (line.startsWith(QStringLiteral("rx ")))
            bytes << line.mid(3);
    }
    return bytes;
}

void BoxSim::clearReports()
{
    // Fetched first, so that lines already waiting in the pipe are dropped too.
    reports();
    reports_.clear();
}

}  // namespace sorvana::test
