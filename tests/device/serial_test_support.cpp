#include "serial_test_support.h"

#include "device/FrameFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace sorvana::test {

void RecordingPause::wait(int milliseconds)
{
    waits.push_back(milliseconds);
    if (beforeWait)
        beforeWait(milliseconds);
    const auto scaled = std::chrono::microseconds(static_cast<long long>(milliseconds * scale_ * 1000));
    if (scaled.count() > 0)
        std::this_thread::sleep_for(scaled);
}

PtyPair::PtyPair()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    path_ = QString::fromLocal8Bit(::ptsname(master_));
    // Held open so the box side can be read and written while the program's side is closed.
    held_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    termios t{};
    ::tcgetattr(held_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(held_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    hangUp();
}

void PtyPair::write(const std::string& bytes) const
{
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void PtyPair::writePaced(const std::string& bytes, int gapMicroseconds) const
{
    for (char byte : bytes) {
        write(std::string(1, byte));
        std::this_thread::sleep_for(std::chrono::microseconds(gapMicroseconds));
    }
}

std::string PtyPair::readAvailable() const
{
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

termios PtyPair::programSettings() const
{
    termios t{};
    ::tcgetattr(held_, &t);
    return t;
}

int PtyPair::programBaudRate() const
{
    const termios t = programSettings();
    switch (::cfgetospeed(&t)) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    default:
        return 0;
    }
}

void PtyPair::hangUp()
{
    if (held_ >= 0)
        ::close(held_);
    if (master_ >= 0)
        ::close(master_);
    held_ = master_ = -1;
}

PortsFolder::PortsFolder() = default;

void PortsFolder::link(int portNumber, const QString& target) const
{
    const QString name = QDir(dir_.path()).filePath(QStringLiteral("com%1").arg(portNumber));
    QFile::remove(name);
    ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
}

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
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int failed = ::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    toBox_ = input[1];
    fromBox_ = output[0];
    ::fcntl(fromBox_, F_SETFL, O_NONBLOCK);
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program.toStdString());
    }
    QElapsedTimer clock;
    clock.start();
    while (!partial_.contains('\n') && clock.elapsed() < 5000)
        readReports(100);
    const int end = partial_.indexOf('\n');
    path_ = QString::fromLocal8Bit(partial_.left(end)).trimmed();
    partial_.remove(0, end + 1);
    if (path_.isEmpty())
        throw std::runtime_error("the box simulator named no line");
}

BoxSim::~BoxSim()
{
    if (pid_ > 0) {
        command(QStringLiteral("quit"));
        ::close(toBox_);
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
    }
    if (fromBox_ >= 0)
        ::close(fromBox_);
}

void BoxSim::command(const QString& line)
{
    const QByteArray text = (line + QLatin1Char('\n')).toLatin1();
    [[maybe_unused]] const ssize_t n = ::write(toBox_, text.constData(), static_cast<size_t>(text.size()));
}

void BoxSim::commandAndWait(const QString& line)
{
    command(line);
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    ASSERT_TRUE(waitForReport(QStringLiteral("done ") + word)) << line.toStdString();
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
    const int end = partial_.lastIndexOf('\n');
    if (end >= 0) {
        for (const QByteArray& line : partial_.left(end).split('\n'))
            reports_ << QString::fromLatin1(line);
        partial_.remove(0, end + 1);
    }
    return reports_;
}

bool BoxSim::waitForReport(const QString& line, int timeoutMs)
{
    return waitUntil(
        [&] {
            readReports(1);
            return reports().contains(line);
        },
        timeoutMs);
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
    reports();
    reports_.clear();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HangGuard::HangGuard(int seconds, std::string what)
    : watcher_([this, seconds, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return disarmed_; })) {
              std::fprintf(stderr, "hang: %s did not end within %d s\n", what.c_str(), seconds);
              std::fflush(stderr);
              std::_Exit(3);
          }
      })
{
}

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(mutex_);
        disarmed_ = true;
    }
    done_.notify_all();
    watcher_.join();
}

long readerCpuTicks()
{
    long ticks = -1;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "serial-reader")
            continue;
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // Fields after the name in parentheses; utime and stime are the 14th and 15th.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        ticks = std::max(ticks, 0L) + fields.value(11).toLong() + fields.value(12).toLong();
    }
    return ticks;
}

std::string frameFor(int x, int y, int z)
{
    auto field = [](int v) {
        char text[16];
        const unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        std::snprintf(text, sizeof text, "%c%5u.%03u", v < 0 ? '-' : ' ', magnitude / 1000, magnitude % 1000);
        return std::string(text);
    };
    return "X" + field(x) + "Y" + field(y) + "Z" + field(z);
}

std::string identificationAnswerBytes()
{
    return std::string(kIdentificationAnswer.begin(), kIdentificationAnswer.end());
}

}  // namespace sorvana::test
