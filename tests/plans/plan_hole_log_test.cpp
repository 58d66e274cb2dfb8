// The hole log with the plan's context: the five cells of a plan's line, the plan header
// of a new file, the plan header once before the first plan line of a file begun without
// plan (as every file from before plans), and the lines of positions of some axes only.
// Lines without plan stay as they always were. Expected lines are written out by hand.

#include "boltcircle/HoleLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace sorvana {
namespace {

const QByteArray kHeader = "Datum;Uhrzeit;Muster;Loch;Ziel X;Ziel Y;Ist X;Ist Y;Abweichung X;Abweichung Y;Ziel B;Ist B;"
                           "Abweichung B;In Toleranz;Einheit\r\n";
const QByteArray kPlanHeader = "Datum;Uhrzeit;Muster;Loch;Ziel X;Ziel Y;Ist X;Ist Y;Abweichung X;Abweichung Y;Ziel B;"
                               "Ist B;Abweichung B;In Toleranz;Einheit;Arbeitsplan;Teil;Teile;Schritt;Schritte\r\n";

HoleRecord rowHole()
{
    HoleRecord r;
    r.time = QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
    r.pattern = QStringLiteral("Lochreihe");
    r.number = 2;
    std::tie(r.targetX, r.actualX, r.actualY, r.deviationX, r.deviationY) = std::tuple(10, 10.004, -0.001, 0.004, -0.001);
    r.inTolerance = true;
    return r;
}

HoleRecord inPlan(HoleRecord r, int part, int step)
{
    r.plan = HolePlanContext{QStringLiteral("Flansch; Seite A"), part, 20, step, 5};
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PlanHoleLog, LinesOfPositionsOfSomeAxesAndOfPlans)
{
    HoleRecord xyb = rowHole();
    xyb.pattern = QStringLiteral("Position");
    xyb.number = 1;
    xyb.positionAxes = HoleAxes{true, true, true};
    std::tie(xyb.targetB, xyb.actualB, xyb.deviationB) = std::tuple(90, 90.01, 0.01);
    HoleRecord bAlone = xyb;
    bAlone.positionAxes = HoleAxes{false, false, true};
    bAlone.inTolerance = false;
    HoleRecord yAlone = xyb;
    yAlone.positionAxes = HoleAxes{false, true, false};
    yAlone.unit = LengthUnit::Inch;
    const std::pair<HoleRecord, QByteArray> cases[] = {
        {rowHole(), "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm\r\n"},
        {inPlan(rowHole(), 3, 2),
         "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm;\"Flansch; Seite A\";3;20;2;5\r\n"},
        {inPlan(xyb, 1, 1),
         "15.12.2026;09:05:07;Position;1;10,000;0,000;10,004;-0,001;0,004;-0,001;90,000;90,010;0,010;ja;mm;"
         "\"Flansch; Seite A\";1;20;1;5\r\n"},
        {inPlan(bAlone, 1, 1), "15.12.2026;09:05:07;Position;1;;;;;;;90,000;90,010;0,010;nein;Grad;\"Flansch; Seite A\";1;20;1;5\r\n"},
        {inPlan(yAlone, 1, 1),
         "15.12.2026;09:05:07;Position;1;;0,0000;;-0,0010;;-0,0010;;;;ja;Zoll;\"Flansch; Seite A\";1;20;1;5\r\n"},
    };
    for (const auto& [record, line] : cases)
        EXPECT_EQ(HoleLog::line(record), line);
}

// A new file begun by a plan's line has the plan header; a line without plan after it
// keeps its fifteen cells.
TEST(PlanHoleLog, ANewFileBegunInAPlanHasThePlanHeader)
{
    QTemporaryDir dir;
    HoleLog log(dir.path());
    ASSERT_FALSE(log.append(inPlan(rowHole(), 1, 1)));
    ASSERT_FALSE(log.append(rowHole()));
    ASSERT_FALSE(log.append(inPlan(rowHole(), 1, 2)));
    EXPECT_EQ(readAll(log.path()),
              kPlanHeader + "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm;\"Flansch; Seite A\";1;20;1;5\r\n"
                  + "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm\r\n"
                  + "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm;\"Flansch; Seite A\";1;20;2;5\r\n");
}

// A file begun without plan (the log of a program from before plans, say) gets the plan
// header once, before its first plan line, also across restarts; one that is replaced
// meanwhile (moved away by the operator) starts again with a header of its own.
TEST(PlanHoleLog, AFileWithTheOldHeaderGetsThePlanHeaderOnce)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Bohrprotokoll.csv"));
    const QByteArray old = kHeader + "01.02.2025;10:00:00;Teilkreis;1;0,000;40,000;0,001;40,000;0,001;0,000;;;;ja;mm\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const QByteArray planLine =
        "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm;\"Flansch; Seite A\";2;20;1;5\r\n";
    HoleLog log(dir.path());
    ASSERT_FALSE(log.append(inPlan(rowHole(), 2, 1)));
    ASSERT_FALSE(log.append(inPlan(rowHole(), 2, 1)));
    HoleLog afterRestart(dir.path());
    ASSERT_FALSE(afterRestart.append(inPlan(rowHole(), 2, 1)));
    EXPECT_EQ(readAll(path), old + kPlanHeader + planLine + planLine + planLine);

    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".alt")));
    ASSERT_FALSE(afterRestart.append(rowHole()));
    ASSERT_FALSE(afterRestart.append(inPlan(rowHole(), 2, 1)));
    EXPECT_EQ(readAll(path), kHeader + "15.12.2026;09:05:07;Lochreihe;2;10,000;0,000;10,004;-0,001;0,004;-0,001;;;;ja;mm\r\n"
                                 + kPlanHeader + planLine);
}

}  // namespace
}  // namespace sorvana
