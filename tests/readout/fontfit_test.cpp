// Fitting a font size to a control, with a measure whose sizes are worked out by hand:
// text height = round(1.15 x size), text width = round(characters x size x 0.6).
#include "core/FontFit.h"

#include "support/FixedTextMeasure.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace sorvana {
namespace {

struct FitCase {
    const char* what;
    int width;
    int height;
    const char* sample;
    int heightFactor;
    std::optional<int> minimum;
    int expected;
};

class FitFontSizeTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitFontSizeTest, GivesTheLargestSizeThatFits)
{
    const FitCase& c = GetParam();
    FixedTextMeasure measure;
    EXPECT_EQ(FitFontSize(measure, c.width, c.height, FontSpec{}, QString::fromUtf8(c.sample),
                          c.heightFactor, c.minimum),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FitFontSizeTest,
    testing::Values(
        // Size 74 is 85 pixels high, 75 is 86.
        FitCase{"height limits", 1000, 85, "10", 1, std::nullopt, 74},
        FitCase{"exactly the next size's height", 1000, 86, "10", 1, std::nullopt, 75},
        // Size 10 is 12 high: a control lower than that still gets 9.
        FitCase{"too low for 10", 1000, 11, "10", 1, std::nullopt, 9},
        FitCase{"no height at all", 1000, 0, "10", 1, std::nullopt, 9},
        // Four lines: 4 x 21 = 84 fits 85 at size 18, size 19 needs 4 x 22.
        FitCase{"height factor", 1000, 85, "10", 4, std::nullopt, 18},
        FitCase{"height factor below one counts as one", 1000, 85, "10", 0, std::nullopt, 74},
        // "10" at size 50 is 60 wide, at 51 is 61.
        FitCase{"width limits", 60, 85, "10", 1, std::nullopt, 50},
        FitCase{"width limits below 9", 6, 85, "10", 1, std::nullopt, 5},
        FitCase{"no width: the smallest size", 0, 85, "10", 1, std::nullopt, 1},
        FitCase{"empty sample never limits", 0, 85, "", 1, std::nullopt, 74},
        FitCase{"minimum raises", 6, 85, "10", 1, 9, 9},
        FitCase{"minimum raises a low control", 1000, 0, "10", 1, 20, 20},
        FitCase{"minimum never lowers", 1000, 85, "10", 1, 9, 74},
        // 26 characters: 16 wide at size 1, 31 at size 2.
        FitCase{"group caption", 30, 85, " Längenkorrektur Aus      ", 4, std::nullopt, 1}),
    [](const testing::TestParamInfo<FitCase>& param) {
        std::string name;
        for (const char* p = param.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(FitFontSizeGuards, AMeasureThatNeverGrowsStopsAtTheLargestSize)
{
    FixedTextMeasure flat(0.0, 0.0);
    EXPECT_EQ(FitFontSize(flat, 100, 100, FontSpec{}, "10"), kLargestFontSize);
    EXPECT_EQ(LargestSizeWithinHeight(flat, FontSpec{}, 0), kLargestFontSize);
    EXPECT_LT(flat.calls, 3 * kLargestFontSize);
}

TEST(FitFontSizeGuards, NegativeControlSizesGiveTheSmallestSizes)
{
    FixedTextMeasure measure;
    EXPECT_EQ(FitFontSize(measure, -50, -50, FontSpec{}, "10"), kSmallestFontSize);
    EXPECT_EQ(FitFontSize(measure, -50, -50, FontSpec{}, "10", 1, 9), 9);
}

TEST(RememberingTextMeasure, AsksEachQuestionOnceAndGivesTheSameAnswers)
{
    FixedTextMeasure inner;
    RememberingTextMeasure measure(inner);
    FontSpec bold;
    bold.bold = true;
    FontSpec italic;
    italic.italic = true;
    FontSpec other;
    other.family = QStringLiteral("Courier");

    // Each distinct question reaches the inner measure once, however often it is asked.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(measure.textHeight(FontSpec{}, 10), inner.height(10));
        EXPECT_EQ(measure.textHeight(FontSpec{}, 11), inner.height(11));
        EXPECT_EQ(measure.textHeight(bold, 10), inner.height(10));
        EXPECT_EQ(measure.textHeight(italic, 10), inner.height(10));
        EXPECT_EQ(measure.textHeight(other, 10), inner.height(10));
        EXPECT_EQ(measure.textWidth("10", FontSpec{}, 10), inner.width("10", 10));
        EXPECT_EQ(measure.textWidth("10 ", FontSpec{}, 10), inner.width("10 ", 10));
        EXPECT_EQ(measure.textWidth("10", FontSpec{}, 12), inner.width("10", 12));
        EXPECT_EQ(measure.textWidth("10", bold, 10), inner.width("10", 10));
        EXPECT_EQ(measure.textWidth("", FontSpec{}, 10), 0);
        EXPECT_EQ(inner.calls, 10);
    }
}

TEST(RememberingTextMeasure, KeepsWidthsAndHeightsApart)
{
    // A measure where a width never equals a height shows any mix-up.
    FixedTextMeasure inner(1.0, 100.0);
    RememberingTextMeasure measure(inner);
    EXPECT_EQ(measure.textWidth("", FontSpec{}, 10), 0);
    EXPECT_EQ(measure.textHeight(FontSpec{}, 10), 10);
    EXPECT_EQ(measure.textWidth("", FontSpec{}, 10), 0);
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

// The size searches skip ahead instead of counting one size at a time; for text that
// grows with its size they must land where counting lands.
TEST(FontSizeSearch, LandsWhereCountingOneSizeAtATimeLands)
{
    const FontSpec font;
    for (const double perPoint : {0.37, 1.0, 1.15, 2.9}) {
        FixedTextMeasure measure(perPoint, perPoint * 0.55);
        for (int maxHeight = -5; maxHeight < 1300; maxHeight += 7) {
            int counted = kFitStartSize;
            while (counted < kLargestFontSize && measure.textHeight(font, counted + 1) <= maxHeight)
                ++counted;
            EXPECT_EQ(LargestSizeWithinHeight(measure, font, maxHeight), counted) << perPoint << " " << maxHeight;
        }
        const QString sample = QStringLiteral("-8888,888");
        for (int start : {1, 9, 40, 333, 1000})
            for (int maxWidth = -3; maxWidth < 3000; maxWidth += 31) {
                int counted = start;
                while (counted > kSmallestFontSize && measure.textWidth(sample, font, counted) > maxWidth)
                    --counted;
                EXPECT_EQ(LargestSizeWithinWidth(measure, font, sample, maxWidth, start), counted)
                    << perPoint << " " << start << " " << maxWidth;
            }
    }
}

}  // namespace
}  // namespace sorvana
