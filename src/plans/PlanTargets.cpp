/*
 * Turns a plan step into the run of targets for the hole guide. stepTargets() first brings the
 * step's lengths into the unit of the digits, then picks the computation by the kind of step:
 * position and circle are worked out here, while row, grid and division come from the hole
 * patterns. Rounding is done in the unit shown and the conversion to mm comes after it, so that
 * value and text of a target agree.
 */
#include "plans/PlanTargets.h"

#include "core/NumberText.h"

#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

struct Shown {
    double value;  // mm, or degrees
    QString text;
};

// A value of the step as the digits show it (`decimals`, halves away from zero), a length
// of `unit` in mm; none stays none.
std::optional<Shown> shown(std::optional<double> v, int decimals, std::optional<LengthUnit> unit)
{
    if (!v)
        return std::nullopt;
    // The number is read back from its text, so the target is exactly what the digits can show.
    // With four decimals in inches 0.12347 becomes 0.1235, and the value is 3.1369 mm; rounding
    // after the conversion would give a target the digits cannot reach.
    const QString text = formatFixed(*v, decimals);
    const double rounded = parseNumber(text).value_or(*v);
    return Shown{unit ? toMillimetres(rounded, *unit) : rounded, text};
}

void put(const std::optional<Shown>& from, std::optional<double>& value, QString& text)
{
    // With none the target's fields stay as they were, so an axis the step does not give has no
    // target.
    if (from) {
        value = from->value;
        text = from->text;
    }
}

GuideTarget planeTarget(double x, double y, const TargetDisplay& display)
{
    GuideTarget t;
    put(shown(x, display.xDecimals, display.unit), t.x, t.xText);
    put(shown(y, display.yDecimals, display.unit), t.y, t.yText);
    return t;
}

HoleRun circleTargets(const PlanStep& s, const TargetDisplay& display)
{
    HoleRun run{kCirclePattern, GuideFrame::Datum, {}};
    const double radius = s.diameter / 2;
    // With a count of 0 the loop does not run, so there is no division by zero below. The limit on
    // holes cuts the run short but leaves the spacing as the count gives it.
    for (int h = 0; h < s.count && h < kMostPatternHoles; ++h) {
        // Sine goes to X and cosine to Y, so the angle counts clockwise from +Y. With 4 holes at
        // angle 0, hole 2 is at 90 degrees: X is the centre plus the radius, Y the centre's own.
        const double alpha = (h * 360.0 / s.count + s.angle) * std::numbers::pi / 180.0;
        run.targets.push_back(
            planeTarget(s.x.value_or(0) + radius * std::sin(alpha), s.y.value_or(0) + radius * std::cos(alpha), display));
    }
    return run;
}

StepTargets positionTargets(const PlanStep& s, const TargetDisplay& display)
{
    StepTargets out;
    // The one target is there even when the step gives no X, Y or B, so that a step with Z alone
    // still counts one hole in the run.
    out.run = {kPositionPattern, GuideFrame::Datum, {GuideTarget{}}};
    GuideTarget& t = out.run.targets.front();
    put(shown(s.x, display.xDecimals, display.unit), t.x, t.xText);
    put(shown(s.y, display.yDecimals, display.unit), t.y, t.yText);
    // B within a turn as its digits show it (400 is 40, -90 is 270, 359,9999 is 0): a
    // division of one from that angle.
    if (s.b) {
        const GuideTarget b = divisionRun(1, *s.b, display.bDecimals).targets.front();
        t.b = b.b;
        t.bText = b.bText;
    }
    put(shown(s.z, display.zDecimals, display.unit), out.z, out.zText);
    return out;
}

}  // namespace

StepTargets stepTargets(const PlanStep& step, LengthUnit planUnit, const TargetDisplay& display)
{
    // From here on lengths are in the unit of the digits; the plan's own unit is not needed again.
    const PlanStep s = stepInUnit(step, planUnit, display.unit);
    const PatternUnit unit{display.unit == LengthUnit::Inch, display.xDecimals, display.yDecimals};
    switch (s.kind) {
    case StepKind::Position: return positionTargets(s, display);
    // Patterns give no Z, hence the empty value and text behind their run.
    case StepKind::Circle: return {circleTargets(s, display), std::nullopt, QString()};
    case StepKind::Row:
        return {rowRun(s.x.value_or(0), s.y.value_or(0), s.angle, s.spacing, s.count, unit), std::nullopt, QString()};
    case StepKind::Grid:
        return {gridRun(s.x.value_or(0), s.y.value_or(0), s.angle, s.spacing, s.count, s.rowSpacing, s.rowCount,
                        s.frameOnly, unit),
                std::nullopt, QString()};
    case StepKind::Division: return {divisionRun(s.count, s.angle, display.bDecimals), std::nullopt, QString()};
    }
    return {};
}

}  // namespace sorvana
