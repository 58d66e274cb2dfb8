// Losing the box and shutting the link down: never a hang, never a spinning reader.

#include "device/FrameParser.h"
#include "device/SerialLink.h"

#include "serial_test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

namespace sorvana::test {
namespace {

// Runs a whole serial link against a simulated box and takes it down in awkward moments: after the
// box has hung up, while the reader thread waits for the window thread, and a hundred times in a
// row with frames flowing. The fixture ties box, ports folder and readout core together, and the
// tests then start the link with InstallComClick and end it with CloseSerialLink. Whether the test
// serves Qt events decides whether the reader gets past its rendezvous, so the choice between
// waitUntil and waitWithoutEvents matters in each step.
constexpr int kPort = 5;

class SerialShutdownTest : public testing::Test {
protected:
    // The folder link and ComClick must both be in place before the link is started, as they lead
    // from the port number to the box's terminal. The link works on the fixture's core, host and
    // window; tests hold it in a local variable, so it is destroyed before them.
    std::unique_ptr<SerialLink> linkTo(const BoxSim& box, Pause& pause)
    {
        folder.link(kPort, box.devicePath());
        core.ComClick = kPort;
        return std::make_unique<SerialLink>(core, host, folder.map(), pause, &window);
    }
    SerialCounts counts() const
    {
        return {core.sample.serialCount[0].load(), core.sample.serialCount[1].load(), core.sample.serialCount[2].load()};
    }

    QObject window;
    ReadoutCore core;
    RecordingHost host;
    PortLinks folder;
};

TEST_F(SerialShutdownTest, HangUpKeepsTheLastValuesAndTheReaderCostsNoCpu)
{
    BoxSim box({QStringLiteral("--rate"), QStringLiteral("100")});
    RecordingPause pause;
    auto link = linkTo(box, pause);
    link->InstallComClick();
    ASSERT_TRUE(core.state.serialConnected);
    ASSERT_TRUE(box.commandAndWait(QStringLiteral("hold 7 8 9")));
    // The box is told whole units and the counts are thousandths, so 7 arrives as 7000.
    ASSERT_TRUE(waitUntil([&] { return counts() == SerialCounts{7000, 8000, 9000}; }));

    box.command(QStringLiteral("hangup"));  // half a frame, then the box's side closes
    ASSERT_TRUE(waitUntil([&] { return link->deviceGone(); }));
    EXPECT_EQ(counts(), (SerialCounts{7000, 8000, 9000}));

    const long before = readerCpuTicks();
    ASSERT_GE(before, 0) << "the reader thread runs on";
    // The condition is never true, so this simply lets one second pass. A reader that kept polling
    // the dead port would use up much of that second as processor time.
    waitUntil([] { return false; }, 1000);
    const long used = readerCpuTicks() - before;
    EXPECT_LE(used, 5) << "the reader used " << used << " ticks of a second after the hang-up";
    EXPECT_EQ(counts(), (SerialCounts{7000, 8000, 9000}));

    HangGuard guard(10, "CloseSerialLink after a hang-up");
    link->CloseSerialLink();
    EXPECT_FALSE(link->hasReader());
}

TEST_F(SerialShutdownTest, CloseEndsWhileTheReaderWaitsForItsRendezvous)
{
    BoxSim box({QStringLiteral("--rate"), QStringLiteral("100")});
    RecordingPause pause;
    ASSERT_TRUE(box.commandAndWait(QStringLiteral("hold 7 8 9")));
    auto link = linkTo(box, pause);
    link->InstallComClick();  // serves no events meanwhile
    ASSERT_TRUE(core.state.serialConnected);
    ASSERT_TRUE(waitWithoutEvents([&] { return link->framesAccepted() >= 1; }));
    const std::uint64_t accepted = link->framesAccepted();
    // The box goes on sending, so a frame count that stands still for 50 ms shows a blocked reader
    // and not a silent line.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(link->framesAccepted(), accepted) << "the reader must be waiting for the window thread";

    EXPECT_EQ(counts(), (SerialCounts{7000, 8000, 9000})) << "the frame the reader took";
    {
        HangGuard guard(10, "CloseSerialLink during the rendezvous");
        link->CloseSerialLink();
    }
    EXPECT_FALSE(link->hasReader());
    EXPECT_FALSE(readerThreadRunning()) << "the reader ended with the close";
    // Copied before the link goes, to compare with what the host has been told after the late
    // events have run.
    const QStringList reported = host.statusTexts;
    link.reset();
    // The queued rendezvous call runs now, after the link is gone, and changes nothing: the
    // last frame's counts stay, nothing is reported, no reader starts again.
    QCoreApplication::processEvents();
    // A second pass also runs what the first one may have queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (SerialCounts{7000, 8000, 9000}));
    EXPECT_EQ(host.statusTexts, reported);
    EXPECT_FALSE(readerThreadRunning());
}

TEST_F(SerialShutdownTest, StartingAndClosingAHundredTimesWhileFramesFlowNeverHangs)
{
    BoxSim box({QStringLiteral("--rate"), QStringLiteral("200"), QStringLiteral("--stream-at-start")});
    RecordingPause pause(0.1);
    auto link = linkTo(box, pause);
    HangGuard guard(240, "100 starts and closes");
    int withFrames = 0;
    for (int i = 0; i < 100; ++i) {
        core.ComClick = kPort;
        link->InstallComClick();
        ASSERT_TRUE(link->hasReader());
        if (i % 2 == 0) {
            // Half the time the window thread serves the rendezvous before the close,
            // half the time the close meets a reader waiting for it.
            const std::uint64_t before = link->framesAccepted();
            // Two more frames are asked for, not one: the reader can take one frame without the
            // window thread, but the next only after its rendezvous was served. A round that runs
            // out of time is merely not counted.
            if (waitUntil([&] { return link->framesAccepted() > before + 1; }, 1000))
                ++withFrames;
        }
        link->CloseSerialLink();
        ASSERT_FALSE(link->hasReader());
    }
    // One text for each start; closing adds none.
    EXPECT_EQ(host.statusTexts.size(), 100);
    EXPECT_GT(withFrames, 0) << "frames flowed while the link was started and closed";
}

}  // namespace
}  // namespace sorvana::test
