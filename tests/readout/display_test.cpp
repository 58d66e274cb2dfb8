// Number texts, the display steps and the error texts of an axis.

#include "readout/AxisDisplay.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvana {
namespace {

TEST(NumberText, FixedDecimalsAsShown)
{
    struct Case {
        double value;
        double decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 3, "0,000"},       {0, 0, "0"},           {12.3456, 3, "12,346"}, {-0.5, 3, "-0,500"},
        {123.4, 0, "123"},     {0.5, 0, "1"},         {-0.5, 0, "-1"},        {2.5, 0, "3"},
        {1.005, 2, "1,01"},    {-1234.567, 3, "-1234,567"}, {9.9996, 3, "10,000"}, {-0.0004, 3, "0,000"},
        {12.3456, 2.5, "12,35"}, {12.3456, 3.5, "12,3456"}, {1.25, -3, "1"},    {1.25, 1e9, "1,250000000000000000"},
        {1.25, std::nan(""), "1"}, {1e20, 1, "100000000000000000000,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value << " / " << c.decimals;
}

TEST(NumberText, GeneralFormat)
{
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c : {Case{0, "0"}, Case{12, "12"}, Case{12.5, "12,5"}, Case{-0.001, "-0,001"},
                         Case{0.1 + 0.2, "0,3"}, Case{1e15, "1E+15"}, Case{0.000001, "1E-6"},
                         Case{123456789.125, "123456789,125"}})
        EXPECT_EQ(formatGeneral(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(NumberText, ParsesTheLocaleFormOnly)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12,5", true, 12.5},   {" -3 ", true, -3},     {"+4,", true, 4},       {",5", true, 0.5},
        {"1,5e3", true, 1500},  {"1E-2", true, 0.01},   {"", false, 0},         {"  ", false, 0},
        {"12.5", false, 0},     {"1.000,5", false, 0},  {"abc", false, 0},      {"1,2,3", false, 0},
        {"inf", false, 0},      {"nan", false, 0},      {"1e999", false, 0},    {"-", false, 0},
        {"9999999,999", true, 9999999.999},
    };
    for (const Case& c : cases) {
        const auto v = parseNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumberText, NearestIsHalvesToEven)
{
    EXPECT_EQ(nearestEven(0.5), 0);
    EXPECT_EQ(nearestEven(1.5), 2);
    EXPECT_EQ(nearestEven(2.5), 2);
    EXPECT_EQ(nearestEven(-2.5), -2);
    EXPECT_EQ(nearestEven(2.6), 3);
    EXPECT_EQ(decimalsCount(2.5), 2);
    EXPECT_EQ(decimalsCount(3.5), 4);
}

TEST(RotaryDisplay, WrapsIntoOneTurn)
{
    struct Case {
        double in;
        double out;
    };
    for (const Case c : {Case{-90, 270}, Case{720.5, 0.5}, Case{360, 0}, Case{0, 0}, Case{359.999, 359.999},
                         Case{-720, 0},
                         // 10^12 = 2777777777 x 360 + 280, and 280 + 90 = 370 is 10 past a turn
                         Case{1e12 + 90, 10}})
        EXPECT_NEAR(wrapDegrees(c.in), c.out, 1e-6) << c.in;
    // A value just below a full turn stays a small negative number, as it is shown.
    EXPECT_NEAR(wrapDegrees(359.9995), -0.0005, 1e-9);
    EXPECT_TRUE(std::isnan(wrapDegrees(std::nan(""))));
    EXPECT_FALSE(std::isfinite(wrapDegrees(std::numeric_limits<double>::infinity())));
    // Huge values, where adding or taking off one turn no longer changes the number,
    // come back at once and inside the shown range.
    // These doubles are whole numbers; what is left of each after whole turns was worked
    // out on its exact value in whole-number arithmetic (a negative remainder plus 360).
    // 10^17 + 7 is the double 10^17, which is 0 modulo 40 and 1 modulo 9, so 280.
    struct Huge {
        double value;
        double shown;
    };
    for (const Huge h : {Huge{9e303, 304}, Huge{-9e303, 56}, Huge{std::numeric_limits<double>::max(), 128},
                         Huge{-std::numeric_limits<double>::max(), 232}, Huge{1e17 + 7, 280}, Huge{-3.3e250, 232}}) {
        const double w = wrapDegrees(h.value);
        EXPECT_GE(w, -360.0) << h.value;
        EXPECT_LE(w, 359.999) << h.value;
        EXPECT_EQ(w, h.shown) << h.value;
    }
}

TEST(RotaryDisplay, AddsOffsetThenWraps)
{
    ReadoutCore core;
    core.settingsOf(AxisId::B).decimals = 4;
    core.axis(AxisId::B).position = 10;
    core.axis(AxisId::B).setOffset = -100;
    EXPECT_EQ(rotaryDisplayStep(core), QStringLiteral("270,0000"));
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).position, 270);
}

TEST(LinearDisplay, CompensationThenZeroPointThenOffset)
{
    // 100 from the device, compensation 4, zero point 30, offset 2. The spindle (without
    // the tool's compensation) is at 72, and so is the position relative to the circle
    // centre while there is none.
    struct Case {
        CompensationMode mode;
        double expectedShown;
        const char* text;
    };
    for (const Case c : {Case{CompensationMode::Plus, 76, "76,000"},    // 100 + 4 - 30 + 2
                         Case{CompensationMode::Minus, 68, "68,000"},   // 100 - 4 - 30 + 2
                         Case{CompensationMode::Off, 72, "72,000"}}) {  // 100 - 30 + 2
        ReadoutCore core;
        AxisReadout& x = core.axis(AxisId::X);
        x.position = 100;
        x.setOffset = 2;
        const QString& text = linearDisplayStep(core, AxisId::X, {c.mode, 4, 30});
        EXPECT_DOUBLE_EQ(x.capturedPosition, 100);
        EXPECT_DOUBLE_EQ(x.position, c.expectedShown);
        EXPECT_DOUBLE_EQ(x.spindlePosition, 72);
        EXPECT_DOUBLE_EQ(x.centreRelativePosition, 72);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(x.displayText, text);
    }
}

TEST(LinearDisplay, ValueBoxTextLeadsWithSixteenBlanks)
{
    EXPECT_EQ(valueBoxText(QStringLiteral("5,000")), QString(16, QLatin1Char(' ')) + QStringLiteral("5,000"));
}

TEST(ErrorTexts, PerCode)
{
    EXPECT_EQ(linearErrorText(1), QStringLiteral("  Spannungsfehler! "));
    EXPECT_EQ(linearErrorText(2), QStringLiteral("  Prüfsummenfehler! "));
    EXPECT_EQ(linearErrorText(3), QStringLiteral("  Geschwindigkeitsfehler! "));
    EXPECT_EQ(linearErrorText(5), QStringLiteral("  Sensor bereit Fehler! "));
    EXPECT_EQ(linearErrorText(7), QStringLiteral("  Fehler 5V! "));
    EXPECT_EQ(linearErrorText(4), QString());
    EXPECT_EQ(rotaryErrorText(3), QStringLiteral("Geschwindigkeitsfehler! "));
    EXPECT_EQ(rotaryErrorFontSize(1), 30);
    EXPECT_EQ(rotaryErrorFontSize(2), std::nullopt);
    EXPECT_EQ(rotaryErrorFontSize(3), 18);
    EXPECT_EQ(rotaryErrorFontSize(7), 20);
    EXPECT_EQ(longestLinearErrorText(), QStringLiteral("  Geschwindigkeitsfehler! "));
}

}  // namespace
}  // namespace sorvana
