// Frames of the measuring box to counts: value x 1000 truncated toward zero, or nothing.

#include "device/FrameParser.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvana {
namespace {

// Checks two steps from text to counts: parseFrame takes a whole frame of 33 bytes with its fields
// in the order X, Y, Z, and parseFrameValue takes the text of a single field. Each has a table of
// texts with the counts expected, where std::nullopt means refusal. One bad field voids the whole
// frame, so a caller gets three counts or none.
struct FrameCase {
    const char* name;
    std::string frame;
    std::optional<SerialCounts> counts;
};

const FrameCase kFrameCases[] = {
    {"example frame", "X    12.345Y-    1.000Z  100.5000", SerialCounts{12345, -1000, 100500}},
    {"blanks inside a value are zeros", "X- 1 2.345Y     1.000Z     0.0000", SerialCounts{-102345, 1000, 0}},
    {"fields of other widths", "X1.5Y-2.25Z333333.333333333333333", SerialCounts{1500, -2250, 333333333}},
    {"32 bytes", "X   12.345Y-    1.000Z  100.5000", std::nullopt},
    {"34 bytes", "X     12.345Y-    1.000Z  100.5000", std::nullopt},
    {"starts with Y", "Y    12.345X-    1.000Z  100.5000", std::nullopt},
    {"Z before Y", "X    12.345Z-    1.000Y  100.5000", std::nullopt},
    {"no Z", "X    12.345Y-    1.000   100.5000", std::nullopt},
    {"X value no number", "X    1a.345Y-    1.000Z  100.5000", std::nullopt},
    {"empty X value", "XY-    1.0000000000Z  100.5000000", std::nullopt},
    {"Z value too large for 32 bits", "X   12.345Y-    1.000Z2147483.648", std::nullopt},
    {"32-bit limits", "X2147483.647Y-2147483.648Z0.00000", SerialCounts{2147483647, -2147483647 - 1, 0}},
};

class FrameParserTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameParserTest, GivesCountsOrNothing)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(parseFrame(c.frame), c.counts);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameParserTest, testing::ValuesIn(kFrameCases),
                         [](const testing::TestParamInfo<FrameCase>& p) {
                             std::string name = p.param.name;
                             // googletest takes letters, digits and underscores in names, so "32
                             // bytes" becomes "32_bytes"; names that differ just in other
                             // characters would collide. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct ValueCase {
    const char* text;
    std::optional<std::int32_t> count;
};

// The limits are those of the count, not of the value: 2147483.647 gives the largest 32-bit
// integer and one thousandth more is refused. The text of twenty nines would overflow 64 bits too.
// The lowest count is written as -2147483647 - 1 because 2147483648 does not fit an int. Blanks
// alone are zero, but an empty text is refused.
const ValueCase kValueCases[] = {
    {"12.3456", 12345},     // truncated, not rounded
    {"-0.0015", -1},        // toward zero
    {"-0.0005", 0},
    {"1.005", 1005},        // exact on the digits, where a double would give 1004.999...
    {"4.35", 4350},
    {"- 12.345", -12345},   // "-  12.345" reads as -0012.345
    {"   ", 0},             // blanks alone are zeros
    {"+7", 7000},
    {"12.", 12000},
    {".5", 500},
    {"2147483.647", 2147483647},
    {"2147483.648", std::nullopt},
    {"-2147483.648", -2147483647 - 1},
    {"-2147483.649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1e3", std::nullopt},
    {"12-3", std::nullopt},
    {"0x10", std::nullopt},
};

class FrameValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(FrameValueTest, IsThousandthsTruncatedTowardZero)
{
    EXPECT_EQ(parseFrameValue(GetParam().text), GetParam().count) << '"' << GetParam().text << '"';
}

// These cases get plain index names; the quoted text in the failure message tells which one it
// was.
INSTANTIATE_TEST_SUITE_P(FrameValues, FrameValueTest, testing::ValuesIn(kValueCases));

}  // namespace
}  // namespace sorvana
