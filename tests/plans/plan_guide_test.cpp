// A plan's run through the hole guide: the guide at the run's step and hole with the step's
// tolerance, and the hole-log record of a target done, for positions of several axes and of
// B alone and for a row. Readings are handed to the guide as the readout cycle hands them;
// expected values are worked out by hand.

#include "plans/PlanGuide.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

const QDateTime kWhen(QDate(2026, 12, 15), QTime(9, 5, 7));

Plan planOf(const PlanStep& step)
{
    Plan plan;
    plan.name = QStringLiteral("Halter");
    plan.steps = {step};
    return plan;
}

PlanStep position(std::optional<double> x, std::optional<double> y, std::optional<double> b, std::optional<double> tolerance)
{
    PlanStep s;
    std::tie(s.x, s.y, s.b, s.tolerance) = std::tuple(x, y, b, tolerance);
    return s;
}

struct Started {
    PlanRun run;
    HoleGuide guide;
    Started(const Plan& plan, const TargetDisplay& display = {}) : run(plan, display)
    {
        EXPECT_EQ(run.start(2), std::nullopt);
        followRun(guide, run);
        guide.setActive(true);
    }
    // The spindle at x / y mm and B at b degrees.
    HoleRecord doneAt(double x, double y, double b)
    {
        guide.update(GuideReadings{x, y, x, y, b});
        return planHoleRecord(run, guide, kWhen, run.display().unit == LengthUnit::Inch);
    }
};

// X, Y and B of one position, tolerance 0,05 mm; B takes the default 0,02°.
TEST(PlanGuide, PositionOfXYAndBGivesAllThreeAxes)
{
    Started s(planOf(position(10, 20, 90, 0.05)));
    EXPECT_EQ(s.guide.toleranceText(), QStringLiteral("0,05"));
    EXPECT_EQ(s.guide.toleranceMeasure(), ToleranceMeasure::Millimetre);
    EXPECT_EQ(s.guide.xTargetText(), QStringLiteral("10,000"));
    EXPECT_EQ(s.guide.bTargetText(), QStringLiteral("90,000"));

    const HoleRecord in = s.doneAt(10.03, 19.99, 90.015);
    EXPECT_EQ(givenAxes(in), (HoleAxes{true, true, true}));
    EXPECT_EQ(in.pattern, QStringLiteral("Position"));
    EXPECT_EQ(in.number, 1);
    EXPECT_EQ(in.time, kWhen);
    EXPECT_DOUBLE_EQ(in.targetX, 10);
    EXPECT_DOUBLE_EQ(in.actualX, 10.03);
    EXPECT_NEAR(in.deviationX, 0.03, 1e-9);
    EXPECT_DOUBLE_EQ(in.targetY, 20);
    EXPECT_DOUBLE_EQ(in.actualY, 19.99);
    EXPECT_NEAR(in.deviationY, -0.01, 1e-9);
    EXPECT_DOUBLE_EQ(in.targetB, 90);
    EXPECT_NEAR(in.actualB, 90.015, 1e-9);
    EXPECT_NEAR(in.deviationB, 0.015, 1e-9);
    EXPECT_TRUE(in.inTolerance);
    EXPECT_EQ(in.plan, (HolePlanContext{QStringLiteral("Halter"), 1, 2, 1, 1}));

    // Each axis alone out of tolerance: X 0,06 > 0,05; B 0,03° > 0,02°.
    EXPECT_FALSE(s.doneAt(10.06, 20, 90).inTolerance);
    EXPECT_FALSE(s.doneAt(10, 20, 90.03).inTolerance);
}

// B alone: the tolerance is in degrees; 359,8° is 0,2° short of 0° the shorter way round.
TEST(PlanGuide, PositionOfBAloneIsJudgedInDegrees)
{
    Started s(planOf(position(std::nullopt, std::nullopt, 0, 0.5)));
    EXPECT_EQ(s.guide.toleranceMeasure(), ToleranceMeasure::Degree);
    EXPECT_EQ(s.guide.toleranceText(), QStringLiteral("0,5"));
    const HoleRecord r = s.doneAt(3, 4, 359.8);
    EXPECT_EQ(givenAxes(r), (HoleAxes{false, false, true}));
    EXPECT_NEAR(r.deviationB, -0.2, 1e-9);
    EXPECT_NEAR(r.actualB, 359.8, 1e-9) << "as the digits showed it";
    EXPECT_TRUE(r.inTolerance);
    EXPECT_FALSE(s.doneAt(0, 0, 359.4).inTolerance) << "0,6° short";
}

// B of a plan within a turn, as its digits show it: the target and "Ist B" of the line
// read as the digits do, the deviation the shorter way round.
TEST(PlanGuide, BIsKeptWithinATurnAsItsDigitsShowIt)
{
    const struct {
        double planned;
        const char* target;
        double targetB;
        double digits;
        double deviation;
    } cases[] = {
        {360, "0,000", 0, 1, 1},
        {0, "0,000", 0, 359.8, -0.2},
        {400, "40,000", 40, 39.99, -0.01},
        {-90, "270,000", 270, 270.01, 0.01},
        {359.9999, "0,000", 0, 0, 0},
        {719.5, "359,500", 359.5, 359.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planned);
        Started s(planOf(position(std::nullopt, std::nullopt, c.planned, std::nullopt)));
        EXPECT_EQ(s.guide.bTargetText(), QString::fromLatin1(c.target));
        const HoleRecord r = s.doneAt(0, 0, c.digits);
        EXPECT_DOUBLE_EQ(r.targetB, c.targetB);
        EXPECT_DOUBLE_EQ(r.actualB, c.digits);
        EXPECT_NEAR(r.deviationB, c.deviation, 1e-9);
    }
}

// A plan in mm shown in inches: the tolerance 0,05 mm reads 0,00197 in (one decimal more
// than X's four), and the record is in inches: 25,4 mm is 1 in, 25,4254 mm 1,001 in.
TEST(PlanGuide, InInchesTheRecordIsInInches)
{
    Started s(planOf(position(25.4, 0, std::nullopt, 0.05)), TargetDisplay{LengthUnit::Inch, 4, 4, 4, 3});
    EXPECT_EQ(s.guide.toleranceMeasure(), ToleranceMeasure::Inch);
    EXPECT_EQ(s.guide.toleranceText(), QStringLiteral("0,00197"));
    EXPECT_EQ(s.guide.xTargetText(), QStringLiteral("1,0000"));
    const HoleRecord r = s.doneAt(25.4254, 0, 0);
    EXPECT_EQ(r.unit, LengthUnit::Inch);
    EXPECT_DOUBLE_EQ(r.targetX, 1);
    EXPECT_NEAR(r.actualX, 1.001, 1e-12);
    EXPECT_TRUE(r.inTolerance) << "0,0254 mm off";
    EXPECT_FALSE(s.doneAt(25.46, 0, 0).inTolerance) << "0,06 mm off";
}

// A row of three: the guide stands at the run's hole wherever the run went, and a run
// that is done has ended the guide's run.
TEST(PlanGuide, TheGuideStandsAtTheRunsHole)
{
    PlanStep row = defaultStep(StepKind::Row);  // from 0 / 0, 10 apart, 3 holes
    Started s(planOf(row));
    EXPECT_EQ(s.guide.toleranceText(), QStringLiteral("0,02")) << "no tolerance: the default";
    s.run.next();
    s.run.next();
    followRun(s.guide, s.run);
    EXPECT_EQ(s.guide.currentHole(), 3);
    EXPECT_EQ(s.guide.xTargetText(), QStringLiteral("20,000"));
    const HoleRecord r = s.doneAt(20.01, 0, 0);
    EXPECT_EQ(r.pattern, QStringLiteral("Lochreihe"));
    EXPECT_EQ(r.number, 3);
    EXPECT_FALSE(r.positionAxes.has_value()) << "a pattern gives X and Y as every pattern";
    EXPECT_TRUE(r.inTolerance);
    s.run.next();  // part 2
    s.run.next();
    s.run.next();
    s.run.next();  // done
    ASSERT_TRUE(s.run.done());
    followRun(s.guide, s.run);
    EXPECT_FALSE(s.guide.running());
    EXPECT_EQ(s.guide.remaining(AxisId::X), std::nullopt);
}

}  // namespace
}  // namespace sorvana
