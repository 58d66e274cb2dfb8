// The readout cycle on its own, with a host that records what the windows would show,
// reading through the device session (its serial box's health scripted where it matters).

#include "core/ReadingCheck.h"
#include "core/SensorLibrary.h"
#include "device/DeviceSession.h"
#include "readout/AxisDisplay.h"
#include "readout/AxisOperations.h"
#include "readout/ReadoutCycle.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace sorvana {
namespace {

// Keeps the last value given for each axis and a log of the calls whose number matters. Reading a
// map with [] adds an empty entry for an axis that was never reported, so a test for "nothing was
// reported" has to use count().
class RecordingHost : public CycleHost {
public:
    void setStatusText(const QString& text) override { status = text; }
    void setReferenceCaption(AxisId axis, const QString& caption) override { captions[axis] = caption; }
    void hideLinearReferenceButtons() override { referenceButtonsHidden = true; }
    void enableReferenceButtons() override { referenceButtonsEnabled = true; }
    void disablePeriodLengthEdits() override { periodEditsDisabled = true; }
    void refreshValueBox(AxisId axis) override { refreshed.push_back(axis); }
    void referenceFound(AxisId axis) override { found.push_back(axis); }
    void showAxis(AxisId axis, const AxisPicture& picture) override
    {
        // Kept beside the whole picture so that the error tests can compare a plain number; both
        // come from the same call.
        presented[axis] = picture.errorCode;
        pictures[axis] = picture;
    }
    QString readComSetting() override
    {
        ++comReads;
        return comSetting;
    }
    void openSerialPort() override { ++portOpenings; }
    void searchPortsAndAsk() override { ++portSearches; }
    QString statusText() const override { return status; }

    std::map<AxisId, AxisPicture> pictures;

    QString status;
    std::map<AxisId, QString> captions;
    std::map<AxisId, int> presented;  // 0 = value shown, else the error code
    std::vector<AxisId> refreshed;
    std::vector<AxisId> found;
    bool referenceButtonsHidden = false;
    bool referenceButtonsEnabled = false;
    bool periodEditsDisabled = false;
    // No port number, so a first cycle that asks for the setting goes on to the port search unless
    // a test sets another text.
    QString comSetting = QStringLiteral("Error");
    int comReads = 0;
    int portOpenings = 0;
    int portSearches = 0;
};

// Plays a USB unit: copies a prepared sample on every "sensorwert".
class ScriptedLibrary : public SensorLibrary {
public:
    void install(DeviceSample&) override {}
    void sensorwert(DeviceSample& s) override
    {
        ++reads;
        // The arrays are copied whole, so a channel the test leaves alone reads 0 with no error.
        // The product id is not written here: tests put it into core.sample themselves and it
        // survives the read.
        s.channelValue = channels;
        s.channelErrorCode = errors;
        s.status = status;
        s.version = version;
    }
    void referenceRun(int) override {}
    void close() override {}
    std::array<double, 12> channels{};
    std::array<double, 12> errors{};
    // 1 means connected and delivering; any test that wants red digits from the USB unit relies on
    // it.
    double status = 1.0;
    double version = 105;
    int reads = 0;
};

// With this product id the reference buttons are hidden, and Y, Z and B take their shifts without
// a found reference.
constexpr int kModelWithoutMarks = 0x2A11;
// With this product id the channel values arrive in their final scale and the period lengths are
// not applied.
constexpr int kScalingModel = 0x2A20;

// No port is opened in these tests: the serial link's reports go nowhere.
class SilentLinkHost : public SerialLinkHost {
public:
    void setStatusText(const QString&) override {}
    void setReferenceButtonsEnabled(bool) override {}
    void enableReadoutTimer() override {}
    void enableClearPortCommand() override {}
};

// The session fills the sample; the serial box's health is what the test says.
struct SessionWithScriptedHealth : DeviceSource {
    // Only the health is replaced; samples still come through the real session, so its way from
    // the library or the serial counts into core.sample is tested along with the cycle.
    explicit SessionWithScriptedHealth(DeviceSession& s) : session(s) {}
    void readSample() override { session.readSample(); }
    SerialHealth serialHealth() const override { return health; }
    DeviceSession& session;
    SerialHealth health;
};

// Members are built in the order they are declared: the session refers to the core, the link host
// and the dialogs, the device to the session, the cycle to the core and the host. Moving one above
// something it refers to would hand out an object not yet built.
struct CycleFixture : ::testing::Test {
    ReadoutCore core;
    RecordingHost host;
    SilentLinkHost linkHost;
    test::ScriptedDialogs dialogs;
    DeviceSession session{core, linkHost, dialogs, {}};
    SessionWithScriptedHealth device{session};
    ReadoutCycle cycle{core, host};

    CycleFixture() { cycle.setDeviceSource(&device); }

    // Puts one set of raw counts into the sample and runs a single cycle with the serial box as
    // the connected source. The counts stay in the sample, so a bare cycle.run() afterwards works
    // on the same ones again.
    void runSerial(int x, int y, int z)
    {
        core.state.serialConnected = true;
        core.sample.serialCount[0] = x;
        core.sample.serialCount[1] = y;
        core.sample.serialCount[2] = z;
        cycle.run();
    }
};

// Counts above 8388608 are taken as negative by subtracting 16777216: 8388609 gives -8388607 and
// 16777215 gives -1. The limit itself stays positive, and a count that is already negative passes
// unchanged.
TEST_F(CycleFixture, CorrectsTheSignOf24BitCounts)
{
    struct Case {
        int count;
        double expected;
    };
    for (const Case c : {Case{8388608, 8388608.0}, Case{8388609, -8388607.0}, Case{16777215, -1.0}, Case{0, 0.0},
                         Case{-5, -5.0}}) {
        runSerial(c.count, 0, 0);
        EXPECT_EQ(core.axis(AxisId::X).deviceValue, c.expected) << c.count;
        EXPECT_EQ(core.axis(AxisId::X).position, c.expected) << c.count;
    }
}

// By hand: 16777000 - 16777216 = -216 counts, times 0,005 = -1,08, reversed = 1,08, plus the shift
// of 10 = 11,08. The shift comes after the reversal, otherwise the result would be -8,92.
TEST_F(CycleFixture, ScalesReversesAndAddsTheShiftOnceTheReferenceIsFound)
{
    core.settingsOf(AxisId::X).periodLength = 0.005;
    core.settingsOf(AxisId::X).reversed = true;
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
    core.setReferenceState(AxisId::X, kReferenceFound);
    runSerial(16777000, 0, 0);
    EXPECT_NEAR(core.axis(AxisId::X).position, 11.08, 1e-9);
    EXPECT_EQ(host.captions[AxisId::X], QStringLiteral("Ref1 OK"));
}

TEST_F(CycleFixture, ThirdAxisAsRotaryShowsTheUnreversedZInputOnB)
{
    // B now takes the Z input with Z's period length, 1000 x 0,01 = 10, but not Z's direction. Z
    // itself gets no input and stays at 0, its shift still waiting for the reference.
    core.thirdAxisRotary = true;
    core.settingsOf(AxisId::Z).reversed = true;
    core.settingsOf(AxisId::Z).periodLength = 0.01;
    core.settingsOf(AxisId::Z).referenceShift = QStringLiteral("2,5");
    runSerial(0, 0, 1000);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).position, 10.0);
    EXPECT_EQ(core.axis(AxisId::Z).position, 0.0);

    // The found reference of Z moves Z alone, from 0 to its shift of 2,5. B takes no part of that
    // shift, only its own direction.
    core.setReferenceState(AxisId::Z, kReferenceFound);
    core.settingsOf(AxisId::B).reversed = true;
    runSerial(0, 0, 1000);
    // B's own direction gives -10, shown as 350 within one turn.
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).position, 350.0);
    EXPECT_EQ(host.pictures[AxisId::B].text, QStringLiteral("350,000"));
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Z).position, 2.5);
}

TEST_F(CycleFixture, ReferenceShiftThatIsNoNumberKeepsTheLastGoodValue)
{
    core.setReferenceState(AxisId::Y, kReferenceFound);
    core.settingsOf(AxisId::Y).referenceShift = QStringLiteral("1,5");
    runSerial(0, 100, 0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 101.5);
    // The trailing letter makes the whole text invalid; it is not read as far as it goes. The
    // cycle goes on with the 1,5 it last understood, so a half-typed shift does not make the
    // position jump.
    core.settingsOf(AxisId::Y).referenceShift = QStringLiteral("1,5x");
    runSerial(0, 100, 0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 101.5);
    core.settingsOf(AxisId::Y).referenceShift = QStringLiteral("-2");
    runSerial(0, 100, 0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 98.0);
}

TEST_F(CycleFixture, SerialReferenceRunCaptions)
{
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("5");
    // The request is used up by one cycle: that one answers with "anfahren", later ones show the
    // question mark until the reader reports the mark. Until then the shift of 5 stays out and the
    // position is the plain 1000.
    core.axis(AxisId::X).referenceRequested = true;
    core.setReferenceState(AxisId::X, kReferenceNone);

    runSerial(1000, 0, 0);
    EXPECT_EQ(host.captions[AxisId::X], QStringLiteral("Ref1 anfahren"));
    runSerial(1000, 0, 0);
    EXPECT_EQ(host.captions[AxisId::X], QStringLiteral("Ref1?"));
    runSerial(1000, 0, 0);
    EXPECT_EQ(host.captions[AxisId::X], QStringLiteral("Ref1?"));
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 1000.0);

    core.setReferenceState(AxisId::X, kReferenceFound);  // the reader saw "E"
    runSerial(1000, 0, 0);
    EXPECT_EQ(host.captions[AxisId::X], QStringLiteral("Ref1 OK"));
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 1005.0);
    // The map would keep the old caption, so it is emptied to see whether the second cycle sets
    // one again.
    host.captions.clear();
    runSerial(1000, 0, 0);
    EXPECT_EQ(host.captions.count(AxisId::X), 0u) << "the found caption is set once";
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 1005.0);
}

TEST_F(CycleFixture, FoundReferenceOfYRefreshesItsValueBox)
{
    core.setReferenceState(AxisId::Y, kReferenceFound);
    // Two cycles with the state left at found: the box may be refreshed on the change only, so the
    // log holds Y once.
    runSerial(0, 0, 0);
    runSerial(0, 0, 0);
    EXPECT_EQ(host.refreshed, std::vector<AxisId>{AxisId::Y});
}

TEST_F(CycleFixture, CycleCountStopsAtItsLimit)
{
    // One below the largest 32-bit int. The first run reaches the limit and the second must leave
    // it there, as a further increment would overflow.
    core.state.cycleCount = 2147483646;
    runSerial(0, 0, 0);
    EXPECT_EQ(core.state.cycleCount, 2147483647);
    runSerial(0, 0, 0);
    EXPECT_EQ(core.state.cycleCount, 2147483647);
}

TEST_F(CycleFixture, FirstCycleOpensTheConfiguredPortOrSearches)
{
    // Only a whole number above 0 that fits an int opens a port. Everything else leaves ComClick
    // at 0 and leads to a search, the last text because 99999999999 is beyond the int range.
    struct Case {
        QString setting;
        int port;
        int openings;
        int searches;
    };
    for (const Case& c : {Case{QStringLiteral("5"), 5, 1, 0}, Case{QStringLiteral("Error"), 0, 0, 1},
                          Case{QStringLiteral("0"), 0, 0, 1}, Case{QStringLiteral("COM3"), 0, 0, 1},
                          Case{QStringLiteral("2,5"), 0, 0, 1}, Case{QStringLiteral("-3"), 0, 0, 1},
                          Case{QStringLiteral("99999999999"), 0, 0, 1}}) {
        ReadoutCore fresh;
        RecordingHost h;
        h.comSetting = c.setting;
        // This cycle has no device source, so run() has to manage without one. It is run twice to
        // show that the opening or search is not repeated.
        ReadoutCycle cyc(fresh, h);
        cyc.run();
        cyc.run();
        EXPECT_EQ(fresh.ComClick, c.port) << c.setting.toStdString();
        EXPECT_EQ(h.portOpenings, c.openings) << c.setting.toStdString();
        EXPECT_EQ(h.portSearches, c.searches) << c.setting.toStdString();
        EXPECT_EQ(h.comReads, 1) << "the settings file is read in the first cycle only";
        EXPECT_EQ(fresh.state.comSetting, c.setting);
    }
}

// A version is a number in hundredths whose last two digits are always written: 105 gives 1.05,
// 1234 gives 12.34. A product id is shown as four hex digits, filled up with zeros on the left and
// cut to the low four, so 0x12345 becomes 2345.
TEST(CycleTexts, VersionAndProductIdentifier)
{
    EXPECT_EQ(versionText(105), QStringLiteral("1.05"));
    EXPECT_EQ(versionText(109), QStringLiteral("1.09"));
    EXPECT_EQ(versionText(110), QStringLiteral("1.10"));
    EXPECT_EQ(versionText(112), QStringLiteral("1.12"));
    EXPECT_EQ(versionText(1234), QStringLiteral("12.34"));
    EXPECT_EQ(productIdText(0x2A11), QStringLiteral("2A11"));
    EXPECT_EQ(productIdText(0x1A), QStringLiteral("001A"));
    EXPECT_EQ(productIdText(0x12345), QStringLiteral("2345"));
}

// Makes the scripted library the source: each cycle.run() has the session fetch a sample through
// sensorwert, with status 1 and version 105 unless a test changes them. The serial link stays
// unconnected here.
struct UsbCycleFixture : CycleFixture {
    ScriptedLibrary library;
    void SetUp() override
    {
        core.state.libraryActive = true;
        session.useLibrary(&library);
    }
};

TEST_F(UsbCycleFixture, IdentifiesAKnownModel)
{
    // The description is put together from the label found for this id, versionText(105) and
    // productIdText of the id.
    core.sample.productId = 0x2A01;
    cycle.run();
    EXPECT_TRUE(core.state.deviceIdentified);
    EXPECT_EQ(core.state.modelLabel, QStringLiteral("Tarvenik DX-1"));
    EXPECT_EQ(core.state.deviceDescription, QStringLiteral("Tarvenik DX-1: USB Version 1.05 PID 2A01"));
    EXPECT_EQ(host.status, QStringLiteral("Tarvenik DX-1 verbunden!"));
    EXPECT_TRUE(host.referenceButtonsEnabled);
    EXPECT_FALSE(host.referenceButtonsHidden);
    EXPECT_EQ(host.portSearches, 0) << "an answering USB unit needs no serial port";
}

TEST_F(UsbCycleFixture, UnknownProductStillDrivesTheReadout)
{
    // An id without a known label still counts as identified. The label stays empty, which is why
    // the description begins with the colon; the input is scaled as usual, 100 x 0,5 = 50.
    core.sample.productId = 0x12345;
    core.settingsOf(AxisId::X).periodLength = 0.5;
    library.channels[0] = 100;
    cycle.run();
    EXPECT_TRUE(core.state.deviceIdentified);
    EXPECT_EQ(core.state.modelLabel, QString());
    EXPECT_EQ(core.state.deviceDescription, QStringLiteral(": USB Version 1.05 PID 2345"));
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 50.0);
    EXPECT_EQ(host.captions[AxisId::X], QStringLiteral("Ref1?"));
}

// Red digits are measured digits: only while the USB unit reports it is connected and
// delivering (status 1); without it every axis is grey, B included.
TEST_F(UsbCycleFixture, DigitsAreRedOnlyWhileTheUnitDelivers)
{
    struct Case {
        double status;
        ReadingColour colour;
    };
    // Red comes a second time to show that grey is not kept once the unit delivers again.
    for (const Case c : {Case{1.0, ReadingColour::Red}, Case{0.0, ReadingColour::Grey}, Case{1.0, ReadingColour::Red}}) {
        library.status = c.status;
        cycle.run();
        for (AxisId a : kAllAxes)
            EXPECT_EQ(host.pictures[a].colour, c.colour) << "status " << c.status << " axis " << channelOf(a);
    }
    // The serial link was never connected in this fixture, so without the library there is no
    // source left, although the unit's last status was 1.
    core.state.libraryActive = false;  // no library, no box
    cycle.run();
    for (AxisId a : kAllAxes)
        EXPECT_EQ(host.pictures[a].colour, ReadingColour::Grey) << "axis " << channelOf(a);
}

TEST_F(UsbCycleFixture, UnitWithoutVersionIsIdentifiedAgainEveryCycle)
{
    // Identification is complete only with a version other than 0. Until then each cycle tries
    // again, which shows in the status text coming back after it was emptied.
    library.version = 0;
    core.sample.productId = 0x2A01;
    cycle.run();
    EXPECT_FALSE(core.state.deviceIdentified);
    host.status.clear();
    cycle.run();
    EXPECT_EQ(host.status, QStringLiteral("Tarvenik DX-1 verbunden!"));
}

TEST_F(UsbCycleFixture, ModelWithoutReferenceMarksAddsShiftsOfYZAndBAlways)
{
    core.sample.productId = kModelWithoutMarks;
    // The channels deliver 0, so each position below is the shift alone: 3 where it was added, 0
    // where it was not.
    for (AxisId a : kAllAxes)
        core.settingsOf(a).referenceShift = QStringLiteral("3");
    cycle.run();
    EXPECT_TRUE(host.referenceButtonsHidden);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 0.0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 3.0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Z).position, 3.0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).position, 3.0);
    // X is the exception on this model: its shift still waits for the found state.
    core.setReferenceState(AxisId::X, kReferenceFound);
    cycle.run();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 3.0);
}

TEST_F(UsbCycleFixture, ScalingModelIgnoresPeriodLengths)
{
    core.sample.productId = kScalingModel;
    // Applied to 12,5 this period length would give 0,0125, so a wrong scaling cannot go
    // unnoticed.
    core.settingsOf(AxisId::Y).periodLength = 0.001;
    library.channels[1] = 12.5;
    cycle.run();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 12.5);
    EXPECT_TRUE(host.periodEditsDisabled);
}

// Which codes are shown depends on axis and model: code 4 on X shows nothing, and code 3 on Z is
// shown only by the model without marks. A code that is not shown leaves the axis usable, so the
// refusal follows what is presented and not the raw code.
TEST_F(UsbCycleFixture, PresentsDeviceErrorsPerAxis)
{
    struct Case {
        int productId;
        AxisId axis;
        double code;
        int presented;
    };
    for (const Case c : {Case{0x2A01, AxisId::X, 1, 1}, Case{0x2A01, AxisId::Y, 2, 2}, Case{0x2A01, AxisId::X, 3, 3},
                         Case{0x2A01, AxisId::B, 5, 5}, Case{0x2A01, AxisId::Y, 7, 7}, Case{0x2A01, AxisId::X, 4, 0},
                         Case{0x2A01, AxisId::Z, 3, 0}, Case{kModelWithoutMarks, AxisId::Z, 3, 3}}) {
        core.sample.productId = c.productId;
        // All cases share one library. Codes left from the case before would make the check fail
        // that the other axes still give readings.
        library.errors = {};
        library.errors[channelOf(c.axis)] = c.code;
        cycle.run();
        EXPECT_EQ(host.presented[c.axis], c.presented) << "axis " << channelOf(c.axis) << " code " << c.code;
        // Nothing is taken from an axis whose digits show an error; the others still give.
        const std::optional<QString> refusal = readingsRefusal(core, {c.axis});
        EXPECT_EQ(refusal.has_value(), c.presented != 0) << "axis " << channelOf(c.axis) << " code " << c.code;
        for (AxisId other : kAllAxes) {
            if (other != c.axis) {
                EXPECT_EQ(readingsRefusal(core, {other}), std::nullopt) << "axis " << channelOf(other);
            }
        }
    }
    // The refusal names the axis by its name in the settings. Y is asked for first but has no
    // error, so the message speaks of U alone.
    core.settingsOf(AxisId::X).name = QStringLiteral("U");
    library.errors = {};
    library.errors[channelOf(AxisId::X)] = 1;
    cycle.run();
    EXPECT_EQ(readingsRefusal(core, {AxisId::Y, AxisId::X}),
              QStringLiteral("Keine Messwerte: U zeigt einen Gerätefehler"));
}

TEST_F(UsbCycleFixture, UsbReferenceRunApproachThenFound)
{
    core.settingsOf(AxisId::Y).referenceShift = QStringLiteral("0,5");
    core.axis(AxisId::Y).referenceRequested = true;
    cycle.run();
    EXPECT_EQ(host.captions[AxisId::Y], QStringLiteral("Ref2 anfahren"));
    // Unlike the serial run, the USB run has a state for the approach, and the caption does not
    // fall back to the question mark while it lasts.
    core.setReferenceState(AxisId::Y, kReferenceApproach);
    cycle.run();
    EXPECT_EQ(host.captions[AxisId::Y], QStringLiteral("Ref2 anfahren"));
    core.setReferenceState(AxisId::Y, kReferenceFound);
    cycle.run();
    EXPECT_EQ(host.captions[AxisId::Y], QStringLiteral("Ref2 OK"));
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 0.5);
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

// The serial box's positions stay on the screen when it goes quiet or hangs up, but the
// operator sees at once that they are no longer measured.
struct SerialSilenceFixture : CycleFixture {
    // True only if all linear axes are grey, so a false result says no more than that one of them
    // is not. B is left out and has to be checked by itself.
    bool digitsGrey()
    {
        bool grey = true;
        for (AxisId a : kLinearAxes)
            grey = grey && host.pictures[a].colour == ReadingColour::Grey;
        return grey;
    }
    std::int64_t now = 5000;
    SerialSilenceFixture()
    {
        // The clock reads the fixture's own variable, so a test moves the time by setting now, in
        // milliseconds, and never has to wait.
        cycle.setClock([this] { return now; });
        // No port is opened here, so the text a connection would have left is put in by hand. The
        // tests check that it comes back after an interruption.
        host.status = QStringLiteral("Velmora an COM1 angeschlossen!");
    }
    void frameAt(std::int64_t t, int x)
    {
        now = t;
        // A changed counter is how the cycle learns of a new frame; equal counts alone would not
        // show one, as an axis may stand still. It has to rise before the cycle runs.
        ++device.health.framesAccepted;
        runSerial(x, 0, 0);
    }
    void quietCycleAt(std::int64_t t)
    {
        // Neither counter nor counts change, so the cycle sees the old position and only the time
        // moving on.
        now = t;
        cycle.run();
    }
};

TEST_F(SerialSilenceFixture, OneSecondWithoutFramesGreysTheDigitsAndTheNextFrameRestoresThem)
{
    frameAt(5000, 1000);
    // 999 ms after the last frame is still in time; the cycle at 6000, exactly 1000 ms after it,
    // is the first to turn grey.
    quietCycleAt(5999);
    EXPECT_FALSE(digitsGrey());
    EXPECT_EQ(readingsRefusal(core, {AxisId::X, AxisId::Y}), std::nullopt);
    quietCycleAt(6000);
    EXPECT_TRUE(digitsGrey());
    EXPECT_EQ(host.status, QStringLiteral("Verbindung zur Velmora unterbrochen"));
    EXPECT_EQ(readingsRefusal(core, {AxisId::X}), QStringLiteral("Keine Messwerte: die Anzeige ist grau"));
    EXPECT_EQ(core.axis(AxisId::X).position, 1000) << "the last position stays";

    frameAt(9000, 2000);
    EXPECT_FALSE(digitsGrey());
    EXPECT_EQ(host.status, QStringLiteral("Velmora an COM1 angeschlossen!"));
    EXPECT_EQ(core.axis(AxisId::X).position, 2000);
}

TEST_F(SerialSilenceFixture, AHangUpGreysAtOnceAndStaysGreyWhileTheLineIsGone)
{
    frameAt(5000, 1000);
    device.health.gone = true;
    // Only 10 ms after the frame, so the grey cannot come from the one-second limit.
    quietCycleAt(5010);
    EXPECT_TRUE(digitsGrey());
    // A frame counted before the hang-up was noticed does not bring the box back.
    frameAt(5020, 1000);
    EXPECT_TRUE(digitsGrey());
}

// No device delivers yet: the digits are not measured ones, and the status bar keeps
// what the connection said (no "Verbindung ... unterbrochen" for a box never connected).
TEST_F(SerialSilenceFixture, BeforeABoxIsConnectedTheDigitsAreGreyAndTheStatusStays)
{
    core.state.serialConnected = false;
    // Far beyond the one-second limit, so a silence wrongly counted without a connected box would
    // replace the status text.
    now = 100000;
    cycle.run();
    EXPECT_TRUE(digitsGrey());
    EXPECT_EQ(host.pictures[AxisId::B].colour, ReadingColour::Grey);
    EXPECT_EQ(host.status, QStringLiteral("Velmora an COM1 angeschlossen!"));
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

// The cycle finishes what every axis shows: compensation, zero point, offset, colour
// and error state; the windows only paint the pictures.
struct PictureFixture : CycleFixture {
    struct FixedZeroPoints : ZeroPointSource {
        // B has no place in the array of three and is answered with 0 before the index is formed.
        double zeroPointShift(AxisId axis) override { return axis == AxisId::B ? 0.0 : shift[channelOf(axis)]; }
        std::array<double, 3> shift{};
        // Another name for the X entry, for tests that move X alone. The struct is not to be
        // copied: the reference in a copy would still point into the original's array.
        double& x = shift[0];
    } zeroPoints;
    struct GreenX : HoleGuidance {
        // What arrives belongs to the running cycle: a single runSerial is enough for a test to
        // find its position in seen.
        void update(const GuideReadings& previous) override { seen = previous; }
        bool green(AxisId axis) const override { return on && axis == AxisId::X; }
        // Empty means no target, so the axis keeps showing its position. X has none either until a
        // test sets left.
        std::optional<double> remaining(AxisId axis) const override
        {
            return axis == AxisId::X ? left : std::nullopt;
        }
        bool on = false;
        std::optional<double> left;
        GuideReadings seen;
    } colours;
    PictureFixture()
    {
        cycle.setZeroPointSource(&zeroPoints);
        cycle.setHoleGuidance(&colours);
        core.state.cycleCount = 1;
        // One count is a thousandth of a millimetre, so 100000 counts put X at 100.
        core.settingsOf(AxisId::X).periodLength = 0.001;
    }
    // The text is padded with blanks in front, which are cut off here so that tests compare the
    // number alone.
    QString shownX() { return host.pictures[AxisId::X].text.trimmed(); }
};

TEST_F(PictureFixture, CompensationThenZeroPointThenOffset)
{
    core.toolCompensation.radiusCompensation = 4.99;
    struct Case {
        CompensationMode mode;
        double zeroPoint;
        double offset;
        const char* shown;
    };
    // Compensation is added or taken off, the zero point is subtracted and the offset added. The
    // last case by hand: 100 + 4,99 - 10 + 1,5 = 96,49.
    for (const Case c : {Case{CompensationMode::Plus, 0, 0, "104,990"}, Case{CompensationMode::Minus, 0, 0, "95,010"},
                         Case{CompensationMode::Off, 0, 0, "100,000"}, Case{CompensationMode::Off, 10, 0, "90,000"},
                         Case{CompensationMode::Plus, 10, 1.5, "96,490"}}) {
        core.compensationMode[0] = c.mode;
        zeroPoints.x = c.zeroPoint;
        core.axis(AxisId::X).setOffset = c.offset;
        runSerial(100000, 0, 0);
        EXPECT_EQ(shownX(), QString::fromUtf8(c.shown)) << c.shown;
        EXPECT_DOUBLE_EQ(core.axis(AxisId::X).capturedPosition, 100.0) << "taken before compensation and zero point";
    }
    EXPECT_EQ(host.pictures[AxisId::X].text.left(16), QString(16, QLatin1Char(' '))) << "blanks wipe longer texts";
}

// Y takes the radius and Z the length of the tool, each by its own group; every axis takes
// its own zero point and offset. X 100, Y 25, Z -40; radius 4,99, length 12,5.
TEST_F(PictureFixture, EveryAxisByItsOwnGroupZeroPointAndOffset)
{
    for (AxisId a : kLinearAxes)
        core.settingsOf(a).periodLength = 0.001;
    core.toolCompensation.radiusCompensation = 4.99;
    core.toolCompensation.lengthCompensation = 12.5;
    struct Case {
        std::array<CompensationMode, 3> modes;
        std::array<double, 3> zeroPoints;
        std::array<double, 3> offsets;
        std::array<const char*, 3> shown;
    };
    constexpr auto plus = CompensationMode::Plus;
    constexpr auto minus = CompensationMode::Minus;
    constexpr auto off = CompensationMode::Off;
    // The last case has everything in force at once. X: 100 - 4,99 - 10 + 1 = 86,01. Y: 25 + 4,99
    // + 5 + 2 = 36,99. Z: -40 - 12,5 - 2,5 + 3 = -52. The others change one thing each, so a
    // mix-up between axes shows up by itself.
    const Case cases[] = {
        {{off, plus, off}, {0, 0, 0}, {0, 0, 0}, {"100,000", "29,990", "-40,000"}},
        {{off, minus, off}, {0, 0, 0}, {0, 0, 0}, {"100,000", "20,010", "-40,000"}},
        {{off, off, plus}, {0, 0, 0}, {0, 0, 0}, {"100,000", "25,000", "-27,500"}},
        {{off, off, minus}, {0, 0, 0}, {0, 0, 0}, {"100,000", "25,000", "-52,500"}},
        {{off, off, off}, {0, 0, 2.5}, {0, 0, 0}, {"100,000", "25,000", "-42,500"}},
        {{off, off, off}, {0, -5, 0}, {0, 0, 0}, {"100,000", "30,000", "-40,000"}},
        {{off, off, off}, {0, 0, 0}, {0, 1.25, -0.5}, {"100,000", "26,250", "-40,500"}},
        {{minus, plus, minus}, {10, -5, 2.5}, {1, 2, 3}, {"86,010", "36,990", "-52,000"}},
    };
    for (const Case& c : cases) {
        // Modes, zero points and offsets are written for all three axes in each case, so nothing
        // is carried over from the one before.
        for (AxisId a : kLinearAxes) {
            core.compensationMode[channelOf(a)] = c.modes[channelOf(a)];
            zeroPoints.shift[channelOf(a)] = c.zeroPoints[channelOf(a)];
            core.axis(a).setOffset = c.offsets[channelOf(a)];
        }
        runSerial(100000, 25000, -40000);
        for (AxisId a : kLinearAxes)
            EXPECT_EQ(host.pictures[a].text.trimmed(), QString::fromUtf8(c.shown[channelOf(a)]))
                << "axis " << channelOf(a) << ", case " << c.shown[0] << " " << c.shown[1] << " " << c.shown[2];
    }
}

TEST_F(PictureFixture, ColoursAndErrorStates)
{
    runSerial(100000, 0, 0);
    EXPECT_EQ(host.pictures[AxisId::X].colour, ReadingColour::Red);
    colours.on = true;
    runSerial(100000, 0, 0);
    EXPECT_EQ(host.pictures[AxisId::X].colour, ReadingColour::Green);
    EXPECT_EQ(host.pictures[AxisId::Y].colour, ReadingColour::Red);
    EXPECT_DOUBLE_EQ(colours.seen.x, 100.0) << "the rule sees this cycle's position";

    // runSerial writes only the counts, so the code stays in the sample for both cycles that
    // follow. The layout flag is raised in the cycle that enters the error state and again in the
    // one that leaves it, not in between.
    core.sample.channelErrorCode[0] = 3;
    runSerial(100000, 0, 0);
    EXPECT_EQ(host.pictures[AxisId::X].errorCode, 3);
    EXPECT_EQ(host.pictures[AxisId::X].text, QStringLiteral("  Geschwindigkeitsfehler! "));
    EXPECT_TRUE(host.pictures[AxisId::X].errorLayoutChanged);
    runSerial(100000, 0, 0);
    EXPECT_FALSE(host.pictures[AxisId::X].errorLayoutChanged) << "the layout changes once";
    core.sample.channelErrorCode[0] = 0;
    runSerial(100000, 0, 0);
    EXPECT_TRUE(host.pictures[AxisId::X].errorLayoutChanged);
    EXPECT_EQ(host.pictures[AxisId::X].errorCode, 0);
}

// The guides judge where the spindle stands: the tool's radius compensation is not in
// what they see, the zero point and the set offset are. While "Restweg" is on the digits
// show the distance to go, and the position stays known beside it.
TEST_F(PictureFixture, GuidesSeeTheSpindleAndTheDigitsTheirDistance)
{
    core.toolCompensation.radiusCompensation = 5;
    core.compensationMode[0] = CompensationMode::Plus;
    zeroPoints.x = 10;
    core.axis(AxisId::X).setOffset = 1.5;
    // The target is there from the start, yet the digits keep the position: a distance alone does
    // not switch the display, distanceToGo has to be on as well.
    colours.left = -2.25;
    runSerial(100000, 0, 0);
    EXPECT_EQ(shownX(), QStringLiteral("96,500")) << "100 + 5 - 10 + 1,5";
    EXPECT_DOUBLE_EQ(colours.seen.x, 91.5) << "100 - 10 + 1,5: at the spindle";
    EXPECT_DOUBLE_EQ(colours.seen.xCentre, 91.5) << "no circle centre: relative to the datum";
    EXPECT_FALSE(host.pictures[AxisId::X].remaining) << "Restweg off";

    core.distanceToGo = true;
    runSerial(100000, 0, 0);
    EXPECT_EQ(shownX(), QStringLiteral("-2,250"));
    EXPECT_TRUE(host.pictures[AxisId::X].remaining);
    EXPECT_EQ(host.pictures[AxisId::X].positionText.trimmed(), QStringLiteral("96,500"));
    EXPECT_FALSE(host.pictures[AxisId::Y].remaining) << "Y has no target";
}

// A circle's centre is where the scale read it: no datum, zero point, tool or reference
// shift moves it; a linear factor measures the distance from it as every other length.
TEST_F(PictureFixture, TheCircleCentreStaysWhereTheScaleReadIt)
{
    // The fixture scales only X to thousandths, and Y is needed in the same scale here.
    core.settingsOf(AxisId::Y).periodLength = 0.001;
    runSerial(20000, -5000, 0);  // X 20, Y -5
    zeroAtCircleCentre(core, AxisId::X);
    zeroAtCircleCentre(core, AxisId::Y);
    // Setting the centre does not by itself change what the guides were given; the next cycle
    // works out the distances, 0 on both axes at the same place.
    runSerial(20000, -5000, 0);
    EXPECT_EQ(colours.seen.xCentre, 0.0);
    EXPECT_EQ(colours.seen.yCentre, 0.0);

    // All these changes come together and X must still read 45 - 20 = 25, Y 30 - (-5) = 35, the
    // plain differences on the scale.
    core.axis(AxisId::X).setOffset = -20;  // "Nullen" at the centre
    zeroPoints.x = 7;
    core.toolCompensation.radiusCompensation = 3;
    core.compensationMode[0] = CompensationMode::Minus;
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("55");
    core.setReferenceState(AxisId::X, kReferenceFound);
    runSerial(45000, 30000, 0);  // 25 and 35 from the centre
    EXPECT_DOUBLE_EQ(colours.seen.xCentre, 25.0);
    EXPECT_DOUBLE_EQ(colours.seen.yCentre, 35.0);

    // The factor is in millionths: 25 x (1 + 400e-6) = 25,01. It stretches the distance from the
    // centre, not the place of the centre.
    core.compensationOf(AxisId::X).linearFactor = 400;  // the scale reads 0,04 % short
    runSerial(45000, 30000, 0);
    EXPECT_DOUBLE_EQ(colours.seen.xCentre, 25.01);
}

// A place kept as the scale read it there (as a probing touch is kept) reads, whatever
// has changed since, what the digits read when the spindle comes back to it: the cycle
// itself is the judge. X was at the scale's 45,5 and stands at 10 meanwhile.
TEST_F(PictureFixture, APlaceKeptAsTheScaleReadItReadsAsTheSpindleDoesThere)
{
    runSerial(45500, 0, 0);
    // scaledValue is the count times the period length, before direction, factor, table, shift,
    // zero point and offset. That is why it stays a usable record of the place when any of these
    // changes.
    const double kept = core.axis(AxisId::X).scaledValue;
    ASSERT_DOUBLE_EQ(kept, 45.5);
    AxisReadout& x = core.axis(AxisId::X);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each stays in force for the cases after it, so their order matters and
    // the last one is judged with nearly all of them active.
    const Case changes[] = {
        {"Nullen at 10", [&] { x.setOffset = -10; }},
        {"another zero point", [&] { zeroPoints.x = 7.25; }},
        {"a tool's radius does not count", [&] {
             core.toolCompensation.radiusCompensation = 3;
             core.compensationMode[0] = CompensationMode::Plus;
         }},
        {"the count direction reversed", [&] { core.settingsOf(AxisId::X).reversed = true; }},
        {"a linear factor", [&] { core.compensationOf(AxisId::X).linearFactor = 400; }},
        {"a table before the mark", [&] { core.compensationOf(AxisId::X).table = {{-50, 0.02}, {0, 0}, {100, -0.01}}; }},
        {"the mark found: shift and table in force", [&] {
             core.settingsOf(AxisId::X).referenceShift = QStringLiteral("12,5");
             core.setReferenceState(AxisId::X, kReferenceFound);
         }},
        {"CE", [&] { x.setOffset = 0; }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        // The spindle is moved away first, so that the reading for the kept place has to be
        // calculated and cannot simply be the present one. Only then does it return to 45,5, where
        // the cycle gives the value to compare with.
        runSerial(10000, 0, 0);
        const double read = spindleReadingAt(core, AxisId::X, kept, zeroPoints.x);
        runSerial(45500, 0, 0);
        EXPECT_NEAR(read, x.spindlePosition, 1e-12);
    }
    // In numbers: -45,5182 - 0,0182 + 12,5 - 7,25 = -40,2864. The table is read at -45,5, before
    // the linear factor, between its points -50 (0,02) and 0 (0). The offset is 0 again after
    // "CE", and the radius of 3 does not appear.
    EXPECT_NEAR(x.spindlePosition, -45.5 * (1 + 400e-6) - 0.02 * 45.5 / 50 + 12.5 - 7.25, 1e-12)
        << "by hand: reversed -45,5, 0,04 % long, the table's error there (0,0182) taken off, shift, zero point";
}

}  // namespace
}  // namespace sorvana
