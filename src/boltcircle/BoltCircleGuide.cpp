/*
 * Leads through the holes of a circle and colours X and Y by their distance from the current
 * target. start() and next() compute a target and store it as text; colours() parses that same
 * text back, so what is shown is also what is measured against. update() keeps the result in
 * shown_, which green() reads. end() puts both texts back to "0", which also lifts the ended()
 * state.
 */
#include "boltcircle/BoltCircleGuide.h"

#include "boltcircle/HoleTargets.h"
#include "core/NumberExpression.h"
#include "core/NumberText.h"

namespace sorvana {

ReadingColour readingColour(double v, double target, std::optional<double> tolerance)
{
    const double tol = tolerance.value_or(0.0);
    if (v > target + tol)
        return ReadingColour::Red;
    // Both bounds derive from target + tol: for 10 and 0.02, 10.02 above and 9.98 below. A NaN
    // reading fails both comparisons and stays red.
    if (v >= (target + tol) - tol - tol)
        return ReadingColour::Green;
    return ReadingColour::Red;
}

void BoltCircleGuide::showTargets(const QString& x, const QString& y)
{
    xText_ = x;
    yText_ = y;
}

void BoltCircleGuide::update(double xCentreRelative, double yCentreRelative)
{
    // While the tolerance of an active window is being edited, neither branch runs and the last
    // colours stand.
    if (!active_)
        shown_ = {};
    else if (coloursWanted())
        shown_ = colours(xCentreRelative, yCentreRelative);
}

bool BoltCircleGuide::green(AxisId axis) const
{
    const ReadingColour c = axis == AxisId::X ? shown_.x : axis == AxisId::Y ? shown_.y : ReadingColour::Red;
    return c == ReadingColour::Green;
}

ReadingColours BoltCircleGuide::colours(double xRelative, double yRelative)
{
    ReadingColours out;
    if (!active_ || ended())
        return out;
    const std::optional<double> tolerance = parseNumberExpression(toleranceText_);
    if (!tolerance) {
        // The reset text first counts in the next cycle; in this one the tolerance is 0.
        toleranceText_ = kDefaultTolerance;
        out.toleranceMissing = true;
    }
    const auto xTarget = parseNumberExpression(xText_);
    const auto yTarget = parseNumberExpression(yText_);
    if (xTarget)
        out.x = readingColour(xRelative, *xTarget, tolerance);
    if (yTarget)
        out.y = readingColour(yRelative, *yTarget, tolerance);
    if (out.toleranceMissing)
        emit toleranceRejected();
    return out;
}

void BoltCircleGuide::start(const CircleInputs& inputs)
{
    inputs_ = inputs;
    running_ = true;
    hole_ = 1;
    const HoleTarget t = holeTarget(1, inputs_.holes, inputs_.diameter, inputs_.offset);
    showTargets(targetText(t.x), targetText(t.y));
}

void BoltCircleGuide::end()
{
    running_ = false;
    hole_ = 1;
    inputs_ = {};
    shown_ = {};
    showTargets(QStringLiteral("0"), QStringLiteral("0"));
}

bool BoltCircleGuide::next()
{
    if (!running_ || inputs_.holes < 1)
        return false;
    const int h = hole_ + 1;
    // Of 4 holes, hole 4 gives h = 5: hole_ stays 4 and the run stops.
    if (h > inputs_.holes) {
        hole_ = inputs_.holes;
        running_ = false;
        showTargets(kEndText, kEndText);
        return true;
    }
    hole_ = h;
    const HoleTarget t = holeTarget(h, inputs_.holes, inputs_.diameter, inputs_.offset);
    showTargets(targetText(t.x), targetText(t.y));
    return false;
}

}  // namespace sorvana
