// The reader thread on a real pseudo-terminal, the test writing the box's bytes: bursts
// and line-paced bytes, with and without gaps, stale piles, marks and faults.

#include "device/FrameParser.h"
#include "device/SerialThread.h"

#include "serial_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace sorvana::test {
namespace {

constexpr int kLinePaceMicroseconds = 520;  // one byte at 19200 baud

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

// ---- every frame read, however the bytes come -------------------------------------------

// How the box's bytes come over the line: in pieces of `piece` bytes (0: each part in one
// write), `gapMicroseconds` apart, each frame followed at once by the first `lookAhead`
// bytes of the next one.
struct WritePattern {
    const char* name;
    int piece;
    int gapMicroseconds;
    int lookAhead;
};

void PrintTo(const WritePattern& p, std::ostream* os) { *os << p.name; }

class SerialReaderPatternTest : public SerialReaderTest, public testing::WithParamInterface<WritePattern> {};

// The writer waits until the reader has taken each frame before it sends what comes after
// (never more than a frame and a half is waiting, far from stale), however late the window
// thread meets the reader. So every frame is read, in order, with its own counts; a reader
// that threw away the bytes of a wake-up would miss the next frame and the writer would
// wait in vain.
TEST_P(SerialReaderPatternTest, EveryFrameIsReadInOrder)
{
    const WritePattern pattern = GetParam();
    constexpr int kFrames = 20;
    std::string stream;
    std::vector<std::size_t> frameEnds;
    std::vector<SerialCounts> sent;
    for (int i = 1; i <= kFrames; ++i) {
        sent.push_back({100 + i, -i, 1000 * i});
        stream += frameFor(100 + i, -i, 1000 * i);
        frameEnds.push_back(stream.size());
    }
    struct Seen {
        std::mutex mutex;
        std::vector<SerialCounts> counts;  // as they stood once each frame was taken
        bool done = false;
        bool stuck = false;
    };
    auto seen = std::make_shared<Seen>();
    writeInBackground([this, pattern, stream, frameEnds, seen] {
        std::size_t written = 0;
        for (std::size_t i = 0; i < frameEnds.size(); ++i) {
            const std::size_t until = std::min(stream.size(), frameEnds[i] + static_cast<std::size_t>(pattern.lookAhead));
            while (written < until) {
                const std::size_t n = pattern.piece == 0 ? until - written
                                                         : std::min<std::size_t>(pattern.piece, until - written);
                pty.write(stream.substr(written, n));
                written += n;
                if (pattern.gapMicroseconds > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(pattern.gapMicroseconds));
            }
            // Generous: only a reader that never takes the frame ends the wait.
            const bool taken = waitWithoutEvents([&] { return state.framesAccepted.load() >= i + 1; }, 20000);
            std::lock_guard lock(seen->mutex);
            if (!taken) {
                seen->stuck = true;
                break;
            }
            seen->counts.push_back(counts());
        }
        std::lock_guard lock(seen->mutex);
        seen->done = true;
    });
    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(seen->mutex);
            return seen->done;
        },
        60000));
    std::lock_guard lock(seen->mutex);
    EXPECT_FALSE(seen->stuck) << "the reader did not take frame " << seen->counts.size() + 1;
    EXPECT_EQ(seen->counts, sent);
    EXPECT_EQ(state.framesAccepted.load(), static_cast<std::uint64_t>(kFrames)) << "no frame taken twice or made up";
}

INSTANTIATE_TEST_SUITE_P(
    SerialReaderPatterns, SerialReaderPatternTest,
    testing::Values(WritePattern{"OneWriteEach", 0, 0, 0},
                    WritePattern{"ByteByByteWithGaps", 1, kLinePaceMicroseconds, 0},
                    WritePattern{"ContinuousStreamAtLinePace", 1, kLinePaceMicroseconds, 16},
                    WritePattern{"PiecesAcrossFrameBoundaries", 7, 0, 12},
                    WritePattern{"FrameAndHalfOfTheNextInOneWrite", 0, 0, 16}),
    [](const testing::TestParamInfo<WritePattern>& p) { return std::string(p.param.name); });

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
