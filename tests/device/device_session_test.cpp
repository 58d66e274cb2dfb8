// The device session on both paths against the real parts: the box simulator on a
// pseudo-terminal reached as "COM" 7 through the program folder's ports folder, and the
// simulated sensor library loaded by the production loader from the program folder.

#include "device/DeviceSession.h"

#include "serial_test_support.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedSensorLibrary.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sorvana::test {
namespace {

// Runs a DeviceSession against a simulated box on a serial port and against a simulated sensor
// library, and looks at the outcome in the ReadoutCore that both paths share. On the serial path a
// reader thread stores the box's counts and readSample brings them into the channels; on the
// library path start loads the library and readSample calls it. Each test calls makeSession first,
// then connectBox or start. Library settings go into the process environment before start, because
// the simulator reads them when it is installed.
constexpr int kPort = 7;

// Holds everything the session refers to, in one temporary program folder per test. The helpers
// use ASSERT, which leaves just the helper itself, so callers wrap connectBox in
// ASSERT_NO_FATAL_FAILURE to stop as well.
class DeviceSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The settings belong to the whole process, so they are cleared before and after each
        // test; otherwise one test's values would configure the next one's simulator.
        clearSensorSimulatorSettings();
    }
    void TearDown() override
    {
        // The session is destroyed first, while the simulator still holds the other end of the
        // pseudo-terminal.
        session.reset();
        box.reset();
        clearSensorSimulatorSettings();
    }

    // The session on the program folder; the library is looked for there only, and this
    // system has USB support when `usb` is set.
    void makeSession(bool usb)
    {
        // With USB support the marker is the program folder, which exists; without it, it is a
        // name in that folder that nothing here creates.
        const QString marker = usb ? folder.path() : QDir(folder.path()).filePath(QStringLiteral("no-usb-support"));
        // The session gets core, host, dialogs and the address of pause, all owned by the fixture,
        // so these have to outlive it.
        session = std::make_unique<DeviceSession>(core, host, dialogs,
                                                  DeviceSessionSetup{folder.path(), {{}, marker}, &pause});
    }
    // The box simulator as "COM" 7, opened and identified through the session.
    void connectBox()
    {
        box = std::make_unique<BoxSim>(QStringList{QStringLiteral("--rate"), QStringLiteral("0")});
        // The link and ComClick have to be in place before openSerialPort, which takes the port
        // number from ComClick.
        ports.link(kPort, box->devicePath());
        core.ComClick = kPort;
        session->openSerialPort();
        ASSERT_TRUE(core.state.serialConnected);
        ASSERT_TRUE(box->waitForReport(QStringLiteral("start")));
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the port
    // links and the session that work inside it.
    QTemporaryDir folder;
    PortLinks ports{QDir(folder.path()).filePath(QStringLiteral("ports"))};
    ReadoutCore core;
    RecordingHost host;
    ScriptedDialogs dialogs;
    RecordingPause pause;  // real waits: the box answers within them
    std::unique_ptr<BoxSim> box;
    std::unique_ptr<DeviceSession> session;
};

// The box sends three values, which arrive multiplied by 1000: 12.345 becomes 12345 and -1 becomes
// -1000. The 77, 5 and 3 planted beforehand show that readSample leaves channel B, the status and
// the error codes alone on this path.
TEST_F(DeviceSessionTest, SerialBoxCountsFillTheLinearChannelsOnly)
{
    makeSession(false);
    ASSERT_NO_FATAL_FAILURE(connectBox());
    EXPECT_EQ(host.statusTexts, QStringList{QStringLiteral("Velmora an COM7 angeschlossen!")});
    EXPECT_TRUE(session->serialPortOpen());
    core.sample.channelValue[3] = 77;
    core.sample.status = 5;
    core.sample.channelErrorCode[0] = 3;

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame 12.345 -1 100.5")));
    // The simulator's acknowledgement does not mean that the reader thread has taken the frame in,
    // so readSample is repeated until the count arrives.
    ASSERT_TRUE(waitUntil([&] {
        session->readSample();
        return core.sample.channelValue[0] == 12345;
    }));
    EXPECT_EQ(core.sample.channelValue[1], -1000);
    EXPECT_EQ(core.sample.channelValue[2], 100500);
    EXPECT_EQ(core.sample.channelValue[3], 77) << "B is not the box's";
    EXPECT_EQ(core.sample.status, 5);
    EXPECT_EQ(core.sample.channelErrorCode[0], 3);
    EXPECT_GE(session->serialHealth().framesAccepted, 1u);
    EXPECT_FALSE(session->serialHealth().gone);
}

// Checks the order inside the blocking serial command: the state is reset first, then the bytes go
// out with three waits of 100, and the mark from the box sets the state to found later, through
// the reader.
TEST_F(DeviceSessionTest, SerialReferenceCommandResetsTheStateAndTheMarkSetsItFound)
{
    makeSession(false);
    ASSERT_NO_FATAL_FAILURE(connectBox());
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 4 5 6")));
    // Starts from "found", since from "none" a missing reset would go unnoticed.
    core.setReferenceState(AxisId::Y, kReferenceFound);
    // Drops the reports and waits left over from connecting, so that the checks below see those of
    // the reference command alone.
    box->clearReports();
    pause.waits.clear();
    std::vector<double> stateAtWait;
    pause.beforeWait = [&](int) { stateAtWait.push_back(core.referenceState(AxisId::Y)); };

    ASSERT_EQ(session->referencePath(AxisId::Y), DeviceSession::ReferencePath::Serial);
    session->sendReferenceCommand(AxisId::Y);
    // The hook refers to the local stateAtWait, while pause lives on into TearDown, so it is
    // detached before the test body ends.
    pause.beforeWait = nullptr;

    EXPECT_EQ(pause.waits, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(stateAtWait, (std::vector<double>{kReferenceNone, kReferenceNone, kReferenceNone}))
        << "the state is 0 before the first byte goes out";
    ASSERT_TRUE(box->waitForReport(QStringLiteral("mark")));
    // The mark comes in on the reader thread, so the state is polled and not read once.
    EXPECT_TRUE(waitUntil([&] { return core.referenceState(AxisId::Y) == kReferenceFound; }));
    EXPECT_EQ(session->serialLink().referenceAxis(), 2);
}

// Closing ends the thread but clears neither serialConnected nor the stored counts, so readSample
// afterwards still delivers 3 x 1000 = 3000.
TEST_F(DeviceSessionTest, CloseEndsTheReaderAndKeepsTheLastCounts)
{
    makeSession(false);
    ASSERT_NO_FATAL_FAILURE(connectBox());
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame 1 2 3")));
    // Waits on the stored count itself, without readSample, so the channel value checked after
    // close can only have been copied after it.
    ASSERT_TRUE(waitUntil([&] { return core.sample.serialCount[2].load() == 3000; }));

    session->close();

    EXPECT_FALSE(session->serialPortOpen());
    EXPECT_FALSE(readerThreadRunning());
    EXPECT_TRUE(core.state.serialConnected) << "the readout goes on with the last values";
    session->readSample();
    EXPECT_EQ(core.sample.channelValue[2], 3000);
    session->close();  // a second close finds nothing to end
    EXPECT_FALSE(session->serialPortOpen());
}

// The environment is set before start, as later changes would miss the installation. Unlike the
// box, the library also delivers the fourth channel, B.
TEST_F(DeviceSessionTest, StartLoadsAndInstallsTheLibraryAndReadSampleCallsSensorwert)
{
    placeSimulatedLibrary(folder.path());
    qputenv("KELVRIN_SIM_PID", "0x2A01");
    qputenv("KELVRIN_SIM_VALUES", "1000,2000,3000,4000");
    makeSession(true);

    session->start();

    ASSERT_TRUE(core.state.libraryActive);
    EXPECT_EQ(core.sample.status, 1.0);
    EXPECT_EQ(core.sample.productId, 0x2A01);
    EXPECT_TRUE(dialogs.shown.empty());
    session->readSample();
    EXPECT_EQ(core.sample.channelValue[0], 1000);
    EXPECT_EQ(core.sample.channelValue[3], 4000) << "the library fills B too";
    EXPECT_GT(core.sample.version, 0);
}

// USB support is present but no library was placed, so start reports it in one dialog. After that
// readSample leaves the planted 5 alone, and a reference command returns without waiting.
TEST_F(DeviceSessionTest, MissingLibraryIsReportedOnceAndNothingIsRead)
{
    makeSession(true);
    session->start();
    EXPECT_FALSE(core.state.libraryActive);
    EXPECT_EQ(dialogs.texts(), QStringList{sensorLibraryMissingMessage()});
    core.sample.channelValue[0] = 5;
    session->readSample();
    EXPECT_EQ(core.sample.channelValue[0], 5);
    session->sendReferenceCommand(AxisId::X);  // no path: nothing happens, nothing waits
    EXPECT_TRUE(pause.waits.empty());
    session->close();
}

// Library and USB support are both there, so the port opened beforehand is the one thing that
// keeps start from loading. No dialog appears either, because this is not a failure.
TEST_F(DeviceSessionTest, StartLoadsNoLibraryWhileASerialPortIsOpen)
{
    placeSimulatedLibrary(folder.path());
    makeSession(true);
    ASSERT_NO_FATAL_FAILURE(connectBox());
    session->start();
    EXPECT_FALSE(core.state.libraryActive);
    EXPECT_TRUE(dialogs.shown.empty());
}

// With one cycle configured, the first reading after the command shows approach and the second
// shows found. The state moves on with the readSample calls, not with time, so the number of calls
// matters here.
TEST_F(DeviceSessionTest, LibraryReferenceRunGoesThroughApproachToFound)
{
    placeSimulatedLibrary(folder.path());
    qputenv("KELVRIN_SIM_REF_CYCLES", "1");
    makeSession(true);
    session->start();
    ASSERT_TRUE(core.state.libraryActive);
    session->readSample();
    ASSERT_EQ(core.referenceState(AxisId::Z), kReferenceNone);

    ASSERT_EQ(session->referencePath(AxisId::Z), DeviceSession::ReferencePath::Library);
    session->sendReferenceCommand(AxisId::Z);
    EXPECT_TRUE(pause.waits.empty()) << "the library's command does not block";
    session->readSample();
    EXPECT_EQ(core.referenceState(AxisId::Z), kReferenceApproach);
    session->readSample();
    EXPECT_EQ(core.referenceState(AxisId::Z), kReferenceFound);
    EXPECT_EQ(core.referenceState(AxisId::X), kReferenceNone);
}

// With the box connected and the library active, X, Y and Z are referenced on the box and
// B (which the box cannot reference) through the library.
TEST_F(DeviceSessionTest, ReferencePathFollowsTheConnectedSource)
{
    // One combination of sources and an axis. Serial wins for X, Y and Z whenever the box is
    // connected; B goes to the library or, without one, has no path.
    struct Case {
        bool serial;
        bool library;
        AxisId axis;
        DeviceSession::ReferencePath path;
    };
    using P = DeviceSession::ReferencePath;
    placeSimulatedLibrary(folder.path());
    makeSession(true);
    session->start();
    ASSERT_TRUE(core.state.libraryActive);
    for (const Case& c : {Case{true, true, AxisId::X, P::Serial}, Case{true, true, AxisId::Z, P::Serial},
                          Case{true, true, AxisId::B, P::Library}, Case{true, false, AxisId::B, P::None},
                          Case{true, false, AxisId::Y, P::Serial}, Case{false, true, AxisId::Y, P::Library},
                          Case{false, true, AxisId::B, P::Library}, Case{false, false, AxisId::X, P::None}}) {
        // The flags are set by hand, so the serial cases need no simulated box.
        core.state.serialConnected = c.serial;
        core.state.libraryActive = c.library;
        EXPECT_EQ(session->referencePath(c.axis), c.path)
            << "serial " << c.serial << " library " << c.library << " axis " << axisNumberOf(c.axis);
    }
}

// libraryActive stays set after close, so readSample still goes to the library, and that is how
// the changed status becomes visible. The status of 1 asserted beforehand ties the change to
// close.
TEST_F(DeviceSessionTest, CloseCallsUsbCloseAndTheLibraryStaysActive)
{
    placeSimulatedLibrary(folder.path());
    makeSession(true);
    session->start();
    session->readSample();
    ASSERT_EQ(core.sample.status, 1.0);

    session->close();

    EXPECT_TRUE(core.state.libraryActive);
    session->readSample();
    EXPECT_NE(core.sample.status, 1.0) << "after \"USBClose\" the unit no longer reports itself connected";
}

}  // namespace
}  // namespace sorvana::test
