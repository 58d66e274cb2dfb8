// "Abarbeiten": the run through two parts of a plan of three steps (the second a row of
// three holes) with "Weiter" and "Zurück", its counters, what comes into force, the targets
// handed to the hole guide and what the hole log carries of the plan.

#include "plans/PlanRun.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

Plan threeSteps()
{
    Plan plan;
    plan.name = QStringLiteral("Flansch DN50");
    PlanStep clamp;
    clamp.note = QStringLiteral("Spannen, Anschlag links");
    clamp.tool = 2;
    clamp.zeroPoint = 1;
    clamp.tolerance = 0.05;
    clamp.x = 10;
    clamp.y = 20;
    clamp.z = -1.5;
    PlanStep row = defaultStep(StepKind::Row);
    row.note = QStringLiteral("Bohren");
    row.tool = 5;
    row.spacing = 12.5;
    row.count = 3;
    PlanStep turn;
    turn.note = QStringLiteral("Wenden");
    turn.b = 90;
    turn.tolerance = 0.5;  // degrees: a position of B alone
    plan.steps = {clamp, row, turn};
    return plan;
}

// Where the run stands: part, step, hole and the target shown.
struct At {
    const char* part;
    const char* step;
    const char* hole;
    const char* x;
    const char* y;
    const char* b;
};

void expectAt(const PlanRun& run, const At& at)
{
    EXPECT_EQ(run.partText(), QString::fromUtf8(at.part));
    EXPECT_EQ(run.stepText(), QString::fromUtf8(at.step));
    EXPECT_EQ(run.holeText(), QString::fromUtf8(at.hole));
    EXPECT_EQ(run.target().xText, QString::fromUtf8(at.x));
    EXPECT_EQ(run.target().yText, QString::fromUtf8(at.y));
    EXPECT_EQ(run.target().bText, QString::fromUtf8(at.b));
}

TEST(PlanRun, TwoPartsOfThreeStepsWithWeiterAndZurueck)
{
    PlanRun run(threeSteps(), TargetDisplay{});
    EXPECT_EQ(run.next(), RunMove::None);  // not started
    ASSERT_EQ(run.start(2), std::nullopt);
    EXPECT_TRUE(run.running());

    // Step 1: the position, with Z beside the guide's X and Y.
    expectAt(run, {"Teil 1 von 2", "Schritt 1 von 3", "Loch 1 von 1", "10,000", "20,000", ""});
    EXPECT_EQ(run.note(), QStringLiteral("Spannen, Anschlag links"));
    EXPECT_EQ(run.targets().run.pattern, QStringLiteral("Position"));
    EXPECT_EQ(run.targets().run.frame, GuideFrame::Datum);
    EXPECT_EQ(run.targets().zText, QStringLiteral("-1,500"));
    EXPECT_EQ(run.targets().z, -1.5);
    EXPECT_EQ(run.target().x, 10);
    EXPECT_EQ(run.toolInForce(), 2);
    EXPECT_EQ(run.zeroPointInForce(), 1);
    EXPECT_EQ(run.toleranceText(), QStringLiteral("0,05"));
    EXPECT_EQ(run.back(), RunMove::None);  // nothing before the first hole of part 1

    // Step 2: the row of three holes; tool 5 comes into force, zero point 1 stays.
    EXPECT_EQ(run.next(), RunMove::Step);
    expectAt(run, {"Teil 1 von 2", "Schritt 2 von 3", "Loch 1 von 3", "0,000", "0,000", ""});
    EXPECT_EQ(run.targets().run.pattern, QStringLiteral("Lochreihe"));
    EXPECT_EQ(run.targets().z, std::nullopt);
    EXPECT_EQ(run.toolInForce(), 5);
    EXPECT_EQ(run.zeroPointInForce(), 1);
    EXPECT_EQ(run.toleranceText(), std::nullopt);
    EXPECT_EQ(run.note(), QStringLiteral("Bohren"));
    EXPECT_EQ(run.next(), RunMove::Hole);
    expectAt(run, {"Teil 1 von 2", "Schritt 2 von 3", "Loch 2 von 3", "12,500", "0,000", ""});
    EXPECT_EQ(run.next(), RunMove::Hole);
    expectAt(run, {"Teil 1 von 2", "Schritt 2 von 3", "Loch 3 von 3", "25,000", "0,000", ""});
    EXPECT_EQ(run.back(), RunMove::Hole);
    expectAt(run, {"Teil 1 von 2", "Schritt 2 von 3", "Loch 2 von 3", "12,500", "0,000", ""});
    EXPECT_EQ(run.next(), RunMove::Hole);

    // Step 3: B alone, its tolerance in degrees.
    EXPECT_EQ(run.next(), RunMove::Step);
    expectAt(run, {"Teil 1 von 2", "Schritt 3 von 3", "Loch 1 von 1", "", "", "90,000"});
    EXPECT_EQ(run.toolInForce(), 5);
    EXPECT_EQ(run.toleranceText(), QStringLiteral("0,5"));
    EXPECT_EQ(run.logContext(), (PlanLogContext{QStringLiteral("Flansch DN50"), 1, 2, 3, 3}));
    // Back into the row: at its last hole.
    EXPECT_EQ(run.back(), RunMove::Step);
    expectAt(run, {"Teil 1 von 2", "Schritt 2 von 3", "Loch 3 von 3", "25,000", "0,000", ""});
    EXPECT_EQ(run.next(), RunMove::Step);

    // Past the last step: part 2 from step 1, tool 2 again.
    EXPECT_EQ(run.next(), RunMove::Part);
    expectAt(run, {"Teil 2 von 2", "Schritt 1 von 3", "Loch 1 von 1", "10,000", "20,000", ""});
    EXPECT_EQ(run.toolInForce(), 2);
    EXPECT_EQ(run.logContext(), (PlanLogContext{QStringLiteral("Flansch DN50"), 2, 2, 1, 3}));
    EXPECT_EQ(run.back(), RunMove::Part);
    expectAt(run, {"Teil 1 von 2", "Schritt 3 von 3", "Loch 1 von 1", "", "", "90,000"});
    EXPECT_EQ(run.next(), RunMove::Part);

    for (RunMove expected : {RunMove::Step, RunMove::Hole, RunMove::Hole, RunMove::Step})
        EXPECT_EQ(run.next(), expected);
    expectAt(run, {"Teil 2 von 2", "Schritt 3 von 3", "Loch 1 von 1", "", "", "90,000"});
    // Past the last part: done; "Zurück" goes back to its last hole.
    EXPECT_EQ(run.next(), RunMove::Done);
    EXPECT_TRUE(run.done());
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.next(), RunMove::None);
    EXPECT_EQ(run.back(), RunMove::Hole);
    EXPECT_TRUE(run.running());
    expectAt(run, {"Teil 2 von 2", "Schritt 3 von 3", "Loch 1 von 1", "", "", "90,000"});
}

TEST(PlanRun, ToolAndZeroPointInForceCarryOverIntoTheNextPart)
{
    Plan plan;
    PlanStep first;
    first.x = 1;
    PlanStep second = first;
    second.tool = 4;
    second.zeroPoint = 0;
    plan.steps = {first, second, first};
    PlanRun run(plan, TargetDisplay{});
    ASSERT_EQ(run.start(2), std::nullopt);
    EXPECT_EQ(run.toolInForce(), std::nullopt);  // part 1: no step before names one
    EXPECT_EQ(run.zeroPointInForce(), std::nullopt);
    run.next();
    EXPECT_EQ(run.toolInForce(), 4);
    EXPECT_EQ(run.zeroPointInForce(), 0);
    run.next();
    EXPECT_EQ(run.toolInForce(), 4);
    EXPECT_EQ(run.next(), RunMove::Part);
    EXPECT_EQ(run.toolInForce(), 4);  // from part 1's step 2
    EXPECT_EQ(run.zeroPointInForce(), 0);
}

// "Vorgaben": the tool and zero point in force, each with the plan's where they differ
// (at step 1 of threeSteps: tool 2, zero point 1); a plan's step without them shows only
// those in force.
TEST(PlanRun, VorgabenShowWhatIsInForceBesideThePlan)
{
    PlanRun run(threeSteps(), TargetDisplay{});
    ASSERT_EQ(run.start(1), std::nullopt);
    Plan loose;
    loose.steps = {threeSteps().steps[2]};
    loose.steps[0].tool.reset();
    PlanRun looseRun(loose, TargetDisplay{});
    ASSERT_EQ(looseRun.start(1), std::nullopt);
    const QString tolerance = QStringLiteral("Toleranz 0,05 mm");
    const struct {
        const PlanRun* run;
        std::optional<int> tool, zeroPoint;
        QString tolerance;
        const char* text;
        bool differs;
    } cases[] = {
        {&run, 2, 1, tolerance, "Werkzeug 2   Nullpunkt 1   Toleranz 0,05 mm", false},
        {&run, 0, 1, tolerance, "Werkzeug 0 (Plan: 2)   Nullpunkt 1   Toleranz 0,05 mm", true},
        {&run, 2, 3, QString(), "Werkzeug 2   Nullpunkt 3 (Plan: 1)", true},
        {&run, std::nullopt, std::nullopt, tolerance, "Werkzeug ? (Plan: 2)   Nullpunkt ? (Plan: 1)   Toleranz 0,05 mm", true},
        {&looseRun, 5, 0, QString(), "Werkzeug 5   Nullpunkt 0", false},
        {&looseRun, std::nullopt, 0, QString(), "Nullpunkt 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RunSettings shown = runSettings(*c.run, c.tool, c.zeroPoint, c.tolerance);
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.differsFromPlan, c.differs);
    }
}

TEST(PlanRun, TargetsOfCirclesGridsAndDivisionsInTheUnitOfTheDigits)
{
    Plan plan;
    PlanStep circle = defaultStep(StepKind::Circle);
    circle.x = 50;
    circle.y = 40;
    circle.diameter = 80;
    circle.count = 4;
    PlanStep turned = circle;  // one hole at 45°: 40 x sin 45° = 28,2843 from the centre
    turned.count = 1;
    turned.angle = 45;
    turned.tolerance = 0.05;
    PlanStep grid = defaultStep(StepKind::Grid);  // 3 x 2, 10 apart, rows 10 apart
    PlanStep division = defaultStep(StepKind::Division);
    division.angle = 45;
    plan.steps = {circle, turned, grid, division};
    PlanRun run(plan, TargetDisplay{});
    ASSERT_EQ(run.start(1), std::nullopt);
    auto texts = [&] {
        std::vector<QString> t;
        for (const GuideTarget& g : run.targets().run.targets)
            t.push_back(g.bText.isEmpty() ? g.xText + QLatin1Char('/') + g.yText : g.bText);
        return t;
    };
    // Hole 1 on +Y from the centre, then clockwise.
    EXPECT_EQ(run.targets().run.pattern, QStringLiteral("Teilkreis"));
    EXPECT_EQ(texts(), (std::vector<QString>{QStringLiteral("50,000/80,000"), QStringLiteral("90,000/40,000"),
                                             QStringLiteral("50,000/0,000"), QStringLiteral("10,000/40,000")}));
    run.next();
    run.next();
    run.next();
    run.next();
    EXPECT_EQ(texts(), (std::vector<QString>{QStringLiteral("78,284/68,284")}));
    run.next();
    EXPECT_EQ(texts(), (std::vector<QString>{QStringLiteral("0,000/0,000"), QStringLiteral("10,000/0,000"),
                                             QStringLiteral("20,000/0,000"), QStringLiteral("0,000/10,000"),
                                             QStringLiteral("10,000/10,000"), QStringLiteral("20,000/10,000")}));
    for (int i = 0; i < 6; ++i)
        run.next();
    EXPECT_EQ(texts(), (std::vector<QString>{QStringLiteral("45,000"), QStringLiteral("135,000"),
                                             QStringLiteral("225,000"), QStringLiteral("315,000")}));

    // The same plan while the digits show inches (4 decimals).
    PlanRun inches(plan, TargetDisplay{LengthUnit::Inch, 4, 4, 4, 3});
    ASSERT_EQ(inches.start(1), std::nullopt);
    EXPECT_EQ(inches.target().xText, QStringLiteral("1,9685"));  // 50 mm
    EXPECT_EQ(inches.target().yText, QStringLiteral("3,1496"));  // 80 mm
    for (int i = 0; i < 4; ++i)
        inches.next();
    EXPECT_EQ(inches.toleranceText(), QStringLiteral("0,00197"));  // 0,05 mm
}

TEST(PlanRun, RefusesToStartWithoutPartsOrSteps)
{
    PlanRun run(threeSteps(), TargetDisplay{});
    EXPECT_EQ(run.start(0), kPartCountMessage);
    EXPECT_EQ(run.start(kMostParts + 1), kPartCountMessage);
    EXPECT_FALSE(run.started());
    EXPECT_EQ(run.note(), QString());  // nothing to show before the start
    EXPECT_EQ(run.target().xText, QString());
    EXPECT_EQ(PlanRun(Plan{}, TargetDisplay{}).start(1), QStringLiteral("Der Arbeitsplan hat keinen Schritt !"));
    Plan wrong = threeSteps();
    wrong.steps[1].count = 0;
    EXPECT_EQ(PlanRun(wrong, TargetDisplay{}).start(1),
              QStringLiteral("Schritt 2: Anzahl=: Erwartet wird eine ganze Zahl von 1 bis 10000."));

    EXPECT_EQ(partCountFromText(QStringLiteral("20")), 20);
    EXPECT_EQ(partCountFromText(QStringLiteral(" 3*4 ")), 12);
    EXPECT_EQ(partCountFromText(QStringLiteral("9999")), 9999);
    for (const char* bad : {"0", "1,5", "10000", "", "zehn", "-2"})
        EXPECT_EQ(partCountFromText(QString::fromUtf8(bad)), std::nullopt) << bad;
}

}  // namespace
}  // namespace sorvana
