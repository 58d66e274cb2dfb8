#include "e2e_support.h"

#include "platform/ProgramFolder.h"
#include "readout/ui/ValueBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace sorvana::e2e {

namespace {

constexpr const char* kSensorSimulatorSettings[] = {
    "KELVRIN_SIM_PID",    "KELVRIN_SIM_VERSION", "KELVRIN_SIM_STATUS",     "KELVRIN_SIM_ERRORS",
    "KELVRIN_SIM_VALUES", "KELVRIN_SIM_MOTION",  "KELVRIN_SIM_REF_CYCLES", "KELVRIN_SIM_CONTROL",
};

const char* const kAxisLetters[] = {"X", "Y", "Z", "B"};

}  // namespace

void writeSettingsFile(const QString& folder, const SettingsSpec& spec)
{
    QStringList lines;
    if (spec.com)
        lines << QStringLiteral("[Schnittstelle]") << QStringLiteral("COM=%1").arg(*spec.com);
    lines << QStringLiteral("[B-Achse]") << QStringLiteral("B-Achse=false");
    lines << QStringLiteral("[Anzeige]") << QStringLiteral("Anzeige=3");
    lines << QStringLiteral("[Achsenname]") << QStringLiteral("1.=X") << QStringLiteral("2.=Y") << QStringLiteral("3.=Z");
    lines << QStringLiteral("[Referenzpunktverschiebung]");
    for (int a = 0; a < 4; ++a)
        lines << QStringLiteral("Referenzpunktverschiebung %1=%2").arg(QLatin1String(kAxisLetters[a]), spec.referenceShifts[a]);
    lines << QStringLiteral("[Periodenlänge]");
    for (const char* letter : kAxisLetters)
        lines << QStringLiteral("Periodenlänge %1=%2").arg(QLatin1String(letter), spec.periodLength);
    lines << QStringLiteral("[Nachkommastelle]");
    for (const char* letter : kAxisLetters)
        lines << QStringLiteral("Nachkommastelle %1=3").arg(QLatin1String(letter));

    QFile file(settingsFilePath(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

QString iniValue(const QString& filePath, const QString& section, const QString& key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    QString current;
    for (QString line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && current.compare(section, Qt::CaseInsensitive) == 0
            && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QStringLiteral("<missing>");
}

// ---- ports ------------------------------------------------------------------------------

PortLinks::PortLinks(const QString& programFolder) : folder_(QDir(programFolder).filePath(QStringLiteral("ports"))) {}

void PortLinks::link(int portNumber, const QString& target) const
{
    ASSERT_TRUE(QDir().mkpath(folder_));
    const QString name = QDir(folder_).filePath(QStringLiteral("com%1").arg(portNumber));
    QFile::remove(name);
    ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
}

void PortLinks::leaveOthersUnreachable() const
{
    ASSERT_TRUE(QDir().mkpath(folder_));
    const QString nowhere = QDir(folder_).filePath(QStringLiteral("no-such-device"));
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const QString name = QDir(folder_).filePath(QStringLiteral("com%1").arg(n));
        if (QFileInfo(name).isSymLink() || QFileInfo::exists(name))
            continue;
        ASSERT_TRUE(QFile::link(nowhere, name)) << name.toStdString();
    }
}

Pty::Pty()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    path_ = QString::fromLocal8Bit(::ptsname(master_));
}

Pty::~Pty()
{
    if (master_ >= 0)
        ::close(master_);
}

ExclusiveHolder::ExclusiveHolder(const QString& device)
{
    fd_ = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0 && (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd_, TIOCEXCL) != 0)) {
        ::close(fd_);
        fd_ = -1;
    }
}

ExclusiveHolder::~ExclusiveHolder()
{
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
}

bool ExclusiveHolder::stillExclusive() const
{
    int exclusive = 0;
    return fd_ >= 0 && ::ioctl(fd_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// ---- box simulator ------------------------------------------------------------------------

BoxSim::BoxSim(const QStringList& options)
{
    QByteArray program = QByteArrayLiteral(SORVANA_BIN_DIR "/velmora-sim");
    QList<QByteArray> args{program, QByteArrayLiteral("--control")};
    for (const QString& option : options)
        args << option.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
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
    const qsizetype end = partial_.indexOf('\n');
    path_ = QString::fromLocal8Bit(partial_.left(end)).trimmed();
    partial_.remove(0, end + 1);
    if (path_.isEmpty())
        throw std::runtime_error("the box simulator named no line");
}

BoxSim::~BoxSim()
{
    if (pid_ > 0) {
        command(QStringLiteral("quit"));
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
    if (toBox_ >= 0)
        ::close(toBox_);
    if (fromBox_ >= 0)
        ::close(fromBox_);
}

void BoxSim::command(const QString& line)
{
    const QByteArray text = (line + QLatin1Char('\n')).toLatin1();
    [[maybe_unused]] const ssize_t n = ::write(toBox_, text.constData(), static_cast<size_t>(text.size()));
}

bool BoxSim::commandAndWait(const QString& line)
{
    command(line);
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
    for (const QString& line : reports())
        if (line.startsWith(QStringLiteral("rx ")))
            bytes << line.mid(3);
    return bytes;
}

void BoxSim::clearReports()
{
    reports();
    reports_.clear();
}

// ---- waiting ------------------------------------------------------------------------------

void RecordingPause::wait(int milliseconds)
{
    waits.push_back(milliseconds);
    if (beforeWait)
        beforeWait(milliseconds);
    const auto scaled = std::chrono::microseconds(static_cast<long long>(milliseconds * scale * 1000));
    if (scaled.count() > 0)
        std::this_thread::sleep_for(scaled);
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

bool readerThreadRunning()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "serial-reader")
            return true;
    }
    return false;
}

// ---- sensor library -----------------------------------------------------------------------

QString simulatedLibrary(const QString& fileName)
{
    return QStringLiteral(SORVANA_BIN_DIR "/sensorlib/") + fileName;
}

void clearSensorSimulatorSettings()
{
    for (const char* name : kSensorSimulatorSettings)
        qunsetenv(name);
}

// ---- the program --------------------------------------------------------------------------

void ProgramTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    // The ports folder of the program folder, not one named from outside.
    qunsetenv("SORVANA_PORTS_DIR");
    clearSensorSimulatorSettings();
    librarySearch.usbSupportMarker = programPath(QStringLiteral("no-usb-support"));
}

void ProgramTest::TearDown()
{
    windows.reset();
    box.reset();
    clearSensorSimulatorSettings();
}

void ProgramTest::startProgram()
{
    TAnzeige_1::Services services{dialogs, measure, stacking, folder.path(), librarySearch, pause};
    windows = std::make_unique<ProgramWindows>(core, services);
    w().USB_Install();
}

QString ProgramTest::programPath(const QString& name) const
{
    return QDir(folder.path()).filePath(name);
}

QString ProgramTest::settingsPath() const
{
    return settingsFilePath(folder.path());
}

QString ProgramTest::shown(AxisId axis)
{
    return w().block(axis).valueBox->text().trimmed();
}

bool ProgramTest::waitForShown(const std::array<QString, 3>& xyz, int timeoutMs)
{
    return waitUntil(
        [&] { return shown(AxisId::X) == xyz[0] && shown(AxisId::Y) == xyz[1] && shown(AxisId::Z) == xyz[2]; },
        timeoutMs);
}

void ProgramTest::runCycles(int count)
{
    for (int i = 0; i < count; ++i)
        w().SchleifeTimer();
}

QStringList ProgramTest::errorTexts() const
{
    QStringList texts;
    for (const test::ShownBox& b : dialogs.shown)
        if (b.kind == test::ShownBox::Error)
            texts << b.text;
    return texts;
}

}  // namespace sorvana::e2e
