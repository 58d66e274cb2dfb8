/*
 * Brings the hole guide into line with a plan run and makes the log record of the hole it stands
 * at. followRun sets the tolerances, starts the guide on the step's targets and moves it on to the
 * run's hole. planHoleRecord takes the guide's own record for patterns, works one out from the
 * remaining distances for position steps, and adds the run's log context to either.
 */
#include "plans/PlanGuide.h"

#include "boltcircle/InputChecks.h"

#include <cmath>

namespace sorvana {

namespace {

// Sets the degree tolerance first and the length tolerance second, then leaves the guide in the
// measure the step uses. Whichever the step does not give goes back to its default, so no
// tolerance of an earlier step lingers.
void takeTolerance(HoleGuide& guide, const PlanRun& run)
{
    const bool degrees = toleranceInDegrees(run.step());
    const std::optional<QString> text = run.toleranceText();
    guide.setToleranceMeasure(ToleranceMeasure::Degree);
    guide.setToleranceText(degrees && text ? *text : kDefaultTolerance);
    guide.setToleranceMeasure(run.display().unit == LengthUnit::Inch ? ToleranceMeasure::Inch : ToleranceMeasure::Millimetre);
    if (!degrees && text)
        guide.setToleranceText(*text);
    else
        guide.resetTolerance();
    if (degrees)
        guide.setToleranceMeasure(ToleranceMeasure::Degree);
}

HoleRecord positionRecord(const HoleGuide& guide, const QDateTime& when, bool inches)
{
    HoleRecord r;
    r.time = when;
    r.pattern = guide.run().pattern;
    r.number = guide.currentHole();
    r.unit = inches ? LengthUnit::Inch : LengthUnit::Millimetre;
    r.positionAxes = HoleAxes{};
    // Without a current hole there is no target to index, so the record goes back with no axes
    // marked.
    if (r.number < 1 || r.number > guide.holeCount())
        return r;
    // The guide's own target: its texts may have followed the digits into another unit.
    const GuideTarget& t = guide.run().targets[static_cast<size_t>(r.number - 1)];
    const std::optional<double> toGoX = t.x ? guide.remaining(AxisId::X) : std::nullopt;
    const std::optional<double> toGoY = t.y ? guide.remaining(AxisId::Y) : std::nullopt;
    const std::optional<double> toGoB = t.b ? guide.remaining(AxisId::B) : std::nullopt;
    r.positionAxes = HoleAxes{toGoX.has_value(), toGoY.has_value(), toGoB.has_value()};
    const double tolerance = guide.lengthTolerance().value_or(0.0);
    r.inTolerance = true;
    auto length = [&](const std::optional<double>& target, const std::optional<double>& toGo, double& shownTarget,
                      double& actual, double& deviation) {
        if (!toGo)
            return;
        // The remaining distance is the reading minus the target: a target of 50 with -0.02 to go
        // means the axis stands at 49.98, a deviation of -0.02.
        const double at = *target + *toGo;
        shownTarget = toShownUnit(*target, r.unit);
        actual = toShownUnit(at, r.unit);
        deviation = actual - shownTarget;
        // One axis outside its tolerance marks the whole record, and later axes cannot undo that.
        r.inTolerance = r.inTolerance && readingColour(at, *target, tolerance) == ReadingColour::Green;
    };
    length(t.x, toGoX, r.targetX, r.actualX, r.deviationX);
    length(t.y, toGoY, r.targetY, r.actualY, r.deviationY);
    if (toGoB) {
        r.targetB = *t.b;
        r.deviationB = *toGoB;
        // What the digits of B showed (within a turn: 359,8 and not 0,2 short of 0), as
        // the guide's own line of a B target gives it.
        r.actualB = guide.currentHoleRecord(when, inches).actualB;
        r.inTolerance = r.inTolerance && std::fabs(*toGoB) <= guide.angleTolerance().value_or(0.0);
    }
    return r;
}

}  // namespace

void followRun(HoleGuide& guide, const PlanRun& run)
{
    if (!run.running()) {
        guide.end();
        return;
    }
    takeTolerance(guide, run);
    guide.start(run.targets().run);
    // The guide starts at hole 1, so a run at hole 3 takes two steps forward.
    for (int h = 1; h < run.hole(); ++h)
        guide.next();
}

HoleRecord planHoleRecord(const PlanRun& run, const HoleGuide& guide, const QDateTime& when, bool inches)
{
    HoleRecord r = run.step().kind == StepKind::Position ? positionRecord(guide, when, inches)
                                                         : guide.currentHoleRecord(when, inches);
    r.plan = run.logContext();
    return r;
}

}  // namespace sorvana
