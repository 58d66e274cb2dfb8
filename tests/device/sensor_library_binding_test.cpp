// The binding's four entry points against the simulated library, loaded through the
// production loader from a temporary program folder. The simulator is configured by its
// environment settings, which it reads when "install" is called.
#include "device/KelvrinLibrary.h"
#include "support/SimulatedSensorLibrary.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sorvana {
namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

using Channels = std::array<double, 12>;

// Loads, binds and installs a simulated library through start and keeps the DeviceSample that its
// calls write into. start may run several times in a test, each time with a new library but the
// same sample, so values left by an earlier run stay until something overwrites them.
class SensorLibraryBinding : public testing::Test {
protected:
    void SetUp() override { test::clearSensorSimulatorSettings(); }
    void TearDown() override
    {
        // Released before the fixture deletes the folder that holds the library file.
        library.reset();
        test::clearSensorSimulatorSettings();
    }

    // A fresh copy of the simulated library in its own program folder, loaded, bound and
    // installed with these settings.
    void start(const Settings& settings)
    {
        library.reset();
        // A new folder for each start gives the system loader a file it has not seen, so the copy
        // begins with its own static state. Earlier folders stay until the fixture ends.
        folders.emplace_back(std::make_unique<QTemporaryDir>());
        const QString folder = folders.back()->path();
        ASSERT_NO_FATAL_FAILURE(test::placeSimulatedLibrary(folder));
        // Without this, a setting from an earlier start in the same test would still apply where
        // the new list does not name it.
        test::clearSensorSimulatorSettings();
        for (const auto& [name, value] : settings)
            qputenv(name, value);

        // The folder also serves as the marker for USB support, which is present because the
        // folder exists.
        LibraryLoadResult result = loadSensorLibrary(folder, {{}, folder});
        ASSERT_EQ(result.state, LibraryLoadState::Active) << result.detail.toStdString();
        library = std::move(result.library);
        // The simulator reads its environment here, so the settings above have to be complete by
        // now.
        library->install(sample);
    }

    // Reference state of one channel after each of `calls` "sensorwert" calls.
    std::vector<double> referenceStates(int channel, int calls)
    {
        // Also leaves the last reading in sample, which callers use to look at the other channels.
        std::vector<double> states;
        for (int i = 0; i < calls; ++i) {
            library->sensorwert(sample);
            states.push_back(sample.channelReferenceState[channel]);
        }
        return states;
    }

    Channels errorCodes() const { return sample.channelErrorCode; }

    // library is declared last and so destroyed first, before the sample it writes to and the
    // folders its file lies in.
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    DeviceSample sample;
    std::unique_ptr<SensorLibrary> library;
};

TEST_F(SensorLibraryBinding, InstallFillsStatusAndProductIdOnly)
{
    // With status 0 the product identifier is 0 as well, although 0x2A11 is configured. 70000 does
    // not fit 16 bits and has to arrive whole.
    struct Case {
        Settings settings;
        double status;
        double productId;
    };
    const Case cases[] = {
        {{{"KELVRIN_SIM_PID", "0x2A20"}}, 1.0, 0x2A20},
        {{{"KELVRIN_SIM_PID", "70000"}}, 1.0, 70000},
        {{{"KELVRIN_SIM_STATUS", "0"}, {"KELVRIN_SIM_PID", "0x2A11"}}, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productId);
        // start keeps the sample, so the previous row's values are wiped; otherwise a row could
        // pass on what its predecessor left.
        sample.status = sample.productId = 0;
        start(c.settings);
        EXPECT_EQ(sample.status, c.status);
        EXPECT_EQ(sample.productId, c.productId);
        // The version and the unused arguments of "install" go to places of the binding's own.
        EXPECT_EQ(sample.version, 0.0);
        EXPECT_EQ(sample.channelValue, Channels{});
        EXPECT_EQ(sample.channelReferenceState, Channels{});
        EXPECT_EQ(sample.channelErrorCode, Channels{});
    }
}

// The simulator's default product identifier has to be one that findDeviceModel knows; otherwise a
// run without settings would show an unknown device.
TEST_F(SensorLibraryBinding, SimulatorWithoutSettingsIsAKnownModel)
{
    start({});
    EXPECT_EQ(sample.status, 1.0);
    EXPECT_NE(findDeviceModel(sample.productId), nullptr);
}

// The forty locations are 3 x 12 channel fields, status, version and two unused arguments. Each
// group has its own thousand and each channel its own offset, so a swapped pointer shows: 2003 in
// channelErrorCode would be the reference state of channel 3.
TEST_F(SensorLibraryBinding, SensorwertFillsAllFortyLocationsInOrder)
{
    // "pattern": value of channel c 1000 + c, reference state 2000 + c, error 3000 + c.
    start({{"KELVRIN_SIM_MOTION", "pattern"}, {"KELVRIN_SIM_PID", "0x2A31"}, {"KELVRIN_SIM_VERSION", "112"}});

    library->sensorwert(sample);

    for (int c = 0; c < 12; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(sample.channelValue[c], 1000.0 + c);
        EXPECT_EQ(sample.channelReferenceState[c], 2000.0 + c);
        EXPECT_EQ(sample.channelErrorCode[c], 3000.0 + c);
    }
    EXPECT_EQ(sample.status, 1.0);
    EXPECT_EQ(sample.version, 112.0);
    // The two unused arguments are not the product identifier or a serial count.
    EXPECT_EQ(sample.productId, 0x2A31);
    for (const auto& count : sample.serialCount)
        EXPECT_EQ(count.load(), 0);
}

// Negative counts appear as 24-bit two's complement: -216 becomes 16777216 - 216 = 16777000, and
// -1 becomes 16777215. An empty or unreadable entry keeps the default of its own place, so
// "5,,junk,-1" still gives 2000 and 3000 in the middle.
TEST_F(SensorLibraryBinding, StillChannelsCarryConfiguredCountsIn24Bits)
{
    struct Case {
        const char* values;  // nullptr: the simulator's defaults
        Channels expectedFirstFour;
    };
    const Case cases[] = {
        {nullptr, {1000, 2000, 3000, 4000}},
        {"16777000,-216,8388608", {16777000, 16777000, 8388608, 4000}},
        {"5,,junk,-1", {5, 2000, 3000, 16777215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values ? c.values : "defaults");
        Settings settings{{"KELVRIN_SIM_MOTION", "still"}};
        // A null pointer leaves the setting out altogether, which is what brings up the defaults.
        if (c.values)
            settings.emplace_back("KELVRIN_SIM_VALUES", c.values);
        start(settings);
        library->sensorwert(sample);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(sample.channelValue[channel], c.expectedFirstFour[channel]) << "channel " << channel;
    }
}

// The readings stay within 0 to 16777215, so a negative count shows as a value above 8388608, half
// the range. The range checks are ASSERTs, so one bad reading ends the loop instead of failing up
// to 1500 times.
TEST_F(SensorLibraryBinding, DemoMotionMovesWithin24BitsAndThroughNegativeCounts)
{
    start({{"KELVRIN_SIM_MOTION", "demo"}});
    Channels first{};
    bool xMoved = false;
    bool zNegative = false;
    for (int call = 0; call < 1500; ++call) {
        library->sensorwert(sample);
        if (call == 0)
            first = sample.channelValue;
        for (int channel = 0; channel < 4; ++channel) {
            ASSERT_GE(sample.channelValue[channel], 0.0);
            ASSERT_LT(sample.channelValue[channel], 16777216.0);
        }
        xMoved = xMoved || sample.channelValue[0] != first[0];
        zNegative = zNegative || sample.channelValue[2] > 8388608.0;
    }
    EXPECT_TRUE(xMoved);
    EXPECT_TRUE(zNegative);
}

// referenceRun counts axes from 1 while the arrays count from 0, so axis 2 is channel 1. Three
// cycles give three readings of 2, then 16 from there on; the other channels stay at 0.
TEST_F(SensorLibraryBinding, ReferenceRunGoesThroughApproachToFound)
{
    start({{"KELVRIN_SIM_REF_CYCLES", "3"}});
    EXPECT_EQ(referenceStates(1, 2), (std::vector<double>{0, 0}));

    library->referenceRun(2);  // Y

    EXPECT_EQ(referenceStates(1, 5), (std::vector<double>{2, 2, 2, 16, 16}));
    for (int channel : {0, 2, 3})
        EXPECT_EQ(sample.channelReferenceState[channel], 0.0) << "channel " << channel;
}

// 0, -1 and 13 lie outside the twelve axis numbers, just below and just above. They have to be
// ignored, not turned into an index beside the arrays.
TEST_F(SensorLibraryBinding, ReferenceRunOfNoChannelChangesNothing)
{
    start({{"KELVRIN_SIM_REF_CYCLES", "0"}});
    for (int axisNumber : {0, -1, 13})
        library->referenceRun(axisNumber);
    library->sensorwert(sample);
    library->sensorwert(sample);
    EXPECT_EQ(sample.channelReferenceState, Channels{});
}

TEST_F(SensorLibraryBinding, ErrorCodesAppearOnTheirChannels)
{
    struct Case {
        const char* errors;
        Channels expected;
    };
    // Unreadable and empty entries count as no error, and so does 1e400, which is beyond the range
    // of double. Channels after the last entry stay at 0.
    const Case cases[] = {
        {"1,2,3,5,7", {1, 2, 3, 5, 7}},
        {"0,3,0,7", {0, 3, 0, 7}},
        {"x,3,,7,1e400", {0, 3, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors);
        start({{"KELVRIN_SIM_ERRORS", c.errors}});
        library->sensorwert(sample);
        EXPECT_EQ(errorCodes(), c.expected);
    }
}

// The simulator looks at the control file on each sensorwert call, so a change shows at the next
// reading without a new installation. A file changes just the settings it names: the error codes
// of the first one still hold after the last.
TEST_F(SensorLibraryBinding, ControlFileChangesTheRunningDevice)
{
    QTemporaryDir controlFolder;
    const QString control = controlFolder.filePath("control");
    // The encoded name is a temporary that lives until this call returns; start copies it into the
    // environment before then.
    start({{"KELVRIN_SIM_CONTROL", QFile::encodeName(control).constData()}});

    library->sensorwert(sample);  // no control file yet
    EXPECT_EQ(errorCodes(), Channels{});

    test::writeFile(control, "KELVRIN_SIM_ERRORS=0,3,0,7\n");
    library->sensorwert(sample);
    EXPECT_EQ(errorCodes(), (Channels{0, 3, 0, 7}));

    // The line ends in CR LF, so the value has to be read without the CR. With status 0 the
    // version reads 0 too.
    test::writeFile(control, "KELVRIN_SIM_STATUS=0\r\n");
    library->sensorwert(sample);
    EXPECT_EQ(sample.status, 0.0);
    EXPECT_EQ(sample.version, 0.0);

    // Unreadable junk and an oversized file leave the device as it was.
    QByteArray junk(100000, '\0');
    // The bytes come from a fixed formula, so a failure can be repeated; they run through the
    // values 0 to 250, line breaks and zero bytes among them.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 131) % 251);
    test::writeFile(control, junk);
    // The status is still the 0 of the previous file: junk neither changes a setting nor brings
    // back the defaults.
    library->sensorwert(sample);
    EXPECT_EQ(sample.status, 0.0);

    test::writeFile(control, "KELVRIN_SIM_STATUS=1\nKELVRIN_SIM_VALUES=-216\n");
    library->sensorwert(sample);
    EXPECT_EQ(sample.status, 1.0);
    EXPECT_EQ(sample.channelValue[0], 16777000.0);
    EXPECT_EQ(errorCodes(), (Channels{0, 3, 0, 7}));
}

// close ends the connection but leaves the library loaded and callable, so the next sensorwert
// still runs and reports status 0.
TEST_F(SensorLibraryBinding, SensorwertAfterCloseReportsNoDevice)
{
    start({});
    library->sensorwert(sample);
    ASSERT_EQ(sample.status, 1.0);

    library->close();
    library->sensorwert(sample);

    EXPECT_EQ(sample.status, 0.0);
}

}  // namespace
}  // namespace sorvana
