/*
 * Holds one window's run of targets, its tolerance and the last readings, and judges the readings
 * against the current hole. start() takes the run, next() steps through it until it returns true,
 * and end() clears it. update() stores the readings in last_ and the colours in shown_; green(),
 * remaining() and currentHoleRecord() answer from these without measuring anew. Lengths are
 * compared in millimetres whatever unit the tolerance field shows, and takenUp tells listeners
 * when the operator turns to this guide.
 */
#include "boltcircle/HoleGuide.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <cmath>
#include <utility>

namespace sorvana {

ReadingColour readingColour(double v, double target, std::optional<double> tolerance)
{
    const double tol = tolerance.value_or(0.0);
    if (v > target + tol)
        return ReadingColour::Red;
    // Without a tolerance both bounds fall on the target, so only an exactly equal reading is
    // green.
    if (v >= (target + tol) - tol - tol)
        return ReadingColour::Green;
    return ReadingColour::Red;
}

double shorterWayRound(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, -190 becomes 170, and -180 becomes 180 while 180 stays.
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

QString toleranceLengthText(double millimetres, LengthUnit unit)
{
    // Enough places that the length reads back within a hundredth of a micrometre.
    const int places = unit == LengthUnit::Inch ? 6 : 4;
    // For 0.02 mm in inches: 0.0007874 times 10^6 is 787.4, rounded to 787, which gives 0.000787.
    const double factor = std::pow(10.0, places);
    return formatGeneral(std::round(toShownUnit(millimetres, unit) * factor) / factor);
}

void HoleGuide::setActive(bool on)
{
    // Only the change from inactive to active counts; a repeated setActive(true) emits nothing.
    // active_ is set before the signal, so listeners see the new state.
    const bool takenUpNow = on && !active_;
    active_ = on;
    if (takenUpNow)
        emit takenUp();
}

void HoleGuide::setToleranceMeasure(ToleranceMeasure measure)
{
    measure_ = measure;
    // Degrees leave the length text and its unit alone, so they are still there when a length
    // measure returns.
    if (measure == ToleranceMeasure::Degree)
        return;
    const LengthUnit unit = measure == ToleranceMeasure::Inch ? LengthUnit::Inch : LengthUnit::Millimetre;
    if (unit == lengthUnit_)
        return;
    // Must be read before lengthUnit_ changes, since the text is still in the old unit. A text
    // that is no number stays as typed and only the unit changes.
    const std::optional<double> millimetres = lengthTolerance();
    lengthUnit_ = unit;
    if (!millimetres)
        return;
    lengthText_ = toleranceLengthText(*millimetres, unit);
    convertedLength_ = millimetres;
}

void HoleGuide::setToleranceText(const QString& text)
{
    if (measure_ == ToleranceMeasure::Degree) {
        angleText_ = text;
        return;
    }
    // Setting the same text again keeps the exact length. Parsing "0,000787" inches anew would
    // give about 0.01999 mm instead of 0.02.
    if (text == lengthText_)
        return;
    lengthText_ = text;
    convertedLength_.reset();
}

std::optional<double> HoleGuide::lengthTolerance() const
{
    if (convertedLength_)
        return convertedLength_;
    const std::optional<double> typed = parseNumberExpression(lengthText_);
    if (!typed)
        return std::nullopt;
    return toMillimetres(*typed, lengthUnit_);
}

std::optional<double> HoleGuide::angleTolerance() const
{
    return parseNumberExpression(angleText_);
}

void HoleGuide::resetTolerance()
{
    if (measure_ == ToleranceMeasure::Degree) {
        angleText_ = kDefaultTolerance;
        return;
    }
    // The default is a length in millimetres, shown in the unit in force.
    constexpr double millimetres = 0.02;  // kDefaultTolerance
    lengthText_ = lengthUnit_ == LengthUnit::Millimetre ? kDefaultTolerance : toleranceLengthText(millimetres, lengthUnit_);
    // In millimetres the default text stands for itself; in inches the rounded text needs the
    // exact length beside it.
    convertedLength_ = lengthUnit_ == LengthUnit::Millimetre ? std::nullopt : std::optional<double>(millimetres);
}

const GuideTarget* HoleGuide::currentTarget() const
{
    // hole_ counts from 1 and the targets from 0. Null is returned without a run, also after the
    // last hole, when hole_ is still valid.
    if (!running_ || hole_ < 1 || hole_ > holeCount())
        return nullptr;
    return &run_.targets[static_cast<std::size_t>(hole_ - 1)];
}

void HoleGuide::showTargets(const QString& x, const QString& y, const QString& b)
{
    xText_ = x;
    yText_ = y;
    bText_ = b;
}

void HoleGuide::showCurrentTarget()
{
    if (const GuideTarget* t = currentTarget())
        showTargets(t->xText, t->yText, t->bText);
}

void HoleGuide::relabelTargets(const PatternUnit& unit)
{
    // The qualified name reaches the free function, which this member hides. Without a run the
    // idle or "Ende" texts stay.
    sorvana::relabelTargets(run_, unit);
    if (running_)
        showCurrentTarget();
}

void HoleGuide::update(const GuideReadings& readings)
{
    // Stored even for an inactive window, because remaining() and currentHoleRecord() use the
    // readings whether or not colours are wanted.
    last_ = readings;
    if (!active_)
        shown_ = {};
    else if (coloursWanted())
        shown_ = colours(readings);
}

bool HoleGuide::green(AxisId axis) const
{
    const ReadingColour c = axis == AxisId::X ? shown_.x : axis == AxisId::Y ? shown_.y : axis == AxisId::B ? shown_.b
                                                                                                            : ReadingColour::Red;
    return c == ReadingColour::Green;
}

std::optional<double> HoleGuide::remaining(AxisId axis) const
{
    const GuideTarget* t = currentTarget();
    if (t == nullptr)
        return std::nullopt;
    const bool centre = run_.frame == GuideFrame::CircleCentre;
    if (axis == AxisId::X && t->x)
        return (centre ? last_.xCentre : last_.x) - *t->x;
    if (axis == AxisId::Y && t->y)
        return (centre ? last_.yCentre : last_.y) - *t->y;
    if (axis == AxisId::B && t->b)
        return shorterWayRound(last_.b - *t->b);
    return std::nullopt;
}

ReadingColours HoleGuide::colours(const GuideReadings& readings)
{
    ReadingColours out;
    if (!active_ || ended())
        return out;
    // A tolerance that is no number counts as none in this cycle, and is reset.
    const std::optional<double> tolerance = lengthTolerance();
    const std::optional<double> degrees = angleTolerance();
    // Only the tolerance of the measure in force can be reported missing. The local values were
    // read before the reset, so this cycle still judges with a tolerance of 0.
    if (!(measure_ == ToleranceMeasure::Degree ? degrees : tolerance)) {
        resetTolerance();
        out.toleranceMissing = true;
    }
    // Before a run the readings are taken from the circle centre, whatever frame run_ holds.
    const bool centre = run_.frame == GuideFrame::CircleCentre || !running_;
    // The targets of the current hole, or the texts shown before a run ("0" and "0").
    const GuideTarget* t = currentTarget();
    const auto xTarget = t ? t->x : parseNumberExpression(xText_);
    const auto yTarget = t ? t->y : parseNumberExpression(yText_);
    const auto bTarget = t ? t->b : std::nullopt;
    if (xTarget)
        out.x = readingColour(centre ? readings.xCentre : readings.x, *xTarget, tolerance);
    if (yTarget)
        out.y = readingColour(centre ? readings.yCentre : readings.y, *yTarget, tolerance);
    // The difference is folded first and compared with 0, so 359.99 against a target of 0 counts
    // as -0.01 and is green within 0.02.
    if (bTarget)
        out.b = readingColour(shorterWayRound(readings.b - *bTarget), 0.0, degrees);
    if (out.toleranceMissing)
        emit toleranceRejected();
    return out;
}

void HoleGuide::start(HoleRun run)
{
    run_ = std::move(run);
    hole_ = 1;
    // A run without targets never starts: the shown texts stay and takenUp is not emitted.
    // Otherwise the signal comes last, when onDuty() already holds.
    running_ = !run_.targets.empty();
    showCurrentTarget();
    if (running_)
        emit takenUp();
}

bool HoleGuide::next()
{
    if (!running_)
        return false;
    if (hole_ >= holeCount()) {
        running_ = false;
        // start() sets running_ only when there are targets, so back() has an element. B reads
        // "Ende" only if the last target has a B; otherwise its text is emptied.
        showTargets(kEndText, kEndText, run_.targets.back().b ? kEndText : QString());
        return true;
    }
    ++hole_;
    showCurrentTarget();
    return false;
}

void HoleGuide::end()
{
    running_ = false;
    hole_ = 1;
    run_ = {};
    shown_ = {};
    // Replacing "Ende" matters: while it is shown, ended() holds and colours() gives red. The
    // omitted third argument empties B's text.
    showTargets(idleText_, idleText_);
}

HoleRecord HoleGuide::currentHoleRecord(const QDateTime& when, bool inches) const
{
    HoleRecord r;
    r.time = when;
    r.pattern = run_.pattern;
    r.number = hole_;
    r.unit = inches ? LengthUnit::Inch : LengthUnit::Millimetre;
    const GuideTarget* t = currentTarget();
    if (t == nullptr && hole_ >= 1 && hole_ <= holeCount())
        t = &run_.targets[static_cast<std::size_t>(hole_ - 1)];  // the last hole of an ended run
    // With no run loaded, the record carries only time, pattern, number and unit.
    if (t == nullptr)
        return r;
    // A target with a B is logged as a division alone; its X and Y are not filled in here.
    if (t->b) {
        r.division = true;
        r.targetB = *t->b;
        r.actualB = last_.b;
        r.deviationB = shorterWayRound(last_.b - *t->b);
        r.inTolerance = std::fabs(r.deviationB) <= angleTolerance().value_or(0.0);
        return r;
    }
    const double tol = lengthTolerance().value_or(0.0);
    const bool centre = run_.frame == GuideFrame::CircleCentre;
    const double ax = centre ? last_.xCentre : last_.x;
    const double ay = centre ? last_.yCentre : last_.y;
    const double tx = t->x.value_or(0);
    const double ty = t->y.value_or(0);
    // Judged in millimetres before any conversion, so the verdict does not depend on the unit
    // logged. Both axes must be green.
    r.inTolerance = readingColour(ax, tx, tol) == ReadingColour::Green && readingColour(ay, ty, tol) == ReadingColour::Green;
    const LengthUnit unit = r.unit;
    r.targetX = toShownUnit(tx, unit);
    r.targetY = toShownUnit(ty, unit);
    r.actualX = toShownUnit(ax, unit);
    r.actualY = toShownUnit(ay, unit);
    r.deviationX = r.actualX - r.targetX;
    r.deviationY = r.actualY - r.targetY;
    return r;
}

}  // namespace sorvana
