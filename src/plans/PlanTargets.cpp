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

// A value as the digits show it (`decimals` of `unit`, halves away from zero), in mm.
Shown shownLength(double value, int decimals, LengthUnit unit)
{
    const QString text = formatFixed(value, decimals);
    return {toMillimetres(parseNumber(text).value_or(value), unit), text};
}

Shown shownAngle(double degrees, int decimals)
{
    const QString text = formatFixed(degrees, decimals);
    return {parseNumber(text).value_or(degrees), text};
}

GuideTarget planeTarget(double x, double y, const TargetDisplay& display)
{
    const Shown sx = shownLength(x, display.xDecimals, display.unit);
    const Shown sy = shownLength(y, display.yDecimals, display.unit);
    GuideTarget t;
    t.x = sx.value;
    t.xText = sx.text;
    t.y = sy.value;
    t.yText = sy.text;
    return t;
}

HoleRun circleTargets(const PlanStep& s, const TargetDisplay& display)
{
    HoleRun run{kCirclePattern, GuideFrame::Datum, {}};
    const double radius = s.diameter / 2;
    for (int h = 0; h < s.count && h < kMostPatternHoles; ++h) {
        const double alpha = (h * 360.0 / s.count + s.angle) * std::numbers::pi / 180.0;
        run.targets.push_back(
            planeTarget(s.x.value_or(0) + radius * std::sin(alpha), s.y.value_or(0) + radius * std::cos(alpha), display));
    }
    return run;
}

StepTargets positionTargets(const PlanStep& s, const TargetDisplay& display)
{
    StepTargets out;
    out.run = {kPositionPattern, GuideFrame::Datum, {GuideTarget{}}};
    GuideTarget& t = out.run.targets.front();
    if (s.x) {
        const Shown x = shownLength(*s.x, display.xDecimals, display.unit);
        t.x = x.value;
        t.xText = x.text;
    }
    if (s.y) {
        const Shown y = shownLength(*s.y, display.yDecimals, display.unit);
        t.y = y.value;
        t.yText = y.text;
    }
    if (s.b) {
        const Shown b = shownAngle(*s.b, display.bDecimals);
        t.b = b.value;
        t.bText = b.text;
    }
    if (s.z) {
        const Shown z = shownLength(*s.z, display.zDecimals, display.unit);
        out.z = z.value;
        out.zText = z.text;
    }
    return out;
}

}  // namespace

StepTargets stepTargets(const PlanStep& step, LengthUnit planUnit, const TargetDisplay& display)
{
    const PlanStep s = stepInUnit(step, planUnit, display.unit);
    const PatternUnit unit{display.unit == LengthUnit::Inch, display.xDecimals, display.yDecimals};
    switch (s.kind) {
    case StepKind::Position: return positionTargets(s, display);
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
