// The one hole guide of every pattern: the targets of rows, grids and B divisions, the
// distance still to go, the colour rule at the edge of the tolerance, and the hole log.

#include "boltcircle/HoleGuide.h"
#include "boltcircle/HoleLog.h"
#include "boltcircle/HolePatterns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

struct Expected {
    const char* x;
    const char* y;
};

void expectTargets(const HoleRun& run, const std::vector<Expected>& expected)
{
    ASSERT_EQ(run.targets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.targets[i].xText, QString::fromUtf8(expected[i].x)) << "hole " << i + 1;
        EXPECT_EQ(run.targets[i].yText, QString::fromUtf8(expected[i].y)) << "hole " << i + 1;
    }
}

TEST(HolePatterns, RowsExactToTheDecimalsShown)
{
    const PatternUnit mm{false, 3, 3};
    // From (10 / 10) at 30° with 20 apart: cos 30° = 0,866025, sin 30° = 0,5.
    expectTargets(rowRun(10, 10, 30, 20, 3, mm), {{"10,000", "10,000"}, {"27,321", "20,000"}, {"44,641", "30,000"}});
    // Down and to the left: 180° + 45°, 10 apart (7,0711 each way).
    expectTargets(rowRun(0, 0, 225, 10, 2, mm), {{"0,000", "0,000"}, {"-7,071", "-7,071"}});
    // Two decimals on X only.
    expectTargets(rowRun(0, 0, 30, 1, 2, PatternUnit{false, 2, 3}), {{"0,00", "0,000"}, {"0,87", "0,500"}});
    // In inches (four decimals), kept in mm for the comparison: 1 in = 25,4 mm.
    const HoleRun inches = rowRun(0, 0, 0, 1, 3, PatternUnit{true, 4, 4});
    expectTargets(inches, {{"0,0000", "0,0000"}, {"1,0000", "0,0000"}, {"2,0000", "0,0000"}});
    EXPECT_EQ(*inches.targets[2].x, 50.8);
    EXPECT_EQ(rowRun(0, 0, 0, 10, 3, mm).pattern, QStringLiteral("Lochreihe"));
}

TEST(HolePatterns, GridsAllAndFrame)
{
    const PatternUnit mm{false, 3, 3};
    // Three holes 10 apart along X, three rows 5 apart along Y, row by row.
    expectTargets(gridRun(0, 0, 0, 10, 3, 5, 3, false, mm),
                  {{"0,000", "0,000"}, {"10,000", "0,000"}, {"20,000", "0,000"},
                   {"0,000", "5,000"}, {"10,000", "5,000"}, {"20,000", "5,000"},
                   {"0,000", "10,000"}, {"10,000", "10,000"}, {"20,000", "10,000"}});
    // The frame only: the middle hole is left out.
    expectTargets(gridRun(0, 0, 0, 10, 3, 5, 3, true, mm),
                  {{"0,000", "0,000"}, {"10,000", "0,000"}, {"20,000", "0,000"},
                   {"0,000", "5,000"}, {"20,000", "5,000"},
                   {"0,000", "10,000"}, {"10,000", "10,000"}, {"20,000", "10,000"}});
    // Turned by 90°: the holes go up +Y, the rows to -X (a right angle counter-clockwise).
    expectTargets(gridRun(1, 2, 90, 10, 2, 5, 2, false, mm),
                  {{"1,000", "2,000"}, {"1,000", "12,000"}, {"-4,000", "2,000"}, {"-4,000", "12,000"}});
    // Two rows of two: every hole is on the frame.
    EXPECT_EQ(gridRun(0, 0, 0, 1, 2, 1, 2, true, mm).targets.size(), 4u);
}

TEST(HolePatterns, DivisionsOfB)
{
    struct Case {
        int count;
        double start;
        std::vector<const char*> angles;
    };
    const Case cases[] = {
        {4, 0, {"0,000", "90,000", "180,000", "270,000"}},
        {4, 350, {"350,000", "80,000", "170,000", "260,000"}},
        {3, -30, {"330,000", "90,000", "210,000"}},
        {7, 0, {"0,000", "51,429", "102,857", "154,286", "205,714", "257,143", "308,571"}},
        {2, 359.9999, {"0,000", "180,000"}},  // rounded to the full turn: that is 0
    };
    for (const Case& c : cases) {
        const HoleRun run = divisionRun(c.count, c.start, 3);
        ASSERT_EQ(run.targets.size(), c.angles.size()) << c.count;
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            EXPECT_EQ(run.targets[i].bText, QString::fromUtf8(c.angles[i])) << c.count << " from " << c.start;
            EXPECT_FALSE(run.targets[i].x.has_value());
        }
    }
}

// The distance still to go: the last reading less the target, in every quadrant, and for
// B the shorter way round across 0°.
TEST(HoleGuide, DistanceToGoInEveryDirection)
{
    HoleGuide guide;
    const PatternUnit mm{false, 3, 3};
    struct Case {
        double targetX, targetY;
        double x, y;
        double leftX, leftY;
    };
    const Case cases[] = {
        {10, 20, 7, 25, -3, 5},      // left of and above the hole
        {10, 20, 12, 18, 2, -2},     // right and below
        {-10, -20, -15, -5, -5, 15},
        {-10, 20, -8, 19.5, 2, -0.5},
    };
    for (const Case& c : cases) {
        guide.start(rowRun(c.targetX, c.targetY, 0, 1, 1, mm));
        guide.update({999, 999, c.x, c.y, 0});  // relative to the datum, not the circle
        EXPECT_DOUBLE_EQ(*guide.remaining(AxisId::X), c.leftX);
        EXPECT_DOUBLE_EQ(*guide.remaining(AxisId::Y), c.leftY);
        EXPECT_FALSE(guide.remaining(AxisId::B).has_value());
    }
    // The circle measures from its centre: hole 2 of 12 on 100 is at 25 / 43,3.
    guide.start(circleRun({12, 100, 0, 0.02}));
    guide.next();
    guide.update({20, 40, 999, 999, 0});
    EXPECT_DOUBLE_EQ(*guide.remaining(AxisId::X), -5.0);
    EXPECT_NEAR(*guide.remaining(AxisId::Y), -3.3, 1e-12);

    struct BCase {
        double target;
        double reading;
        double left;
    };
    for (const BCase c : {BCase{350, 10, 20}, BCase{10, 350, -20}, BCase{90, 45, -45}, BCase{0, 180, 180},
                          BCase{0, 181, -179}, BCase{270, 90, 180}}) {
        guide.start(divisionRun(1, c.target, 3));
        guide.update({0, 0, 0, 0, c.reading});
        EXPECT_DOUBLE_EQ(*guide.remaining(AxisId::B), c.left) << c.target << " at " << c.reading;
    }
    guide.end();
    EXPECT_FALSE(guide.remaining(AxisId::X).has_value()) << "after Ende no target remains";
}

// Green exactly within the tolerance: at its edge and one digit beyond.
TEST(HoleGuide, ColourAtTheToleranceAndOneDigitBeyond)
{
    HoleGuide guide;
    guide.setActive(true);
    guide.start(rowRun(10, 10, 30, 20, 3, PatternUnit{false, 3, 3}));
    guide.next();
    guide.next();  // hole 3: 44,641 / 30,000
    struct Case {
        double x;
        double y;
        ReadingColour colour;
    };
    for (const Case c : {Case{44.661, 30, ReadingColour::Green}, Case{44.662, 30, ReadingColour::Red},
                         Case{44.621, 30, ReadingColour::Green}, Case{44.620, 30, ReadingColour::Red}})
        EXPECT_EQ(guide.colours({0, 0, c.x, 30, 0}).x, c.colour) << c.x;
    EXPECT_EQ(guide.colours({0, 0, 44.641, 30.021, 0}).y, ReadingColour::Red);

    guide.setToleranceMeasure(ToleranceMeasure::Degree);
    guide.setToleranceText(QStringLiteral("0,5"));
    guide.start(divisionRun(4, 0, 3));  // hole 1 at 0°
    for (const auto& [b, colour] : std::vector<std::pair<double, ReadingColour>>{
             {359.5, ReadingColour::Green}, {0.5, ReadingColour::Green}, {359.499, ReadingColour::Red}, {0.501, ReadingColour::Red}})
        EXPECT_EQ(guide.colours({0, 0, 0, 0, b}).b, colour) << b;

    // Typed in inches, the tolerance is inches: 0,001 in = 0,0254 mm.
    guide.setToleranceMeasure(ToleranceMeasure::Inch);
    guide.setToleranceText(QStringLiteral("0,001"));
    guide.start(rowRun(0, 0, 0, 1, 1, PatternUnit{true, 4, 4}));
    EXPECT_EQ(guide.colours({0, 0, 0.025, 0, 0}).x, ReadingColour::Green);
    EXPECT_EQ(guide.colours({0, 0, 0.026, 0, 0}).x, ReadingColour::Red);
}

// The tolerance is a length: switching the unit converts its text and keeps its size
// exactly, there and back; the degrees of B are kept apart; a guide opened in inches
// starts from the same 0,02 mm.
TEST(HoleGuide, ToleranceKeepsItsLengthAcrossUnits)
{
    HoleGuide guide;
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,02"));
    guide.setToleranceMeasure(ToleranceMeasure::Inch);
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,000787"));  // 0,02 / 25,4 = 0,00078740...
    EXPECT_EQ(*guide.lengthTolerance(), 0.02);
    guide.setToleranceText(guide.toleranceText());  // the field reports the text it was given
    EXPECT_EQ(*guide.lengthTolerance(), 0.02);
    guide.setToleranceMeasure(ToleranceMeasure::Millimetre);
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,02"));

    guide.setToleranceText(QStringLiteral("0,1"));
    guide.setToleranceMeasure(ToleranceMeasure::Degree);
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,02")) << "degrees have their own text";
    guide.setToleranceText(QStringLiteral("1,5"));
    guide.setToleranceMeasure(ToleranceMeasure::Inch);
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,003937"));  // 0,1 / 25,4 = 0,0039370...
    EXPECT_EQ(*guide.lengthTolerance(), 0.1);
    EXPECT_EQ(*guide.angleTolerance(), 1.5);

    // Typed anew in inches: the typed figure holds.
    guide.setToleranceText(QStringLiteral("0,002"));
    EXPECT_DOUBLE_EQ(*guide.lengthTolerance(), 0.0508);
    // No number: back to 0,02 mm in the unit in force, and the window is told.
    guide.setToleranceText(QStringLiteral("x"));
    int rejected = 0;
    QObject::connect(&guide, &HoleGuide::toleranceRejected, [&] { ++rejected; });
    guide.setActive(true);
    guide.start(rowRun(0, 0, 0, 1, 1, PatternUnit{true, 4, 4}));
    guide.colours({});
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,000787"));
    EXPECT_EQ(*guide.lengthTolerance(), 0.02);
}

// A row under way shown in the other unit: the targets stay where they are; their texts
// follow the unit and its decimals.
TEST(HoleGuide, TargetTextsFollowTheUnit)
{
    HoleGuide guide;
    guide.start(rowRun(25.4, 12.7, 0, 25.4, 2, PatternUnit{false, 3, 3}));
    guide.relabelTargets(PatternUnit{true, 4, 4});
    EXPECT_EQ(guide.xTargetText(), QStringLiteral("1,0000"));
    EXPECT_EQ(guide.yTargetText(), QStringLiteral("0,5000"));
    guide.next();
    EXPECT_EQ(guide.xTargetText(), QStringLiteral("2,0000"));
    EXPECT_DOUBLE_EQ(*guide.run().targets[1].x, 50.8);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

HoleRecord rowHole(int number, double actualX)
{
    HoleRecord r;
    r.time = QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
    r.pattern = QStringLiteral("Lochreihe");
    r.number = number;
    r.targetX = 44.641;
    r.targetY = 30;
    r.actualX = actualX;
    r.actualY = 29.998;
    r.deviationX = actualX - 44.641;
    r.deviationY = -0.002;
    r.inTolerance = true;
    return r;
}

TEST(HoleLog, LinesAndHeaderAsASpreadsheetReadsThem)
{
    QTemporaryDir dir;
    HoleLog log(dir.path());
    EXPECT_FALSE(log.append(rowHole(3, 44.65)));
    HoleRecord b;
    b.time = QDateTime(QDate(2026, 12, 15), QTime(14, 0, 59));
    b.pattern = QStringLiteral("Teilung B");
    b.number = 2;
    b.division = true;
    b.targetB = 90;
    b.actualB = 90.75;
    b.deviationB = 0.75;
    b.inTolerance = false;
    EXPECT_FALSE(log.append(b));
    EXPECT_EQ(readAll(QDir(dir.path()).filePath(QStringLiteral("Bohrprotokoll.csv"))),
              QByteArray("Datum;Uhrzeit;Muster;Loch;Ziel X;Ziel Y;Ist X;Ist Y;Abweichung X;Abweichung Y;Ziel B;Ist B;"
                         "Abweichung B;In Toleranz;Einheit\r\n"
                         "15.12.2026;09:05:07;Lochreihe;3;44,641;30,000;44,650;29,998;0,009;-0,002;;;;ja;mm\r\n"
                         "15.12.2026;14:00:59;Teilung B;2;;;;;;;90,000;90,750;0,750;nein;Grad\r\n"));
}

// A crash in the middle of a line loses that line only: what was written before stays,
// and the next line stands on a line of its own. The header comes once per file.
TEST(HoleLog, ACrashBetweenLinesLosesNothingBeforeIt)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Bohrprotokoll.csv"));
    HoleLog log(dir.path());
    ASSERT_FALSE(log.append(rowHole(1, 44.64)));
    const QByteArray before = readAll(path);
    QFile torn(path);
    ASSERT_TRUE(torn.open(QIODevice::Append));
    torn.write("15.12.2026;09:05:07;Lochre");  // the write the crash cut off
    torn.close();
    HoleLog afterRestart(dir.path());
    ASSERT_FALSE(afterRestart.append(rowHole(2, 44.642)));
    const QByteArray after = readAll(path);
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_TRUE(after.endsWith("\r\n15.12.2026;09:05:07;Lochreihe;2;44,641;30,000;44,642;29,998;0,001;-0,002;;;;ja;mm\r\n"));
    EXPECT_EQ(after.count("Datum;Uhrzeit"), 1);
}

TEST(HoleLog, AFileThatCannotBeWrittenIsSaidOnceUntilItWorksAgain)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Bohrprotokoll.csv"));
    ASSERT_TRUE(QDir().mkpath(path));  // something that is no file stands in its place
    HoleLog log(dir.path());
    const auto said = log.append(rowHole(1, 44.64));
    ASSERT_TRUE(said.has_value());
    EXPECT_TRUE(said->contains(QStringLiteral("kann nicht geschrieben werden"))) << said->toStdString();
    EXPECT_FALSE(log.append(rowHole(2, 44.64))) << "said once";
    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_FALSE(log.append(rowHole(3, 44.64)));
    EXPECT_TRUE(readAll(path).contains(";3;"));
}

}  // namespace
}  // namespace sorvana
