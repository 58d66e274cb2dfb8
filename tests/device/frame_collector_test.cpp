// Collecting the box's bytes into frames and identification answers.

#include "device/FrameCollector.h"
#include "device/FrameFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvana {
namespace {

// Feeds a FrameCollector byte by byte and compares the texts and marks that come out. begin
// chooses what is expected, a frame of 33 bytes or an identification answer of 8; push takes one
// byte and returns true for a reference mark; text is read once complete says so. After each
// complete text begin has to be called again, and it also drops whatever was gathered so far.
const std::string kFrame = "X    12.345Y-    1.000Z  100.5000";
const std::string kOther = "X     1.000Y     2.000Z    3.0000";

struct Collected {
    std::vector<std::string> texts;  // every complete text, in order
    int marks = 0;
};

// Feeds the bytes one by one; a complete text is taken and a new one begun.
Collected collect(const std::string& bytes, bool identification = false)
{
    Collected out;
    FrameCollector collector;
    collector.begin(identification);
    for (char byte : bytes) {
        // A mark is reported by the return value alone and does not enter the text, so it can be
        // counted while the collector is still waiting for an X.
        if (collector.push(byte))
            ++out.marks;
        if (collector.complete()) {
            out.texts.push_back(collector.text());
            collector.begin(identification);
        }
    }
    return out;
}

struct CollectCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> texts;
    int marks;
};

// In the short-frame case 20 bytes are gathered when the next X arrives; they are dropped and the
// X starts over. In the case starting with Y, collecting begins at the inner X, gets 22 bytes and
// gives way in the same manner.
const CollectCase kCases[] = {
    {"frames back to back", kFrame + kOther + kFrame, {kFrame, kOther, kFrame}, 0},
    {"garbage before a frame is skipped", "\x01\xff q7 " + kFrame, {kFrame}, 0},
    {"mark before a frame", "E" + kFrame, {kFrame}, 1},
    {"marks between frames", kFrame + "EE" + kOther, {kFrame, kOther}, 2},
    {"a short frame gives way to the next X", kFrame.substr(0, 20) + kOther, {kOther}, 0},
    {"a frame starting with Y is skipped up to its X",
     "Y    12.345X-    1.000Z  100.5000" + kOther,
     {kOther},
     0},
    {"E inside a frame is frame text", "X    12.3E5Y-    1.000Z  100.5000", {"X    12.3E5Y-    1.000Z  100.5000"}, 0},
    {"the 34th byte of a long frame is skipped", kFrame + "7" + kOther, {kFrame, kOther}, 0},
};

class FrameCollectorTest : public testing::TestWithParam<CollectCase> {};

TEST_P(FrameCollectorTest, FindsFramesAndMarks)
{
    const Collected got = collect(GetParam().bytes);
    EXPECT_EQ(got.texts, GetParam().texts);
    EXPECT_EQ(got.marks, GetParam().marks);
}

// Named by index, because the case names contain blanks, which googletest does not allow in test
// names.
INSTANTIATE_TEST_SUITE_P(FrameBytes, FrameCollectorTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CollectCase>& p) { return "case" + std::to_string(p.index); });

// An E before the answer still counts as a mark and is not one of the eight bytes. An X has no
// special meaning here.
TEST(FrameCollectorIdentificationTest, TakesTheNextEightBytesWithoutLookingForX)
{
    const std::string answer(kIdentificationAnswer.begin(), kIdentificationAnswer.end());
    EXPECT_EQ(collect("E" + answer, true).texts, std::vector<std::string>{answer});
    EXPECT_EQ(collect("E" + answer, true).marks, 1);
    EXPECT_EQ(collect("XYZ12345", true).texts, std::vector<std::string>{"XYZ12345"});
}

// missing counts down with each byte taken; begin in the middle of a frame discards the X gathered
// so far.
TEST(FrameCollectorIdentificationTest, ExpectsEightOrThirtyThreeBytes)
{
    FrameCollector collector;
    collector.begin(true);
    EXPECT_EQ(collector.missing(), 8);
    collector.begin(false);
    EXPECT_EQ(collector.missing(), 33);
    collector.push('X');
    EXPECT_EQ(collector.missing(), 32);
    collector.begin(false);
    EXPECT_TRUE(collector.text().empty());
}

}  // namespace
}  // namespace sorvana
