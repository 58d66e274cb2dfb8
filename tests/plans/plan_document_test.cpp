// Teach-in and editing of a plan: positions taken over in the plan's unit, the operator's
// entries with their arithmetic and messages, inserting, removing and moving steps, the
// "changed" question, the plan's unit against the unit of the digits, and the tool and
// zero-point files when the plan is saved elsewhere.

#include "plans/PlanDocument.h"
#include "plans/PlanTargets.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

PlanStep positionAt(std::optional<double> x, std::optional<double> y)
{
    PlanStep s;
    s.x = x;
    s.y = y;
    return s;
}

TEST(PlanTeachIn, TakesThePositionInThePlansUnit)
{
    PlanDocument inches(LengthUnit::Inch);
    // 25,4 mm is 1 in; 10 mm are 0,393700787 in, kept to 5 decimals; B to 4 decimals. Z
    // was read with tool 3's length: the step names tool 3.
    ASSERT_EQ(inches.appendTaughtPosition({25.4, 10, -3.175, 45.123456, 3}), std::nullopt);
    const PlanStep& s = inches.step(0);
    EXPECT_EQ(s.kind, StepKind::Position);
    EXPECT_EQ(s.tool, 3);
    EXPECT_EQ(inches.fieldText(0, StepField::X), QStringLiteral("1"));
    EXPECT_EQ(inches.fieldText(0, StepField::Y), QStringLiteral("0,3937"));
    EXPECT_EQ(inches.fieldText(0, StepField::Z), QStringLiteral("-0,125"));
    EXPECT_EQ(inches.fieldText(0, StepField::B), QStringLiteral("45,1235"));
    EXPECT_TRUE(inches.changed());

    PlanDocument mm;
    // Without Z no tool is named; tool 0 with Z is named as any other.
    ASSERT_EQ(mm.appendTaughtPosition({12.34567, std::nullopt, std::nullopt, std::nullopt, 3}), std::nullopt);
    ASSERT_EQ(mm.appendTaughtPosition({std::nullopt, std::nullopt, std::nullopt, 359.99999, std::nullopt}), std::nullopt);
    ASSERT_EQ(mm.appendTaughtPosition({std::nullopt, std::nullopt, 47, std::nullopt, 0}), std::nullopt);
    EXPECT_EQ(mm.step(0).x, 12.3457);
    EXPECT_EQ(mm.step(0).y, std::nullopt);
    EXPECT_EQ(mm.step(0).tool, std::nullopt);
    EXPECT_EQ(mm.step(2).tool, 0);
    EXPECT_EQ(mm.step(1).b, 360);
    EXPECT_EQ(mm.appendTaughtPosition({}), kPlanNoAxisMessage);
    EXPECT_EQ(mm.stepCount(), 3);
}

TEST(PlanEditing, EntriesTakeArithmeticAndAnswerBadInputInGerman)
{
    PlanDocument document;
    PlanStep circle = defaultStep(StepKind::Circle);
    for (const PlanStep& step : {defaultStep(StepKind::Row), positionAt(1, 2), defaultStep(StepKind::Grid), circle})
        ASSERT_EQ(document.insertStep(document.stepCount(), step), std::nullopt);
    struct Case {
        int step;
        StepField field;
        QString text;
        std::optional<QString> message;
        QString shown;  // what the entry shows afterwards
    };
    const QString rowRange = QStringLiteral("Erwartet wird eine ganze Zahl von 1 bis 10000.");
    const std::optional<QString> taken;
    const Case cases[] = {
        {0, StepField::Spacing, QStringLiteral("12+6,35/2"), taken, QStringLiteral("15,175")},
        {0, StepField::Spacing, QStringLiteral("abc"), kPlanNoNumberMessage, QStringLiteral("15,175")},
        {0, StepField::Spacing, QStringLiteral("  "), kPlanNoNumberMessage, QStringLiteral("15,175")},
        {0, StepField::Spacing, QStringLiteral("12.5"), kPlanNoNumberMessage, QStringLiteral("15,175")},
        {0, StepField::Count, QStringLiteral("2*3"), taken, QStringLiteral("6")},
        {0, StepField::Count, QStringLiteral("2,5"), rowRange, QStringLiteral("6")},
        {0, StepField::Count, QStringLiteral("0"), rowRange, QStringLiteral("6")},
        {0, StepField::Count, QStringLiteral("10001"), rowRange, QStringLiteral("6")},
        {0, StepField::Angle, QStringLiteral("-(90+45)"), taken, QStringLiteral("-135")},
        {0, StepField::X, QStringLiteral("2000000"), QStringLiteral("Der Betrag darf höchstens 1000000 sein."),
         QStringLiteral("0")},
        {0, StepField::Z, QStringLiteral("5"), QStringLiteral("Diesen Wert hat ein Schritt der Art Lochreihe nicht."),
         QString()},
        {0, StepField::Tool, QStringLiteral("7"), taken, QStringLiteral("7")},
        {0, StepField::Tool, QStringLiteral("11"), kPlanToolMessage, QStringLiteral("7")},
        {0, StepField::Tool, QStringLiteral("drei"), kPlanToolMessage, QStringLiteral("7")},
        {0, StepField::Tool, QString(), taken, QString()},
        {0, StepField::ZeroPoint, QStringLiteral("-1"), kPlanZeroPointMessage, QString()},
        {0, StepField::ZeroPoint, QStringLiteral("10"), taken, QStringLiteral("10")},
        {0, StepField::Tolerance, QStringLiteral("0,05"), taken, QStringLiteral("0,05")},
        {0, StepField::Tolerance, QStringLiteral("200"), QStringLiteral("Die Toleranz muss zwischen 0 und 100 liegen."),
         QStringLiteral("0,05")},
        {0, StepField::Note, QStringLiteral(" Bohren\r\nentgraten\t"), taken, QStringLiteral("Bohren  entgraten")},
        {0, StepField::Note, QString(kMostNoteCharacters + 1, u'x'),
         QStringLiteral("Der Hinweis ist länger als 1000 Zeichen."), QStringLiteral("Bohren  entgraten")},
        {1, StepField::X, QString(), taken, QString()},
        {1, StepField::Y, QString(), QStringLiteral("Eine Position braucht mindestens eine der Achsen X, Y, Z und B."),
         QStringLiteral("2")},
        {1, StepField::B, QStringLiteral("720/8"), taken, QStringLiteral("90")},
        {2, StepField::RowCount, QStringLiteral("100"), taken, QStringLiteral("100")},
        {2, StepField::Count, QStringLiteral("101"), QStringLiteral("Das Lochfeld hat mehr als 10000 Löcher."),
         QStringLiteral("3")},
        {2, StepField::FrameOnly, QStringLiteral("ja"), taken, QStringLiteral("ja")},
        {2, StepField::FrameOnly, QStringLiteral("vielleicht"), QStringLiteral("Bitte ja oder nein eingeben !"),
         QStringLiteral("ja")},
        {3, StepField::Diameter, QStringLiteral("0"), QStringLiteral("Der Durchmesser muss größer als 0 sein."),
         QStringLiteral("100")},
        {4, StepField::X, QStringLiteral("1"), QStringLiteral("Kein Schritt gewählt !"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Plan before = document.plan();
        EXPECT_EQ(document.setField(c.step, c.field, c.text), c.message);
        if (c.message) {
            EXPECT_EQ(document.plan(), before);
        }
        EXPECT_EQ(document.fieldText(c.step, c.field), c.shown);
    }
    // Only the frame of 3 x 100 holes: 2 x 3 + 2 x 98 = 202; so 101 a row fit (2 x 101 + 2 x 98).
    EXPECT_EQ(holeCount(document.step(2)), 202);
    EXPECT_EQ(document.setField(2, StepField::Count, QStringLiteral("101")), std::nullopt);
    EXPECT_EQ(holeCount(document.step(2)), 398);
}

TEST(PlanEditing, StepsAreInsertedRemovedMovedAndChangeTheirKind)
{
    PlanDocument document;
    EXPECT_FALSE(document.changed());
    PlanStep stray = positionAt(5, 6);
    stray.diameter = 80;  // a position has no diameter: not kept
    stray.note = QStringLiteral("Anschlag");
    stray.tool = 2;
    ASSERT_EQ(document.insertStep(0, stray), std::nullopt);
    EXPECT_TRUE(document.changed());
    EXPECT_EQ(document.step(0).diameter, 0);
    ASSERT_EQ(document.insertStep(0, defaultStep(StepKind::Division)), std::nullopt);
    ASSERT_EQ(document.insertStep(99, defaultStep(StepKind::Row)), std::nullopt);  // at the end
    auto kinds = [&] {
        std::vector<StepKind> k;
        for (const PlanStep& s : document.plan().steps)
            k.push_back(s.kind);
        return k;
    };
    EXPECT_EQ(kinds(), (std::vector{StepKind::Division, StepKind::Position, StepKind::Row}));
    EXPECT_FALSE(document.moveStepUp(0));
    EXPECT_FALSE(document.moveStepDown(2));
    EXPECT_TRUE(document.moveStepDown(0));
    EXPECT_EQ(kinds(), (std::vector{StepKind::Position, StepKind::Division, StepKind::Row}));
    EXPECT_TRUE(document.moveStepUp(2));
    EXPECT_EQ(kinds(), (std::vector{StepKind::Position, StepKind::Row, StepKind::Division}));

    // The position becomes a circle around where it pointed; note and tool stay.
    document.setStepKind(0, StepKind::Circle);
    const PlanStep& circle = document.step(0);
    EXPECT_EQ(circle.kind, StepKind::Circle);
    EXPECT_EQ(circle.x, 5);
    EXPECT_EQ(circle.y, 6);
    EXPECT_EQ(circle.diameter, 100);
    EXPECT_EQ(circle.note, QStringLiteral("Anschlag"));
    EXPECT_EQ(circle.tool, 2);

    PlanStep wrong = defaultStep(StepKind::Division);
    wrong.count = 0;
    EXPECT_EQ(document.insertStep(0, wrong), QStringLiteral("Anzahl=: Erwartet wird eine ganze Zahl von 1 bis 10000."));
    document.removeStep(1);
    document.removeStep(7);  // no such step: nothing happens
    EXPECT_EQ(kinds(), (std::vector{StepKind::Circle, StepKind::Division}));

    while (document.stepCount() < kMostPlanSteps)
        ASSERT_EQ(document.insertStep(0, positionAt(1, 1)), std::nullopt);
    EXPECT_EQ(document.insertStep(0, positionAt(1, 1)), kPlanTooManyStepsMessage);
    EXPECT_EQ(document.appendTaughtPosition({1, 2, 3, 4, std::nullopt}), kPlanTooManyStepsMessage);
}

TEST(PlanUnits, APlanKeepsItsUnitWhateverTheDigitsShow)
{
    // A plan in mm while the digits show inches: the targets are the plan's places, shown
    // in inches (4 decimals) and kept in mm as exact as those decimals say.
    PlanStep step = positionAt(25.4, 10);
    const StepTargets inInches = stepTargets(step, LengthUnit::Millimetre, TargetDisplay{LengthUnit::Inch, 4, 4, 4, 3});
    EXPECT_EQ(inInches.run.targets[0].xText, QStringLiteral("1,0000"));
    EXPECT_EQ(inInches.run.targets[0].yText, QStringLiteral("0,3937"));
    EXPECT_DOUBLE_EQ(*inInches.run.targets[0].x, 25.4);
    EXPECT_DOUBLE_EQ(*inInches.run.targets[0].y, 9.99998);
    // And the other way round: a plan in inches while the digits show mm.
    const StepTargets inMm = stepTargets(positionAt(1, -0.5), LengthUnit::Inch, TargetDisplay{});
    EXPECT_EQ(inMm.run.targets[0].xText, QStringLiteral("25,400"));
    EXPECT_EQ(inMm.run.targets[0].yText, QStringLiteral("-12,700"));

    // A step's values in mm: lengths converted, angles and counts not; the tolerance of a
    // B division is in degrees.
    PlanStep circle = defaultStep(StepKind::Circle);
    circle.x = 1;
    circle.y = 2;
    circle.diameter = 2.5;
    circle.angle = 30;
    circle.tolerance = 0.001;
    const PlanStep circleMm = stepInMillimetres(circle, LengthUnit::Inch);
    EXPECT_DOUBLE_EQ(*circleMm.x, 25.4);
    EXPECT_DOUBLE_EQ(*circleMm.y, 50.8);
    EXPECT_DOUBLE_EQ(circleMm.diameter, 63.5);
    EXPECT_EQ(circleMm.angle, 30);
    EXPECT_EQ(circleMm.count, 6);
    EXPECT_DOUBLE_EQ(*circleMm.tolerance, 0.0254);
    PlanStep division = defaultStep(StepKind::Division);
    division.tolerance = 0.1;
    EXPECT_EQ(stepInMillimetres(division, LengthUnit::Inch).tolerance, 0.1);

    // The operator may convert a plan; a value that would grow beyond its limit refuses it.
    PlanDocument document(LengthUnit::Inch);
    ASSERT_EQ(document.insertStep(0, circle), std::nullopt);
    ASSERT_EQ(document.convertUnit(LengthUnit::Millimetre), std::nullopt);
    EXPECT_EQ(document.plan().unit, LengthUnit::Millimetre);
    EXPECT_EQ(document.fieldText(0, StepField::Diameter), QStringLiteral("63,5"));
    ASSERT_EQ(document.convertUnit(LengthUnit::Inch), std::nullopt);
    EXPECT_EQ(document.fieldText(0, StepField::Diameter), QStringLiteral("2,5"));
    ASSERT_EQ(document.setField(0, StepField::X, QStringLiteral("999999")), std::nullopt);  // 25399974,6 mm
    EXPECT_EQ(document.convertUnit(LengthUnit::Millimetre),
              QStringLiteral("Der Arbeitsplan lässt sich nicht umrechnen: Schritt 1: X=: Der Betrag darf höchstens "
                             "1000000 sein."));
    EXPECT_EQ(document.plan().unit, LengthUnit::Inch);
}

TEST(PlanFiles, ToolAndZeroPointFilesFollowThePlanToAnotherFolder)
{
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("a/Werkzeuge")) && root.mkpath(QStringLiteral("b")));
    PlanDocument document;
    ASSERT_EQ(document.insertStep(0, positionAt(1, 2)), std::nullopt);
    // A new plan names its files as the file dialog gave them, absolute.
    ASSERT_EQ(document.setToolFile(root.filePath(QStringLiteral("a/Werkzeuge/Flansch.tol"))), std::nullopt);
    ASSERT_EQ(document.setZeroPointFile(QStringLiteral("Flansch.nul")), std::nullopt);
    ASSERT_EQ(document.saveAs(root.filePath(QStringLiteral("a/Flansch.plan"))), std::nullopt);
    EXPECT_EQ(document.plan().toolFile, QStringLiteral("Werkzeuge/Flansch.tol"));
    EXPECT_EQ(document.plan().zeroPointFile, QStringLiteral("Flansch.nul"));
    EXPECT_FALSE(document.changed());

    ASSERT_EQ(document.saveAs(root.filePath(QStringLiteral("b/Flansch.plan"))), std::nullopt);
    EXPECT_EQ(document.plan().toolFile, QStringLiteral("../a/Werkzeuge/Flansch.tol"));
    EXPECT_EQ(resolvePlanPath(document.path(), document.plan().zeroPointFile), root.filePath(QStringLiteral("a/Flansch.nul")));
    EXPECT_EQ(PlanDocument::open(document.path()).document->plan(), document.plan());
}

}  // namespace
}  // namespace sorvana
