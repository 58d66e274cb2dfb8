// The readout cycle with the simulated library as its source: loaded and installed by the
// device session's start, read by "sensorwert" through the session in every cycle.
#include "device/DeviceSession.h"
#include "device/KelvrinLibrary.h"
#include "readout/ReadoutCycle.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedSensorLibrary.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace sorvana {
namespace {

// Records what the cycle asks of the windows.
class RecordingHost : public CycleHost {
public:
    void setStatusText(const QString& text) override { statusTexts << text; }
    void setReferenceCaption(AxisId axis, const QString& caption) override { captions[channelOf(axis)] << caption; }
    void hideLinearReferenceButtons() override {}
    void enableReferenceButtons() override {}
    void disablePeriodLengthEdits() override {}
    void refreshValueBox(AxisId) override {}
    void referenceFound(AxisId) override {}
    void showAxis(AxisId axis, const AxisPicture& picture) override
    {
        // Axes without an error leave no trace here, so the recorded list holds one entry for each
        // call that carried a non-zero code.
        if (picture.errorCode != 0)
            errors.emplace_back(axis, picture.errorCode);
    }
    QString readComSetting() override
    {
        // The flag is how the tests tell that the cycle asked for a COM port instead of staying
        // with the library.
        serialPathTried = true;
        return QStringLiteral("Error");
    }
    void openSerialPort() override {}
    void searchPortsAndAsk() override {}
    QString statusText() const override { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }

    QStringList statusTexts;
    std::array<QStringList, 4> captions;
    std::vector<std::pair<AxisId, int>> errors;
    bool serialPathTried = false;
};

class SilentLinkHost : public SerialLinkHost {
public:
    void setStatusText(const QString&) override {}
    void setReferenceButtonsEnabled(bool) override {}
    void enableReadoutTimer() override {}
    void enableClearPortCommand() override {}
};

class SensorLibraryCycle : public testing::Test {
protected:
    void TearDown() override
    {
        // The cycle still holds the raw pointer handed over by start(), so no cycle may run after
        // this reset.
        session.reset();
        test::clearSensorSimulatorSettings();
    }

    // The settings travel as environment variables, so they have to be set before the session
    // starts and loads the library. An ASSERT in here ends this helper alone; the calling test
    // body goes on.
    void start(const std::vector<std::pair<const char*, const char*>>& settings)
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_NO_FATAL_FAILURE(test::placeSimulatedLibrary(folder.path()));
        // Removes what an earlier test may have set, so that a variable this test does not name
        // cannot leak in.
        test::clearSensorSimulatorSettings();
        for (const auto& [name, value] : settings)
            qputenv(name, value);
        // The list of system folders is empty, so the copy in the temporary folder is the one that
        // can be found. The same folder, because it exists, also serves as the marker for USB
        // support.
        session = std::make_unique<DeviceSession>(core, linkHost, dialogs,
                                                  DeviceSessionSetup{folder.path(), {{}, folder.path()}, nullptr});
        session->start();
        ASSERT_TRUE(core.state.libraryActive);
        cycle.setDeviceSource(session.get());
    }

    QTemporaryDir folder;
    ReadoutCore core;
    test::ScriptedDialogs dialogs;
    RecordingHost host;
    ReadoutCycle cycle{core, host};
    SilentLinkHost linkHost;
    // Declared last and therefore destroyed first, before the core, the dialogs and the link host
    // it was built with.
    std::unique_ptr<DeviceSession> session;
};

TEST_F(SensorLibraryCycle, FirstCycleIdentifiesTheDevice)
{
    start({{"KELVRIN_SIM_PID", "0x2A02"}, {"KELVRIN_SIM_VERSION", "109"}});
    const DeviceModel* model = findDeviceModel(0x2A02);
    ASSERT_NE(model, nullptr);
    const QString label = QString::fromUtf8(model->label);

    cycle.run();

    EXPECT_TRUE(core.state.deviceIdentified);
    EXPECT_EQ(core.state.modelLabel, label);
    EXPECT_EQ(core.state.deviceDescription, label + ": USB Version 1.09 PID 2A02");
    EXPECT_EQ(host.statusTexts, QStringList{label + " verbunden!"});
    EXPECT_FALSE(host.serialPathTried);
}

TEST_F(SensorLibraryCycle, WithoutDeviceTheFirstCycleTakesTheSerialPath)
{
    // The library itself still loads, as start() asserts; it is the simulated status of 0 that
    // sends the cycle on to the COM setting.
    start({{"KELVRIN_SIM_STATUS", "0"}});

    cycle.run();

    EXPECT_FALSE(core.state.deviceIdentified);
    EXPECT_TRUE(host.serialPathTried);
}

TEST_F(SensorLibraryCycle, ReferenceRunAndCountsReachTheAxes)
{
    // The count 16777000 lies 216 below 2^24 = 16777216, so as a signed 24-bit value it is -216.
    // The error list gives X code 0 and Y code 3.
    start({{"KELVRIN_SIM_REF_CYCLES", "1"}, {"KELVRIN_SIM_VALUES", "16777000"}, {"KELVRIN_SIM_ERRORS", "0,3"}});
    AxisSettings& x = core.settingsOf(AxisId::X);
    x.periodLength = 0.005;
    x.reversed = true;
    x.referenceShift = QStringLiteral("10");

    cycle.run();
    session->sendReferenceCommand(AxisId::X);
    cycle.run();
    cycle.run();

    EXPECT_EQ(host.captions[channelOf(AxisId::X)], (QStringList{"Ref1?", "Ref1 anfahren", "Ref1 OK"}));
    // -216 counts x 0.005, reversed, plus the shift of 10.
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 11.08);
    const std::pair<AxisId, int> yError{AxisId::Y, 3};
    // Three cycles ran, so Y's error is expected three times; X's code 0 was filtered out by the
    // host.
    EXPECT_EQ(host.errors, (std::vector<std::pair<AxisId, int>>(3, yError)));
}

}  // namespace
}  // namespace sorvana
