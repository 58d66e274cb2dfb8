// The reader thread on a real pseudo-terminal, the test writing the box's bytes: bursts
// and line-paced bytes, with and without gaps, stale piles, marks and faults.

#include "device/FrameParser.h"
#include "device/SerialThread.h"

#include "serial_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace sorvana::test {
namespace {

constexpr int kLinePaceMicroseconds = 520;  // one byte at 19200 baud

// Every frame is read while the window thread answers the rendezvous within about two
// frame times; on a loaded machine it may not, and the frames that piled up meanwhile are
// skipped as stale. A reader that threw away the bytes of each wake-up would read almost
// none.
constexpr const char* kMostFrames = "most frames must be read";

class SerialReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.port.open(pty.path()));
        ASSERT_TRUE(state.port.setLineSettings(19200));
        reader = std::make_unique<TSerialThread>(state, core);
    }
    void TearDown() override
    {
        HangGuard guard(10, "reader shutdown");
        reader.reset();
        if (writer.joinable())
            writer.join();
    }

    SerialCounts counts() const
    {
        return {core.sample.serialCount[0].load(), core.sample.serialCount[1].load(), core.sample.serialCount[2].load()};
    }
    bool waitForCounts(const SerialCounts& expected)
    {
        return waitUntil([&] { return counts() == expected; });
    }
    // Writes on a thread of its own while the test serves the window thread's events; the
    // thread may outlive the test body, so `write` must not refer to the body's locals.
    void writeInBackground(std::function<void()> write) { writer = std::thread(std::move(write)); }

    PtyPair pty;
    QObject window;
    ReadoutCore core;
    SerialLinkState state{&window};
    std::unique_ptr<TSerialThread> reader;
    std::thread writer;
};

TEST_F(SerialReaderTest, ReadsFramesSentInOneWriteEach)
{
    constexpr int kFrames = 20;
    writeInBackground([&] {
        for (int i = 1; i <= kFrames; ++i) {
            pty.write(frameFor(i, -i, 1000 * i));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    ASSERT_TRUE(waitForCounts({kFrames, -kFrames, 1000 * kFrames}));
    EXPECT_GE(state.framesAccepted, static_cast<std::uint64_t>(kFrames / 2)) << kMostFrames;
}

TEST_F(SerialReaderTest, ReadsFramesArrivingByteByByteWithGaps)
{
    constexpr int kFrames = 8;
    writeInBackground([&] {
        for (int i = 1; i <= kFrames; ++i) {
            pty.writePaced(frameFor(i, 2 * i, 3 * i), kLinePaceMicroseconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    ASSERT_TRUE(waitForCounts({kFrames, 2 * kFrames, 3 * kFrames}));
    EXPECT_GE(state.framesAccepted, static_cast<std::uint64_t>(kFrames / 2)) << kMostFrames;
}

TEST_F(SerialReaderTest, ReadsAContinuousStreamAtLinePace)
{
    constexpr int kFrames = 30;
    std::string stream;
    for (int i = 1; i <= kFrames; ++i)
        stream += frameFor(100 + i, 0, -i);
    writeInBackground([this, stream] { pty.writePaced(stream, kLinePaceMicroseconds); });
    ASSERT_TRUE(waitForCounts({100 + kFrames, 0, -kFrames}));
    EXPECT_GE(state.framesAccepted, static_cast<std::uint64_t>(kFrames / 2)) << kMostFrames;
}

TEST_F(SerialReaderTest, APileOfFramesIsSkippedToTheNewest)
{
    constexpr int kFrames = 20;
    std::string pile;
    for (int i = 1; i <= kFrames; ++i)
        pile += frameFor(i, i, i);
    pty.write(pile);
    ASSERT_TRUE(waitForCounts({kFrames, kFrames, kFrames}));
    EXPECT_LT(state.framesAccepted, static_cast<std::uint64_t>(kFrames)) << "stale frames must not be worked off one by one";
}

TEST_F(SerialReaderTest, MarkAtTheStartCountsAndTheFrameIsStillRead)
{
    state.referenceAxis = 2;
    writeInBackground([&] { pty.writePaced("E" + frameFor(4000, 5000, 6000), kLinePaceMicroseconds); });
    ASSERT_TRUE(waitForCounts({4000, 5000, 6000}));
    EXPECT_EQ(core.referenceState(AxisId::Y), kReferenceFound);
    EXPECT_EQ(core.referenceState(AxisId::X), kReferenceNone);
    EXPECT_EQ(core.referenceState(AxisId::Z), kReferenceNone);
}

TEST_F(SerialReaderTest, MarkInAStalePileStillCounts)
{
    state.referenceAxis = 3;
    pty.write(frameFor(1, 1, 1));
    // The window thread serves no events: the reader waits for its rendezvous while the
    // box goes on sending.
    ASSERT_TRUE(waitWithoutEvents([&] { return state.framesAccepted == 1; }));
    std::string pile;
    for (int i = 0; i < 10; ++i)
        pile += frameFor(2, 2, 2);
    pty.write(pile + "E" + pile);
    ASSERT_TRUE(waitForCounts({2, 2, 2}));
    EXPECT_EQ(core.referenceState(AxisId::Z), kReferenceFound);
}

TEST_F(SerialReaderTest, MarkWithoutReferenceRunChangesNothing)
{
    pty.write("E" + frameFor(9, 9, 9));
    ASSERT_TRUE(waitForCounts({9, 9, 9}));
    for (AxisId axis : kAllAxes)
        EXPECT_EQ(core.referenceState(axis), kReferenceNone);
}

TEST_F(SerialReaderTest, FaultyBytesNeverStopTheReader)
{
    const std::string faults[] = {
        std::string("\x00\xff\x13garbage\x80", 11),
        frameFor(7, 7, 7).substr(0, 32),                  // 32 bytes
        "Y    77.777X    77.777Z    77.777",              // starts with Y
        "X    7a.777Y    77.777Z    77.777",              // no number
        "X9999999.99Y    77.777Z    77.777",              // too large for 32 bits
        frameFor(7, 7, 7).substr(0, 16),                  // cut off
    };
    int good = 0;
    for (const std::string& fault : faults) {
        ++good;
        pty.write(fault);
        pty.write(frameFor(good, good, good));
        ASSERT_TRUE(waitForCounts({good, good, good})) << "after fault " << good;
    }
    EXPECT_EQ(state.framesAccepted, static_cast<std::uint64_t>(good)) << "no faulty frame was taken";
}

}  // namespace
}  // namespace sorvana::test
