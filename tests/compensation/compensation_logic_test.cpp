// The arithmetic of the error compensation: the linear factor, the error table between,
// at and beyond its points (B round the circle), and the gauge-block calibration outside
// and inside with a probe. Expected values are worked out by hand in the comments.

#include "compensation/Calibration.h"
#include "compensation/ScaleCompensation.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

constexpr double kExact = 1e-9;

TEST(LinearCompensation, ScalePositionGrowsByTheFactor)
{
    struct Case {
        double position;
        double factor;  // µm/m
        double shown;   // position x (1 + factor x 10^-6)
    };
    const Case cases[] = {
        {100, 240, 100.024},      // 100 mm x 240 µm/m = 0,024 mm
        {-50, 240, -50.012},      // the same share below zero
        {200, -125, 199.975},     // a scale that reads long: 200 x 125 µm/m = 0,025 less
        {1000, 10000, 1010},      // the largest factor: one per cent
        {-1000, -10000, -990},
        {0, 10000, 0},
        {123.456, 0, 123.456},    // no factor, no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " at " << c.factor << " µm/m");
        EXPECT_NEAR(linearlyCompensated(c.position, c.factor), c.shown, kExact);
        EXPECT_NEAR(compensatedPosition(c.position, c.factor, 0), c.shown, kExact);
    }
    // The table's error comes off after the factor: 150 x 1,0002 = 150,03, less 0,015.
    EXPECT_NEAR(compensatedPosition(150, 200, 0.015), 150.015, kExact);
}

struct TableCase {
    double position;
    double error;
};

void expectErrors(const std::vector<ErrorTablePoint>& table, bool rotary, const std::vector<TableCase>& cases)
{
    for (const TableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position);
        EXPECT_NEAR(tableErrorAt(table, c.position, rotary), c.error, kExact);
    }
}

TEST(ErrorTable, LinearBetweenPointsAndHeldBeyondTheEnds)
{
    const std::vector<ErrorTablePoint> table{{0, 0}, {100, 0.010}, {200, 0.020}};
    expectErrors(table, false,
                 {
                     {150, 0.015},   // halfway between 0,010 and 0,020
                     {50, 0.005},
                     {0, 0},         // on the points
                     {100, 0.010},
                     {200, 0.020},
                     {-20, 0},       // before the first point: its error
                     {250, 0.020},   // after the last: its error
                     {1e9, 0.020},
                 });
    // 150 shows 150 - 0,015.
    EXPECT_NEAR(compensatedPosition(150, 0, tableErrorAt(table, 150, false)), 149.985, kExact);
}

TEST(ErrorTable, NegativePositionsAndUnevenSteps)
{
    const std::vector<ErrorTablePoint> table{{-100, -0.012}, {0, 0}, {50, 0.004}};
    expectErrors(table, false,
                 {
                     {-50, -0.006},  // halfway between -0,012 and 0
                     {-150, -0.012}, // held at the first point
                     {25, 0.002},    // halfway between 0 and 0,004
                     {-100, -0.012},
                     {60, 0.004},
                 });
}

TEST(ErrorTable, OnePointAndNone)
{
    expectErrors({{10, 0.003}}, false, {{-100, 0.003}, {10, 0.003}, {500, 0.003}});
    expectErrors({{10, 0.003}}, true, {{0, 0.003}, {359, 0.003}});
    expectErrors({}, false, {{10, 0}});
    expectErrors({}, true, {{10, 0}});
}

TEST(ErrorTable, RotaryAxisTakesPositionsModulo360AndClosesTheCircle)
{
    // 0 .. 270; from 270 the error runs back to the error of 0 at 360.
    const std::vector<ErrorTablePoint> table{{0, 0}, {90, 0.01}, {180, 0.02}, {270, 0.01}};
    expectErrors(table, true,
                 {
                     {135, 0.015},  // between 90 and 180
                     {315, 0.005},  // halfway from 270 (0,01) to 360 (0)
                     {-45, 0.005},  // -45 is 315
                     {405, 0.005},  // 405 is 45: halfway from 0 to 90
                     {720, 0},      // two turns: 0
                     {360, 0},
                     {-360, 0},
                     {359.999, 0.01 * 0.001 / 90},  // a thousandth of a degree before 0
                 });
    // Points away from 0 and 360: the way round from 350 to 10 passes 0.
    const std::vector<ErrorTablePoint> inner{{10, 0.002}, {350, 0.004}};
    expectErrors(inner, true,
                 {
                     {0, 0.003},     // halfway from 350 (0,004) to 370 (0,002)
                     {355, 0.0035},  // a quarter of the way
                     {5, 0.0025},    // three quarters of the way
                     {-5, 0.0035},   // -5 is 355
                     {180, 0.003},   // halfway from 10 to 350
                 });
    // A table that names 0 and 360 alike keeps to its points.
    const std::vector<ErrorTablePoint> whole{{0, 0.001}, {180, 0.003}, {360, 0.005}};
    expectErrors(whole, true, {{270, 0.004}, {0, 0.001}, {90, 0.002}, {-90, 0.004}});
}

// ---- calibration ---------------------------------------------------------------------

TEST(Calibration, OutsideAndInsideWithAProbe)
{
    struct Case {
        const char* what;
        CalibrationInput in;
        double measured;
        double factor;
        double gaugeReads;
    };
    const Case cases[] = {
        // A dial gauge's point: 100 / 99,976 - 1 = 240,0576 µm/m, kept as 240,06; the
        // gauge then reads 99,976 + 99,976 x 240,06 x 10^-6 = 99,976 + 0,02400023856.
        {"outside, no diameter", {10, 109.976, 100, 0, Probing::Outside}, 99.976, 240.06, 100.00000023856},
        // An edge finder of 10 over a gauge of 100: the centres moved 110 truly and the
        // scale read 109,976. 110 / 109,976 - 1 = 218,2294 µm/m -> 218,23; the gauge reads
        // 109,976 x 1,00021823 - 10 = 100,00000006.
        {"outside, edge finder 10, touched right to left", {0, -109.976, 100, 10, Probing::Outside}, 99.976, 218.23,
         100.00000006},
        // A slot of 50 touched inside with a probe of 6: the centres moved 44 truly and
        // the scale read 43,99. 44 / 43,99 - 1 = 227,3244 -> 227,32; the slot reads
        // 43,99 x 1,00022732 + 6 = 49,99999981.
        {"inside, probe 6", {-20, 23.99, 50, 6, Probing::Inside}, 49.99, 227.32, 49.99999981},
        // A scale that reads long: 25 / 25,005 - 1 = -199,96 µm/m; 25,005 x 0,99980004 = 25,0000000.
        {"outside, scale reads long", {5, 30.005, 25, 0, Probing::Outside}, 25.005, -199.96, 25.000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CalibrationOutcome o = calibrate(c.in);
        ASSERT_TRUE(o.calibration.has_value()) << o.refusal.toStdString();
        EXPECT_TRUE(o.refusal.isEmpty());
        EXPECT_NEAR(o.calibration->measured, c.measured, kExact);
        EXPECT_DOUBLE_EQ(o.calibration->factor, c.factor);
        EXPECT_NEAR(o.calibration->gaugeReads, c.gaugeReads, 1e-7);
    }
}

TEST(Calibration, RefusedWithAReason)
{
    struct Case {
        const char* what;
        CalibrationInput in;
        const char* refusal;
    };
    const Case cases[] = {
        {"both faces at one place", {12.5, 12.5, 100, 0, Probing::Outside},
         "Beide Flächen wurden an derselben Stelle übernommen: der gemessene Weg ist 0. Bitte die zweite Fläche "
         "antasten und erneut übernehmen."},
        // 5 travelled with an edge finder of 10 over the gauge: 5 - 10 = -5.
        {"less travel than the probe", {0, 5, 100, 10, Probing::Outside},
         "Die gemessene Länge ist -5,000 mm – eine Länge von 0 oder weniger kann nicht kalibriert werden. Bitte beide "
         "Flächen neu antasten und den Tasterdurchmesser prüfen."},
        {"inside, both faces at one place", {3, 3, 10, 2, Probing::Inside},
         "Beide Flächen wurden an derselben Stelle übernommen: der gemessene Weg ist 0. Bitte die zweite Fläche "
         "antasten und erneut übernehmen."},
        {"no nominal length", {0, 100, 0, 0, Probing::Outside}, "Das Nennmaß des Endmaßes muss größer als 0 sein."},
        {"negative nominal length", {0, 100, -100, 0, Probing::Outside}, "Das Nennmaß des Endmaßes muss größer als 0 sein."},
        {"negative diameter", {0, 100, 100, -1, Probing::Outside}, "Der Durchmesser des Tasters darf nicht negativ sein."},
        {"probe as wide as the slot", {0, 1, 10, 10, Probing::Inside},
         "Der Taster (Durchmesser 10,000 mm) passt nicht zwischen die Flächen eines Endmaßes von 10,000 mm."},
        // 100 / 50 - 1 = 1000000 µm/m.
        {"half the length", {0, 50, 100, 0, Probing::Outside},
         "Gemessen 50,000 mm für ein Endmaß von 100,000 mm: das ergäbe einen Faktor außerhalb von ±10000 µm/m. Bitte "
         "Messung, Nennmaß und Antastung (außen/innen) prüfen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CalibrationOutcome o = calibrate(c.in);
        EXPECT_FALSE(o.calibration.has_value());
        EXPECT_EQ(o.refusal, QString::fromUtf8(c.refusal));
    }
}

TEST(Calibration, FactorsUpToTenThousandAreTaken)
{
    // 101 / 100 - 1 = 10000 µm/m exactly at the limit; 101,0001 / 100 is beyond it.
    const CalibrationOutcome atLimit = calibrate({0, 100, 101, 0, Probing::Outside});
    ASSERT_TRUE(atLimit.calibration.has_value()) << atLimit.refusal.toStdString();
    EXPECT_DOUBLE_EQ(atLimit.calibration->factor, 10000);
    EXPECT_FALSE(calibrate({0, 100, 101.01, 0, Probing::Outside}).calibration.has_value());
}

}  // namespace
}  // namespace sorvana
