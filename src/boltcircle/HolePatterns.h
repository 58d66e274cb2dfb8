#pragma once
// The patterns the hole guide leads through. A pattern is only the list of its targets:
// the bolt-hole circle (relative to its confirmed centre, each coordinate rounded by the
// circle's own rule), a row and a grid of holes (relative to the current datum, exact to
// the decimals the digits show) and the divisions of the rotary axis B.

#include "boltcircle/InputChecks.h"

#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

// One hole: its coordinates as the guide shows and compares them (lengths in mm, B in
// degrees); the axes a pattern does not use are none.
struct GuideTarget {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> b;
    // As shown: "43,3" (circle) or "44,641" (pattern), "90,000" for B.
    QString xText;
    QString yText;
    QString bText;
};

// What X and Y are compared with: their value relative to the circle centre, or the
// value they show (relative to the datum).
enum class GuideFrame { CircleCentre, Datum };

struct HoleRun {
    QString pattern;  // as the operator and the hole log name it
    GuideFrame frame = GuideFrame::Datum;
    std::vector<GuideTarget> targets;
};

// Pattern names.
inline const QString kCirclePattern = QStringLiteral("Teilkreis");
inline const QString kRowPattern = QStringLiteral("Lochreihe");
inline const QString kGridPattern = QStringLiteral("Lochfeld");
inline const QString kDivisionPattern = QStringLiteral("Teilung B");

// The bolt-hole circle of the inputs (see holeTarget for each hole).
HoleRun circleRun(const CircleInputs& inputs);

// Lengths of a row or grid in the unit of the digits: each target is exact to `decimals`
// of that unit (halves away from zero) and kept in mm for the comparison.
struct PatternUnit {
    bool inches = false;
    int xDecimals = 3;  // decimals of X as shown
    int yDecimals = 3;
};

// `count` holes from (`startX` / `startY`), `spacing` apart along the direction `angle`
// (degrees, counter-clockwise from +X). Lengths in the unit of `unit`.
HoleRun rowRun(double startX, double startY, double angle, double spacing, int count, const PatternUnit& unit);

// A grid: `countX` holes `spacingX` apart along `angle`, and `countY` such rows
// `spacingY` apart at a right angle to it (counter-clockwise); row by row, each row in
// the same direction. With `frameOnly` only the holes of the outer rows and columns.
HoleRun gridRun(double startX, double startY, double angle, double spacingX, int countX, double spacingY,
                int countY, bool frameOnly, const PatternUnit& unit);

// The texts of a row's or grid's targets in another unit of the digits: the targets stay
// where they are on the machine, only their texts follow the unit (and its decimals).
void relabelTargets(HoleRun& run, const PatternUnit& unit);

// `count` divisions of the full turn from `startAngle` (degrees): targets in 0..360,
// exact to `decimals` of B.
HoleRun divisionRun(int count, double startAngle, int decimals);

// Most holes a row, grid or division takes.
inline constexpr int kMostPatternHoles = 10000;

}  // namespace sorvana
