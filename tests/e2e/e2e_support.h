#pragma once
// Helpers of the whole-program tests: a program folder with a settings file and a ports
// folder, the eight windows built on it, and another program's hold on a port. The box
// simulator, pseudo-terminals, the recording pause, waiting and the simulated sensor
// library are shared with the device tests (tests/support).

#include "device/KelvrinLibrary.h"
#include "platform/Pause.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "app/ProgramWindows.h"
#include "support/BoxSimProcess.h"
#include "support/PortLinks.h"
#include "support/PseudoTerminal.h"
#include "support/ReaderThread.h"
#include "support/RecordingPause.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedSensorLibrary.h"
#include "support/Waiting.h"
#include "support/WindowsFixture.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace sorvana::e2e {

using test::BoxSim;
using test::HangGuard;
using test::placeSimulatedLibrary;
using test::PortLinks;
using test::PtyPair;
using test::readerThreadRunning;
using test::RecordingPause;
using test::SimulatedLibrary;
using test::waitUntil;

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

// The whole program on a temporary program folder. Tests write the folder first, then
// call startProgram(); the windows are built as the program entry builds them.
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
    bool waitForShown(const std::array<QString, 3>& xyz, int timeoutMs = 10000);
    // Runs `count` readout cycles directly, without serving other events.
    void runCycles(int count);
    QStringList errorTexts() const;

    QTemporaryDir folder;
    PortLinks ports{QDir(folder.path()).filePath(QStringLiteral("ports"))};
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
