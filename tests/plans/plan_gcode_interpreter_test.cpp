// The G-code of plans judged by a real controller's interpreter: LinuxCNC's `rs274`
// (Debian's linuxcnc-uspace, installed by scripts/bootstrap) runs each exported program
// and prints the canonical machine moves it makes of it. A missing interpreter fails the
// test. Read from those moves, for a table of plans (every step kind, mm and Zoll, several
// zero points and tools, B positions and divisions, notes with umlauts and parentheses,
// without tool changes, the largest plan, an empty plan):
// - the program runs to its end without an error;
// - the spindle reaches each hole of the plan at its depth, at its X and Y (and B), in the
//   work offset of its zero point and with its tool's length, in the plan's order, and
//   feeds nowhere else;
// - no rapid move runs below the safe height while X, Y or B change.
// The holes are the targets the plan's run leads to (PlanTargets), each zero point has a
// work offset and each tool a length of its own, so a wrong one shows.

#include "plans/PlanExport.h"
#include "plans/PlanFile.h"
#include "plans/PlanTargets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// The interpreter keeps tool lengths and work offsets in inches.
double toolLength(int tool) { return 0.1 * tool; }
std::array<double, 3> workOffset(int zeroPoint) { return {100.0 * zeroPoint, -10.0 * zeroPoint, 0.5 * zeroPoint}; }

// Tools 1..10, each with a length of its own.
QByteArray toolTable()
{
    QByteArray text;
    for (int t = 1; t <= 10; ++t)
        text += QStringLiteral("T%1 P%1 Z%2 D6 ;\n").arg(t).arg(toolLength(t), 0, 'f', 4).toLatin1();
    return text;
}

// The parameters of G54..G59.3 (G54 in force), each work offset its own X, Y and Z.
QByteArray parameterFile()
{
    QByteArray text = "5220\t1.000000\n";
    for (int n = 1; n <= 9; ++n) {
        const int first = 5201 + 20 * n;
        const std::array<double, 3> offset = workOffset(n);
        for (int axis = 0; axis < 9; ++axis)
            text += QStringLiteral("%1\t%2\n").arg(first + axis).arg(axis < 3 ? offset[static_cast<size_t>(axis)] : 0.0, 0, 'f', 6).toLatin1();
    }
    return text;
}

struct Interpreted {
    bool found = false;
    int exitCode = -1;
    QString messages;          // what it said besides the moves
    QStringList canonical;     // one call a line: "STRAIGHT_FEED(1.0000, ...)"
};

Interpreted interpret(const QByteArray& program)
{
    Interpreted out;
    const QString rs274 = QStandardPaths::findExecutable(QStringLiteral("rs274"));
    if (rs274.isEmpty())
        return out;
    out.found = true;
    QTemporaryDir dir;
    auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString ngc = put("plan.ngc", program);
    const QString tools = put("werkzeuge.tbl", toolTable());
    const QString parameters = put("parameter.var", parameterFile());
    const QString moves = dir.filePath(QStringLiteral("moves.txt"));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(rs274, {QStringLiteral("-g"), QStringLiteral("-t"), tools, QStringLiteral("-v"), parameters, ngc, moves});
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    out.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    out.messages = QString::fromLocal8Bit(p.readAll()).trimmed();
    QFile f(moves);
    if (f.open(QIODevice::ReadOnly)) {
        static const QRegularExpression call(QStringLiteral("^\\s*\\d+ N\\.+\\s+(\\w+\\(.*\\))\\s*$"));
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QRegularExpressionMatch m = call.match(QString::fromLatin1(line));
            if (m.hasMatch())
                out.canonical << m.captured(1);
        }
    }
    return out;
}

// A place the spindle fed to the bottom of: the lowest point of the feed moves at one X
// and Y between the safe heights, with the work offset and tool in force there.
struct Hole {
    int workOffset = 1;
    int tool = 0;
    double x = 0, y = 0, z = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Hole& h)
{
    return os << "G5x " << h.workOffset << " T" << h.tool << " X" << h.x << " Y" << h.y << " Z" << h.z << " B" << h.b;
}

struct Reading {
    std::vector<Hole> holes;
    QStringList problems;  // traverses below the safe height, wrong tool lengths
    bool ended = false;
};

std::vector<double> numbers(const QString& call)
{
    const qsizetype open = call.indexOf(QLatin1Char('('));
    std::vector<double> out;
    for (const QString& part : call.mid(open + 1).chopped(1).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        out.push_back(part.toDouble());
    return out;
}

// Positions come in the work offset and tool length in force, in the program's unit; the
// offsets as the interpreter says them, in the unit in force when it says them.
Reading readMoves(const QStringList& canonical, double safeHeight, LengthUnit unit)
{
    Reading r;
    const double eps = unit == LengthUnit::Inch ? 0.00002 : 0.0002;
    bool inches = false;
    std::array<double, 3> offset{0, 0, 0};
    double length = 0;
    int workOffsetInForce = 1;
    int tool = 0;
    std::array<double, 6> machine{0, 0, 0, 0, 0, 0};  // absolute: program + offsets
    std::optional<Hole> feeding;
    auto program = [&](int axis) {
        const double shift = axis < 3 ? offset[static_cast<size_t>(axis)] + (axis == 2 ? length : 0) : 0;
        return machine[static_cast<size_t>(axis)] - shift;
    };
    auto endHole = [&] {
        if (feeding)
            r.holes.push_back(*feeding);
        feeding.reset();
    };
    for (const QString& call : canonical) {
        const QString name = call.left(call.indexOf(QLatin1Char('(')));
        const std::vector<double> v = numbers(call);
        if (name == QLatin1String("USE_LENGTH_UNITS")) {
            const bool toInches = call.contains(QLatin1String("INCHES"));
            if (toInches != inches) {
                const double f = toInches ? 1 / 25.4 : 25.4;
                for (double& o : offset)
                    o *= f;
                length *= f;
                for (int a = 0; a < 3; ++a)
                    machine[static_cast<size_t>(a)] *= f;
                inches = toInches;
            }
        } else if (name == QLatin1String("SET_G5X_OFFSET")) {
            workOffsetInForce = static_cast<int>(v.at(0));
            offset = {v.at(1), v.at(2), v.at(3)};
        } else if (name == QLatin1String("SELECT_TOOL")) {
            tool = static_cast<int>(v.at(0));
        } else if (name == QLatin1String("USE_TOOL_LENGTH_OFFSET")) {
            length = v.at(2);
        } else if (name == QLatin1String("STRAIGHT_TRAVERSE") || name == QLatin1String("STRAIGHT_FEED")) {
            const bool feed = name == QLatin1String("STRAIGHT_FEED");
            std::array<double, 6> from;
            for (int a = 0; a < 6; ++a)
                from[static_cast<size_t>(a)] = program(a);
            const std::array<double, 6> to{v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)};
            const bool sideways = std::fabs(to[0] - from[0]) > eps || std::fabs(to[1] - from[1]) > eps
                                  || std::fabs(to[4] - from[4]) > 0.0002;
            // A hole ends where the spindle leaves it, and where it is back at the safe height
            // (the next hole may be at the same place: a B division after a pattern).
            if (sideways || (!feed && to[2] >= safeHeight - eps))
                endHole();
            if (sideways) {
                if (!feed && (from[2] < safeHeight - eps || to[2] < safeHeight - eps))
                    r.problems << QStringLiteral("Eilgang unter der Sicherheitshöhe: %1").arg(call);
                if (feed)
                    r.problems << QStringLiteral("Vorschub quer: %1").arg(call);
            }
            if (feed) {
                // The length of the tool in the spindle, none without one.
                const double toolsLength = tool == 0 ? 0 : toolLength(tool) * (inches ? 1 : 25.4);
                if (!feeding && std::fabs(length - toolsLength) > 1e-6)
                    r.problems << QStringLiteral("Werkzeuglänge %1 für T%2: %3").arg(length).arg(tool).arg(call);
                if (!feeding)
                    feeding = Hole{workOffsetInForce, tool, to[0], to[1], to[2], to[4]};
                feeding->z = std::min(feeding->z, to[2]);
            }
            for (int a = 0; a < 6; ++a) {
                const double shift = a < 3 ? offset[static_cast<size_t>(a)] + (a == 2 ? length : 0) : 0;
                machine[static_cast<size_t>(a)] = to[static_cast<size_t>(a)] + shift;
            }
        } else if (name == QLatin1String("PROGRAM_END")) {
            r.ended = true;
        }
    }
    endHole();
    return r;
}

// The holes the plan's run leads to, in its order, in the plan's unit: a pattern's at the
// depth of the options, a position with Z at its Z, a B division's where X and Y were
// last; each with the zero point (G54 until a step sets one) and tool in force.
std::vector<Hole> planHoles(const Plan& plan, const GCodeOptions& options)
{
    const int d = plan.unit == LengthUnit::Inch ? 4 : 3;
    const TargetDisplay display{plan.unit, d, d, d, 3};
    auto inUnit = [&](double mm) { return toShownUnit(mm, plan.unit); };
    std::vector<Hole> holes;
    Hole at;
    for (const PlanStep& step : plan.steps) {
        if (step.zeroPoint)
            at.workOffset = *step.zeroPoint;
        if (step.tool && options.toolChanges)
            at.tool = *step.tool;
        const StepTargets targets = stepTargets(step, plan.unit, display);
        for (const GuideTarget& t : targets.run.targets) {
            if (t.x)
                at.x = inUnit(*t.x);
            if (t.y)
                at.y = inUnit(*t.y);
            if (t.b)
                at.b = *t.b;
            at.z = step.kind == StepKind::Position ? inUnit(targets.z.value_or(0)) : options.depth;
            if (step.kind != StepKind::Position || targets.z)
                holes.push_back(at);
        }
    }
    return holes;
}

bool same(const Hole& a, const Hole& b, LengthUnit unit)
{
    const double eps = unit == LengthUnit::Inch ? 0.00006 : 0.0006;
    return a.workOffset == b.workOffset && a.tool == b.tool && std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps
           && std::fabs(a.z - b.z) < eps && std::fabs(a.b - b.b) < 0.0006;
}

QByteArray exported(const Plan& plan, const GCodeOptions& options)
{
    QByteArray out;
    const auto writer = planGCodeWriter(plan, options);
    while (writer->writeSome(out, 500)) {
    }
    return out;
}

// The example of docs/plan-format.md, as a new user would take it.
QByteArray documentedExample()
{
    QFile doc(QStringLiteral(SORVANA_SOURCE_DIR "/docs/plan-format.md"));
    EXPECT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    const qsizetype begin = text.indexOf("```text\n") + 8;
    return text.mid(begin, text.indexOf("```", begin) - begin).replace("\n", "\r\n");
}

struct PlanCase {
    const char* name;
    QByteArray file;  // a plan file
    GCodeOptions options;
};

std::vector<PlanCase> planCases()
{
    const GCodeOptions mm;
    GCodeOptions inchPecks{4, 1500, 0.4, 0.1, -0.3, DrillCycle::G83, 0.08, true};
    GCodeOptions noToolChanges{250, 800, 5, 1, -12.5, DrillCycle::G83, 2.5, false};
    QByteArray largest = "Sorvana Arbeitsplan 1\r\nEinheit=mm\r\n";
    for (int s = 1; s <= 1000; ++s)
        largest += QStringLiteral("Schritt\r\nWerkzeug=%1\r\nNullpunkt=%2\r\nLochkreis X=%3 Y=0 Durchmesser=20 Anzahl=10\r\n")
                       .arg(s % 10 + 1)
                       .arg(s % 9 + 1)
                       .arg(s)
                       .toLatin1();
    return {
        {"the example of docs/plan-format.md", documentedExample(), mm},
        {"Zoll, zero points 2, 7, 9 and 3, tools 1, 10 and 2, G83",
         "Sorvana Arbeitsplan 1\r\nEinheit=Zoll\r\n"
         "Schritt\r\nWerkzeug=1\r\nNullpunkt=2\r\nPosition X=1 Y=2 Z=-0,1\r\n"
         "Schritt\r\nWerkzeug=10\r\nNullpunkt=7\r\nLochkreis X=3 Y=3 Durchmesser=2 Anzahl=5 Winkel=10\r\n"
         "Schritt\r\nWerkzeug=10\r\nNullpunkt=9\r\nLochreihe X=-1 Y=0,5 Winkel=30 Abstand=0,5 Anzahl=4\r\n"
         "Schritt\r\nPosition B=45\r\n"
         "Schritt\r\nTeilung B Anzahl=3 Startwinkel=15\r\n"
         "Schritt\r\nWerkzeug=2\r\nNullpunkt=3\r\nLochfeld X=0 Y=0 Winkel=-15 Abstand=0,25 Anzahl=3 Reihenabstand=0,3 Reihen=2\r\n"
         "Schritt\r\nPosition X=0,125 Y=-0,0625 B=0\r\n",
         inchPecks},
        {"notes with umlauts and parentheses, positions of one axis",
         "Sorvana Arbeitsplan 1\r\nName=Flansch (Seite B) – Größe 2; 100 %\r\nEinheit=mm\r\n"
         "Schritt\r\nHinweis=Maß (Übergang) prüfen; 100 % → ÄÖÜ äöü ß\r\nNullpunkt=4\r\nPosition X=12,5\r\n"
         "Schritt\r\nHinweis=((Klammern)) und %%% und ;;;\r\nPosition Y=-7,25\r\n"
         "Schritt\r\nHinweis=Senken (msg, nicht für die Steuerung)\r\nPosition Z=-1,5\r\n"
         "Schritt\r\nHinweis=(PROBEOPEN datei.txt)\r\nPosition Z=3 B=180\r\n"
         "Schritt\r\nHinweis=\xC3\xBC\xC3\xBC\r\nLochfeld X=10 Y=10 Abstand=5 Anzahl=4 Reihenabstand=5 Reihen=4 Rahmen=ja\r\n",
         mm},
        {"without tool changes, G83",
         "Sorvana Arbeitsplan 1\r\nEinheit=mm\r\n"
         "Schritt\r\nWerkzeug=5\r\nNullpunkt=6\r\nLochreihe X=5 Y=5 Abstand=20 Anzahl=3\r\n"
         "Schritt\r\nWerkzeug=6\r\nNullpunkt=5\r\nLochkreis X=0 Y=0 Durchmesser=40 Anzahl=3\r\n"
         "Schritt\r\nTeilung B Anzahl=2\r\n",
         noToolChanges},
        {"the largest plan: 1000 steps, 10000 holes", largest, mm},
        {"an empty plan", "Sorvana Arbeitsplan 1\r\nEinheit=Zoll\r\n", inchPecks},
    };
}

TEST(PlanGCodeInterpreter, EveryHoleAtItsPlaceAndNoRapidIntoThePart)
{
    for (const PlanCase& c : planCases()) {
        SCOPED_TRACE(c.name);
        const PlanParse parse = parsePlan(c.file);
        ASSERT_TRUE(parse.plan) << parse.message.toStdString();
        const Plan& plan = *parse.plan;
        ASSERT_EQ(gcodeProblem(plan, c.options), std::nullopt);
        const QByteArray program = exported(plan, c.options);
        const Interpreted run = interpret(program);
        ASSERT_TRUE(run.found) << "rs274 is missing: scripts/bootstrap installs the Debian package linuxcnc-uspace";
        ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString() << "\n" << program.left(3000).toStdString();
        const Reading read = readMoves(run.canonical, c.options.safeHeight, plan.unit);
        EXPECT_TRUE(read.ended) << "no program end";
        EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join(QLatin1Char('\n')).toStdString();
        const std::vector<Hole> expected = planHoles(plan, c.options);
        ASSERT_EQ(read.holes.size(), expected.size()) << "holes fed to";
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(same(read.holes[i], expected[i], plan.unit))
                << "hole " << i + 1 << ": fed to " << read.holes[i] << ", the plan's is " << expected[i];
    }
}

// The check can fail: a program that rapids down into the part while it moves, and one
// that drills a hole the plan does not have, are caught.
TEST(PlanGCodeInterpreter, TheReadingCatchesAnUnsafeProgram)
{
    const QByteArray diagonal = "G17 G21 G90 G40 G49 G80 G94 F100\r\nG0 Z10\r\nG0 X10 Y20.5 Z-3\r\nG0 Z10\r\nM30\r\n";
    const Interpreted run = interpret(diagonal);
    ASSERT_TRUE(run.found) << "rs274 is missing: scripts/bootstrap installs the Debian package linuxcnc-uspace";
    ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
    EXPECT_EQ(readMoves(run.canonical, 10, LengthUnit::Millimetre).problems.size(), 1);

    const QByteArray extra = "G17 G21 G90 G40 G49 G80 G94 F100\r\nG0 Z10\r\nG98 G81 X1 Y1 Z-5 R2\r\nX2 Y1\r\nG80\r\nM30\r\n";
    const Reading read = readMoves(interpret(extra).canonical, 10, LengthUnit::Millimetre);
    ASSERT_EQ(read.holes.size(), 2u);
    EXPECT_TRUE(same(read.holes[0], Hole{1, 0, 1, 1, -5, 0}, LengthUnit::Millimetre));
    EXPECT_FALSE(same(read.holes[1], Hole{1, 0, 1, 1, -5, 0}, LengthUnit::Millimetre));

    // And the interpreter refuses what a controller refuses: B in a drilling cycle.
    const Interpreted refused = interpret("G21 G90 G94 F100\r\nG0 Z10\r\nG98 G81 X1 Y1 Z-1 R1 B4\r\nM30\r\n");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.messages.contains(QLatin1String("Cannot put a b in canned cycle"))) << refused.messages.toStdString();
}

}  // namespace
}  // namespace sorvana
