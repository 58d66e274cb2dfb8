// Lengths shown in millimetres or inches: texts, decimals, typed inches back to
// millimetres, and the unit in the settings file.
#include "core/LengthUnit.h"
#include "core/NumberText.h"
#include "readout/AxisDisplay.h"
#include "readout/AxisOperations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>

namespace sorvana {
namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

struct ShownCase
{
    double millimetres;
    LengthUnit unit;
    double decimalsSetting;
    const char* text;
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.millimetres << (c.unit == LengthUnit::Inch ? " mm in inches, " : " mm in mm, ") << c.decimalsSetting
        << " decimals";
}

class ShownLength : public ::testing::TestWithParam<ShownCase>
{};

TEST_P(ShownLength, HasTheText)
{
    const ShownCase& c = GetParam();
    EXPECT_EQ(formatLength(c.millimetres, c.unit, c.decimalsSetting, kGerman), QString::fromUtf8(c.text));
}

constexpr auto mm = LengthUnit::Millimetre;
constexpr auto in = LengthUnit::Inch;

INSTANTIATE_TEST_SUITE_P(
    Table, ShownLength,
    ::testing::Values(
        // Millimetres are shown as before.
        ShownCase{25.4, mm, 3, "25,400"}, ShownCase{-0.5, mm, 3, "-0,500"}, ShownCase{123.4, mm, 0, "123"},
        ShownCase{12.3456, mm, 3, "12,346"},
        // Inches with one decimal more.
        ShownCase{25.4, in, 3, "1,0000"}, ShownCase{-25.4, in, 3, "-1,0000"}, ShownCase{0, in, 3, "0,0000"},
        ShownCase{-0.0, in, 3, "0,0000"}, ShownCase{12.7, in, 0, "0,5"}, ShownCase{254, in, 2, "10,000"},
        ShownCase{100, in, 3, "3,9370"}, ShownCase{-100, in, 3, "-3,9370"}, ShownCase{1, in, 4, "0,03937"},
        ShownCase{0.001, in, 3, "0,0000"}, ShownCase{0.0025, in, 3, "0,0001"}, ShownCase{9999999.999, in, 3, "393700,7874"},
        // Values exactly halfway at the shown decimals round away from zero, as the
        // figures say, although the plain division of the doubles lands just below.
        ShownCase{142.367, in, 1, "5,61"}, ShownCase{-142.367, in, 1, "-5,61"}, ShownCase{300.609, in, 1, "11,84"},
        ShownCase{0.00635, in, 3, "0,0003"}, ShownCase{0.0127, in, 3, "0,0005"},
        // The decimals setting: halves to even, held to 0..18, inches at most 18.
        ShownCase{25.4, in, 2.5, "1,000"}, ShownCase{25.4, in, 3.5, "1,00000"}, ShownCase{25.4, in, -4, "1,0"},
        ShownCase{25.4, in, 17, "1,000000000000000000"}, ShownCase{25.4, in, 400, "1,000000000000000000"},
        ShownCase{25.4, mm, 400, "25,400000000000000000"},
        // Not finite stays visible as such.
        ShownCase{std::numeric_limits<double>::infinity(), in, 3, "INF"}));

TEST(LengthUnit, ShownDecimals)
{
    EXPECT_EQ(shownDecimals(mm, 3), 3);
    EXPECT_EQ(shownDecimals(in, 3), 4);
    EXPECT_EQ(shownDecimals(in, 0), 1);
    EXPECT_EQ(shownDecimals(in, -2), 1);
    EXPECT_EQ(shownDecimals(in, 2.5), 3);
    EXPECT_EQ(shownDecimals(in, 17), 18);
    EXPECT_EQ(shownDecimals(in, 18), 18);
    EXPECT_EQ(shownDecimals(in, 1e6), 18);
    EXPECT_EQ(shownDecimals(in, std::nan("")), 1);
}

TEST(LengthUnit, TypedInchesAreTheMillimetresTypedInMillimetres)
{
    EXPECT_EQ(toMillimetres(1, in), 25.4);
    EXPECT_EQ(toMillimetres(-1, in), -25.4);
    EXPECT_EQ(toMillimetres(0.5, in), 12.7);
    EXPECT_EQ(toMillimetres(10, in), 254);
    EXPECT_EQ(toMillimetres(1.2345, in), 31.3563);  // 1.2345 * 25.4 in doubles gives 31.356299999999997
    EXPECT_EQ(toMillimetres(0.001, in), 0.0254);
    EXPECT_EQ(toMillimetres(3.3, in), 83.82);
    EXPECT_EQ(toMillimetres(0, in), 0);
    EXPECT_EQ(toMillimetres(12.5, mm), 12.5);
    EXPECT_TRUE(std::isinf(toMillimetres(1e308, in)));
    EXPECT_EQ(toShownUnit(12.5, mm), 12.5);
    EXPECT_EQ(toShownUnit(25.4, in), 1);
    EXPECT_EQ(toShownUnit(83.82, in), 3.3);
    EXPECT_EQ(toShownUnit(-31.3563, in), -1.2345);
    EXPECT_NEAR(toShownUnit(1e-310, in), 1e-310 / 25.4, 1e-323);
}

// "Setzen" in inches through the real preset and display step: the typed inches become
// the offset in millimetres, and the next display shows the typed text, for every value
// typed with the shown decimals. The typed texts are built digit by digit here.
QString typedInches(long long k, int places)
{
    const QString digits = QString::number(k < 0 ? -k : k).rightJustified(places + 1, QLatin1Char('0'));
    QString text = digits.left(digits.size() - places);
    if (places > 0)
        text += QLatin1Char(',') + digits.right(places);
    return (k < 0 ? QStringLiteral("-") : QString()) + text;
}

TEST(LengthUnit, PresetInInchesShowsWhatWasTyped)
{
    EXPECT_EQ(typedInches(-120000, 4), QStringLiteral("-12,0000"));
    EXPECT_EQ(typedInches(7, 3), QStringLiteral("0,007"));
    EXPECT_EQ(typedInches(-5, 1), QStringLiteral("-0,5"));
    const double working = 17.123;  // the machine's position in mm, tool and zero point applied
    for (double decimalsSetting : {0.0, 2.0, 3.0, 4.0}) {
        const int places = shownDecimals(in, decimalsSetting);
        for (long long k = -120000; k <= 120000; k += 997) {
            const QString typed = typedInches(k, places);
            ReadoutCore core;
            core.lengthUnit = in;
            core.settingsOf(AxisId::X).decimals = decimalsSetting;
            AxisReadout& x = core.axis(AxisId::X);
            x.setOffset = 5.5;
            x.position = working;
            linearDisplayStep(core, AxisId::X, {});  // what the operator saw before
            ASSERT_EQ(presetAxis(core, AxisId::X, typed), QString()) << typed.toStdString();
            x.position = working;  // the machine has not moved
            EXPECT_EQ(linearDisplayStep(core, AxisId::X, {}), typed) << typed.toStdString();
        }
    }
}

TEST(LengthUnit, SettingText)
{
    EXPECT_EQ(lengthUnitSettingText(in), QStringLiteral("true"));
    EXPECT_EQ(lengthUnitSettingText(mm), QStringLiteral("false"));
    EXPECT_EQ(lengthUnitFromSettingText(QStringLiteral("true")), in);
    EXPECT_EQ(lengthUnitFromSettingText(QStringLiteral("false")), mm);
    EXPECT_EQ(lengthUnitFromSettingText(QStringLiteral("Error")), mm);  // key missing
    EXPECT_EQ(lengthUnitFromSettingText(QString()), mm);
}

}  // namespace
}  // namespace sorvana
