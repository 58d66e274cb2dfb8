/*
 * Turns the inputs of a pattern into the list of targets for the guide. Circle targets come from
 * holeTarget() with its rounding; rows and grids pass through planeTarget(), which rounds in the
 * shown unit and then converts to mm. Divisions are rounded in degrees and kept below a full turn.
 * relabelTargets() later renews only the texts of row and grid targets, from the stored mm.
 */
#include "boltcircle/HolePatterns.h"

#include "boltcircle/HoleTargets.h"
#include "core/LengthUnit.h"
#include "core/NumberText.h"

#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A length as the digits show it: rounded to the decimals shown (away from zero at the
// half, as the digits round), with its text; the value in mm for the comparison.
struct ShownLength {
    double millimetres;
    QString text;
};

ShownLength shownLength(double value, int decimals, const PatternUnit& unit)
{
    // The text is made first and read back, so the value compared is the one the operator sees.
    // With 3 decimals 44.6412 becomes 44.641; in inches the rounded number is then converted to
    // mm. If the text cannot be read back, the unrounded value is used.
    const QString text = formatFixed(value, decimals);
    const double rounded = parseNumber(text).value_or(value);
    return {toMillimetres(rounded, unit.inches ? LengthUnit::Inch : LengthUnit::Millimetre), text};
}

GuideTarget planeTarget(double x, double y, const PatternUnit& unit)
{
    const ShownLength sx = shownLength(x, unit.xDecimals, unit);
    const ShownLength sy = shownLength(y, unit.yDecimals, unit);
    GuideTarget t;
    t.x = sx.millimetres;
    t.y = sy.millimetres;
    t.xText = sx.text;
    t.yText = sy.text;
    return t;
}

}  // namespace

HoleRun circleRun(const CircleInputs& inputs)
{
    HoleRun run{kCirclePattern, GuideFrame::CircleCentre, {}};
    // Without holes the run stays empty; this also keeps a negative count out of the cast to an
    // unsigned size below.
    if (inputs.holes < 1)
        return run;
    run.targets.reserve(static_cast<std::size_t>(inputs.holes));
    for (int h = 1; h <= inputs.holes; ++h) {
        const HoleTarget t = holeTarget(h, inputs.holes, inputs.diameter, inputs.offset);
        run.targets.push_back({t.x, t.y, std::nullopt, targetText(t.x), targetText(t.y), QString()});
    }
    return run;
}

HoleRun rowRun(double startX, double startY, double angle, double spacing, int count, const PatternUnit& unit)
{
    HoleRun run{kRowPattern, GuideFrame::Datum, {}};
    const double dx = std::cos(radians(angle));
    const double dy = std::sin(radians(angle));
    // Each hole is computed from the start and not from the hole before it, so rounding errors do
    // not add up along the row.
    for (int i = 0; i < count && i < kMostPatternHoles; ++i)
        run.targets.push_back(planeTarget(startX + i * spacing * dx, startY + i * spacing * dy, unit));
    return run;
}

HoleRun gridRun(double startX, double startY, double angle, double spacingX, int countX, double spacingY,
                int countY, bool frameOnly, const PatternUnit& unit)
{
    HoleRun run{kGridPattern, GuideFrame::Datum, {}};
    const double ux = std::cos(radians(angle));
    const double uy = std::sin(radians(angle));
    // At a right angle, counter-clockwise.
    const double vx = -uy;
    // For an angle of 0 the row runs along (1, 0) and the rows are stacked along (0, 1).
    const double vy = ux;
    for (int r = 0; r < countY; ++r)
        for (int c = 0; c < countX; ++c) {
            // A frame of 4 columns and 3 rows keeps 10 of the 12 holes; only the two inner ones of
            // the middle row are left out.
            const bool edge = r == 0 || r == countY - 1 || c == 0 || c == countX - 1;
            if (frameOnly && !edge)
                continue;
            // The limit counts the targets taken, not the places passed, so holes left out of a
            // frame do not use it up.
            if (static_cast<int>(run.targets.size()) >= kMostPatternHoles)
                return run;
            run.targets.push_back(planeTarget(startX + c * spacingX * ux + r * spacingY * vx,
                                              startY + c * spacingX * uy + r * spacingY * vy, unit));
        }
    return run;
}

void relabelTargets(HoleRun& run, const PatternUnit& unit)
{
    // Targets of the circle keep the texts of their own rounding.
    if (run.frame != GuideFrame::Datum)
        return;
    const LengthUnit shown = unit.inches ? LengthUnit::Inch : LengthUnit::Millimetre;
    for (GuideTarget& t : run.targets) {
        // The mm value is only read. Switching the unit back and forth therefore never moves a
        // target.
        if (t.x)
            t.xText = formatFixed(toShownUnit(*t.x, shown), unit.xDecimals);
        if (t.y)
            t.yText = formatFixed(toShownUnit(*t.y, shown), unit.yDecimals);
    }
}

HoleRun divisionRun(int count, double startAngle, int decimals)
{
    HoleRun run{kDivisionPattern, GuideFrame::Datum, {}};
    for (int i = 0; i < count && i < kMostPatternHoles; ++i) {
        // fmod keeps the sign of the start angle: -30 stays -30 and becomes 330 in the next step.
        double angle = std::fmod(startAngle + i * 360.0 / count, 360.0);
        if (angle < 0)
            angle += 360.0;
        QString text = formatFixed(angle, decimals);
        double shown = parseNumber(text).value_or(angle);
        // With 3 decimals 359.9996 shows as 360,000. Value and text are both set to 0, so they
        // still agree.
        if (shown >= 360.0) {  // rounded up to the full turn: that is 0
            shown = 0;
            text = formatFixed(0, decimals);
        }
        GuideTarget t;
        t.b = shown;
        t.bText = text;
        run.targets.push_back(t);
    }
    return run;
}

}  // namespace sorvana
