#pragma once
// Test helpers of the serial link: a recording host, a recording pause, pseudo-terminals
// owned by the test, a ports folder, the box simulator as a child process, and a guard
// that stops the test program when a step hangs.

#include "device/FrameParser.h"
#include "device/SerialLink.h"
#include "platform/Pause.h"
#include "platform/PortMap.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <termios.h>
#include <string>
#include <thread>
#include <vector>

namespace sorvana::test {

class RecordingHost : public SerialLinkHost {
public:
    void setStatusText(const QString& text) override { statusTexts << text; }
    void setReferenceButtonsEnabled(bool enabled) override { referenceButtons.push_back(enabled); }
    void enableReadoutTimer() override { ++readoutTimerEnabled; }
    void enableClearPortCommand() override { ++clearPortEnabled; }

    QStringList statusTexts;
    std::vector<bool> referenceButtons;
    int readoutTimerEnabled = 0;
    int clearPortEnabled = 0;
};

// Records every wait; sleeps `scale` times the asked time (0: not at all). `beforeWait`
// runs first, so a test can look at the line at each step of a protocol.
class RecordingPause : public Pause {
public:
    explicit RecordingPause(double scale = 1.0) : scale_(scale) {}
    void wait(int milliseconds) override;
    std::vector<int> waits;
    std::function<void(int)> beforeWait;

private:
    double scale_;
};

// A pseudo-terminal whose box side the test holds.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    QString path() const { return path_; }
    void write(const std::string& bytes) const;
    // Writes byte by byte, `gapMicroseconds` apart.
    void writePaced(const std::string& bytes, int gapMicroseconds) const;
    // What the program sent so far and the test has not read yet.
    std::string readAvailable() const;
    // The line settings and the speed the program set on its side.
    termios programSettings() const;
    int programBaudRate() const;
    // Closes the box's side: the program sees a hang-up.
    void hangUp();

private:
    int master_ = -1;
    int held_ = -1;
    QString path_;
};

// A folder of "comN" links, as the program's ports folder.
class PortsFolder {
public:
    PortsFolder();
    void link(int portNumber, const QString& target) const;
    PortMap map() const { return PortMap(dir_.path()); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The box simulator program, started with --control. It is started with posix_spawn:
// after a start through the toolkit's process class the thread sanitizer no longer saw
// the window thread's locks and reported races that are none.
class BoxSim {
public:
    explicit BoxSim(const QStringList& options = {});
    ~BoxSim();
    QString devicePath() const { return path_; }
    void command(const QString& line);
    // Runs a command and waits until the simulator confirmed it.
    void commandAndWait(const QString& line);
    // Waits (processing the window thread's events) until the simulator reported `line`.
    bool waitForReport(const QString& line, int timeoutMs = 5000);
    // Every line reported so far, after the path.
    QStringList reports();
    // The bytes the simulator received, as two-digit hex texts.
    QStringList received();
    void clearReports();

private:
    void readReports(int timeoutMs);

    int pid_ = -1;
    int toBox_ = -1;    // the simulator's stdin
    int fromBox_ = -1;  // its stdout
    QString path_;
    QStringList reports_;
    QByteArray partial_;
};

// Processes the window thread's events until `done` or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Waits without serving the window thread's events (the reader's rendezvous then waits).
bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs = 5000);

// Stops the program with a message when it is not disarmed within `seconds`: a hang
// then fails the test instead of blocking the run.
class HangGuard {
public:
    HangGuard(int seconds, std::string what);
    ~HangGuard();

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread watcher_;
};

// Processor time the reader thread ("serial-reader") used so far, in clock ticks; -1
// when there is no such thread.
long readerCpuTicks();

// A 33-byte frame for counts in thousandths (each value as sign, 5 places, point, 3 places).
std::string frameFor(int x, int y, int z);

// The identification answer as the box sends it.
std::string identificationAnswerBytes();

}  // namespace sorvana::test
