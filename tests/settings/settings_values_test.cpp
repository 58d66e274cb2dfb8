// What the load makes of the texts it read from the settings file.
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include <ostream>

#include <tuple>
#include <utility>
#include <vector>

namespace sorvana {
namespace {

// Checks the small functions that turn single texts of the settings file into a port, a count
// direction, an axis count or a switch. They work on SettingsTexts filled in memory, so neither a
// file nor a model is needed. Where a function returns an optional, an empty result tells the
// caller that the file gives no usable value. A key missing from the file appears as the text
// "Error".
struct PortCase {
    QString text;
    std::int32_t port;
};

// The brackets make an empty text visible in the output of a failed case.
void PrintTo(const PortCase& c, std::ostream* os) { *os << '[' << c.text.toStdString() << ']'; }

class ComPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(ComPortTest, WholeNumbersOnly)
{
    EXPECT_EQ(comPortNumber(GetParam().text), GetParam().port) << GetParam().text.toStdString();
}

// 2147483647 is the largest 32-bit value, and one more gives 0 instead of wrapping round. A plus
// sign and leading zeros are accepted, while a minus sign, a decimal part, a hexadecimal prefix or
// a digit outside ASCII makes the whole text invalid. "Error" also gives 0 here, because the
// missing key is told apart one level higher, in loadedComPort.
INSTANTIATE_TEST_SUITE_P(Cases, ComPortTest, ::testing::Values(
    PortCase{"0", 0}, PortCase{"3", 3}, PortCase{"256", 256}, PortCase{"007", 7}, PortCase{"+12", 12},
    PortCase{"2147483647", 2147483647}, PortCase{"2147483648", 0}, PortCase{"99999999999999999999", 0},
    PortCase{"-3", 0}, PortCase{"3,0", 0}, PortCase{"3.5", 0}, PortCase{"COM3", 0}, PortCase{"0x1F", 0},
    PortCase{"", 0}, PortCase{"+", 0}, PortCase{"Error", 0}, PortCase{"٣", 0}));

TEST(LoadedComPort, MissingKeyLeavesThePortAlone)
{
    // A missing key and a bad text have to stay distinct: "Error" gives no value, so the port is
    // left alone, while "kaputt" gives port 0.
    SettingsTexts texts;
    texts[SettingsKey::Com] = QStringLiteral("Error");
    EXPECT_FALSE(loadedComPort(texts).has_value());
    texts[SettingsKey::Com] = QStringLiteral("kaputt");
    EXPECT_EQ(loadedComPort(texts), std::optional<std::int32_t>(0));
    texts[SettingsKey::Com] = QStringLiteral("5");
    EXPECT_EQ(loadedComPort(texts), std::optional<std::int32_t>(5));
}

struct DirectionCase {
    QString normal;
    QString reverse;
    // Empty when neither key holds exactly "true", which leaves the direction to the caller.
    std::optional<bool> reversed;
};

void PrintTo(const DirectionCase& c, std::ostream* os)
{
    *os << "Normal=" << c.normal.toStdString() << " Umkehr=" << c.reverse.toStdString();
}

class CountDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(CountDirectionTest, UmkehrWinsAndOnlyLowerCaseTrueCounts)
{
    const DirectionCase& c = GetParam();
    // Each axis gets fresh texts with only its own two keys set, so a function that looked at
    // another axis' keys would fail here.
    for (AxisId axis : kAllAxes) {
        SettingsTexts texts;
        texts[normalKey(axis)] = c.normal;
        texts[reverseKey(axis)] = c.reverse;
        EXPECT_EQ(loadedReversed(texts, axis), c.reversed)
            << "Normal=" << c.normal.toStdString() << " Umkehr=" << c.reverse.toStdString() << " axis " << channelOf(axis);
    }
}

// The comparison is exact: "True", "TRUE" and "true " with a trailing blank do not count. With
// "true" in both keys the result is reversed.
INSTANTIATE_TEST_SUITE_P(Cases, CountDirectionTest, ::testing::Values(
    DirectionCase{"true", "false", false}, DirectionCase{"false", "true", true}, DirectionCase{"true", "true", true},
    DirectionCase{"false", "false", std::nullopt}, DirectionCase{"Error", "Error", std::nullopt},
    DirectionCase{"True", "TRUE", std::nullopt}, DirectionCase{"True", "false", std::nullopt},
    DirectionCase{"false", "true ", std::nullopt}));

TEST(CountDirection, EachAxisReadsItsOwnKeys)
{
    // Y and B get one key each and the rest is left unset. X and Z must therefore give no
    // direction, which shows that nothing spills over from the neighbouring axes.
    SettingsTexts texts;
    texts[reverseKey(AxisId::Y)] = QStringLiteral("true");
    texts[normalKey(AxisId::B)] = QStringLiteral("true");
    EXPECT_EQ(loadedReversed(texts, AxisId::X), std::nullopt);
    EXPECT_EQ(loadedReversed(texts, AxisId::Y), std::optional<bool>(true));
    EXPECT_EQ(loadedReversed(texts, AxisId::Z), std::nullopt);
    EXPECT_EQ(loadedReversed(texts, AxisId::B), std::optional<bool>(false));
}

TEST(AxisCount, OnlyOneTwoOrThree)
{
    // The text itself has to match, not its numeric value: "03" and "3,0" are refused although
    // both could be read as three.
    const std::vector<std::pair<QString, std::optional<int>>> cases{
        {"1", 1}, {"2", 2}, {"3", 3}, {"0", std::nullopt}, {"4", std::nullopt}, {"03", std::nullopt},
        {"3,0", std::nullopt}, {"", std::nullopt}, {"Error", std::nullopt}};
    for (const auto& [text, count] : cases) {
        SettingsTexts texts;
        texts[SettingsKey::AxisCount] = text;
        EXPECT_EQ(loadedAxisCount(texts), count) << text.toStdString();
    }
}

TEST(Switches, BAxisOnUnlessExactlyFalseThirdAxisOnlyWhenExactlyTrue)
{
    // The same text goes to two switches with opposite fallbacks. "Error", an empty text or a
    // wrong case turns the B window on but leaves the third axis not rotary.
    const std::vector<std::tuple<QString, bool, bool>> cases{
        {"true", true, true}, {"false", false, false}, {"Error", true, false},
        {"False", true, false}, {"", true, false}, {"TRUE", true, false}};
    for (const auto& [text, bAxis, third] : cases) {
        SettingsTexts texts;
        texts[SettingsKey::BAxis] = text;
        texts[SettingsKey::ThirdAxisRotary] = text;
        EXPECT_EQ(bAxisWindowOn(texts), bAxis) << text.toStdString();
        EXPECT_EQ(thirdAxisRotaryOn(texts), third) << text.toStdString();
    }
}

}  // namespace
}  // namespace sorvana
