#pragma once
// Helpers of the whole-program tests: a program folder with a settings file and a ports
// folder, the eight windows built on it, pseudo-terminals, the box simulator as a child
// process, a recording pause and a guard against hangs.

#include "device/KelvrinLibrary.h"
#include "platform/Pause.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "readout/ui/ProgramWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowsFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sorvana::e2e {

// What the settings file of a test's program folder says. Every key the load checks is
// written, so the start shows no message.
struct SettingsSpec {
    std::optional<int> com;  // key "COM" of "Schnittstelle"; none: the key is missing
    QString periodLength = QStringLiteral("0,001");  // all four axes: the box counts in µm
    std::array<QString, 4> referenceShifts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                           QStringLiteral("0")};
};

// Writes "Sorvana_Fräsen.ini" into `folder` as the Windows program would (Windows-1252, CRLF).
void writeSettingsFile(const QString& folder, const SettingsSpec& spec);

// The value of `key` in `section` of an INI file as it stands on disk; "<missing>" when absent.
QString iniValue(const QString& filePath, const QString& section, const QString& key);

// The ports folder of a program folder: "comN" links that make devices "COM" N.
class PortLinks {
public:
    explicit PortLinks(const QString& programFolder);
    void link(int portNumber, const QString& target) const;
    // Every number not linked yet gets a link to nowhere, so the search never reaches the
    // serial devices of the machine the tests run on.
    void leaveOthersUnreachable() const;

private:
    QString folder_;
};

// A pseudo-terminal whose program side nobody holds open: a port that opens.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    QString path() const { return path_; }

private:
    int master_ = -1;
    QString path_;
};

// Another program's hold on a serial device: open, locked and in exclusive mode.
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const QString& device);
    ~ExclusiveHolder();
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;
    bool holds() const { return fd_ >= 0; }
    // The terminal is still in exclusive mode.
    bool stillExclusive() const;

private:
    int fd_ = -1;
};

// The box simulator `velmora-sim --control` as a child process, ended by the destructor.
class BoxSim {
public:
    explicit BoxSim(const QStringList& options = {});
    ~BoxSim();
    BoxSim(const BoxSim&) = delete;
    BoxSim& operator=(const BoxSim&) = delete;

    QString devicePath() const { return path_; }
    void command(const QString& line);
    // Sends a command and waits (serving the window thread) until the box confirmed it.
    bool commandAndWait(const QString& line);
    // Waits, serving the window thread, until the box reported `line`.
    bool waitForReport(const QString& line, int timeoutMs = 5000);
    QStringList reports();
    // Bytes the box received since the last clearReports(), as two-digit hex texts.
    QStringList received();
    void clearReports();

private:
    void readReports(int timeoutMs);

    int pid_ = -1;
    int toBox_ = -1;
    int fromBox_ = -1;
    QString path_;
    QStringList reports_;
    QByteArray partial_;
};

// Records every wait of the serial protocol; sleeps `scale` times the time asked.
// `beforeWait` runs first, so a test can look at the window at each wait.
class RecordingPause : public Pause {
public:
    void wait(int milliseconds) override;
    double scale = 1.0;
    std::vector<int> waits;
    std::function<void(int)> beforeWait;
};

// Serves the window thread's events until `done` or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Ends the test program with a message when not disarmed within `seconds`, so a hang
// fails the run instead of blocking it.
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

// A thread named "serial-reader" runs in this process.
bool readerThreadRunning();

// The simulated sensor library of the build ("libkelvrin.so", "libkelvrin_incomplete.so").
QString simulatedLibrary(const QString& fileName);
void clearSensorSimulatorSettings();

// The whole program on a temporary program folder. Tests write the folder first, then
// call createProgram(); the windows are built as the program entry builds them.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the eight windows on `folder` and runs the start sequence (USB_Install).
    void startProgram();
    TAnzeige_1& w() { return *windows->main; }
    QString programPath(const QString& name) const;
    QString settingsPath() const;

    // The digits of an axis as drawn, without the blanks in front.
    QString shown(AxisId axis);
    // Serves the window thread (the readout timer runs the cycles) until X, Y, Z show these.
    bool waitForShown(const std::array<QString, 3>& xyz, int timeoutMs = 5000);
    // Runs `count` readout cycles directly, without serving other events.
    void runCycles(int count);
    QStringList errorTexts() const;

    QTemporaryDir folder;
    PortLinks ports{folder.path()};
    ReadoutCore core;
    test::ScriptedDialogs dialogs;
    ScratchTextMeasure measure;
    test::RecordingStacking stacking;
    // The serial protocol's waits: real sleeps unless a test points `pause` at
    // `recordingPause` (or another pause that outlives the windows).
    RecordingPause recordingPause;
    Pause* pause = nullptr;
    // No USB support unless a test says otherwise; the system's folders are never searched.
    SensorLibrarySearch librarySearch{QStringList(), QString()};
    std::unique_ptr<BoxSim> box;  // ended after the windows
    std::unique_ptr<ProgramWindows> windows;
};

}  // namespace sorvana::e2e
