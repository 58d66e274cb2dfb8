/*
 * Holds the captured touches in the scales' own counting and works every result out afresh when
 * asked. capture() stores position and side, shownPosition() and shownSide() pass them through the
 * current frame, and outcome() hands those to the geometry functions. The result text, the prompt
 * and the take-overs all start from outcome(). Since no result is stored, a changed frame,
 * diameter or contact takes effect at the next query.
 */
#include "probing/ProbingSession.h"

#include "core/NumberText.h"

#include <QStringList>

#include <cmath>

namespace sorvana {

namespace {

bool isEdge(ProbeFunction f)
{
    return f == ProbeFunction::EdgeX || f == ProbeFunction::EdgeY;
}

bool isCentreLine(ProbeFunction f)
{
    return f == ProbeFunction::CentreLineX || f == ProbeFunction::CentreLineY;
}

}  // namespace

LengthText lengthText(LengthUnit unit, double decimalsSetting, const QLocale& locale)
{
    // The captures are copies, so the returned function stays usable after the arguments are gone.
    return [unit, decimalsSetting, locale](double mm) { return formatLength(mm, unit, decimalsSetting, locale); };
}

QString functionLabel(ProbeFunction function, const AxisNames& names)
{
    switch (function) {
    case ProbeFunction::EdgeX:
        return QStringLiteral("Kante ") + names.x;
    case ProbeFunction::EdgeY:
        return QStringLiteral("Kante ") + names.y;
    case ProbeFunction::CentreLineX:
        return QStringLiteral("Mittellinie ") + names.x;
    case ProbeFunction::CentreLineY:
        return QStringLiteral("Mittellinie ") + names.y;
    case ProbeFunction::CircleCentre:
        return QStringLiteral("Kreismitte");
    case ProbeFunction::Skew:
        break;
    }
    return QStringLiteral("Schräglage");
}

QString takenOverText(const std::vector<DatumTakeOver>& takeOvers, std::optional<int> zeroPointRow,
                      const AxisNames& names, const LengthText& length)
{
    QStringList axes;
    for (const DatumTakeOver& t : takeOvers)
        axes << QStringLiteral("%1 dort %2").arg(t.axis == AxisId::Y ? names.y : names.x, length(t.value));
    const QString said = QStringLiteral("zeigt ") + axes.join(QStringLiteral(", "));
    if (zeroPointRow)
        return QStringLiteral("Nullpunkt %1 geschrieben: mit ihm %2").arg(QString::number(*zeroPointRow), said);
    return QStringLiteral("Übernommen: jetzt ") + said;
}

void ProbingSession::setFunction(ProbeFunction function)
{
    // Choosing the same function again keeps its points. Another one must drop them, because a
    // stored side belongs to the axis of the function it was captured under.
    if (function != function_)
        points_.clear();
    function_ = function;
}

bool ProbingSession::sideCounts() const
{
    return isEdge(function_) || isCentreLine(function_);
}

bool ProbingSession::onY() const
{
    return function_ == ProbeFunction::EdgeY || function_ == ProbeFunction::CentreLineY;
}

ApproachSide ProbingSession::turnedByDirection(ApproachSide side) const
{
    // Turning twice gives the side back, so this one method serves both for storing and for
    // showing. Without a `reversed` function the side passes through as it is.
    return frame_.reversed && frame_.reversed(sideAxis()) ? oppositeSide(side) : side;
}

QString ProbingSession::capture(MachinePoint at, ApproachSide xSide, ApproachSide ySide)
{
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return kInvalidPointMessage;
    // A third touch on a centre line drops the first two and becomes point 1 of a new set. The
    // circle is left out because more than three points are welcome there.
    if (function_ != ProbeFunction::CircleCentre && points_.size() >= pointsNeeded())
        points_.clear();
    // The sides arrive as the digits count and are stored as the scale counts. On a reversed axis
    // FromMinus is stored as FromPlus, and shownSide() turns it back; if the count direction
    // changes in between, the shown side follows.
    const ApproachSide side = !sideCounts() ? ApproachSide::Unknown : turnedByDirection(onY() ? ySide : xSide);
    points_.push_back({at, side});
    if (isCentreLine(function_) && points_.size() == 2) {
        // Positions and sides must both be in the digits' counting: on a reversed axis, scale
        // positions with shown sides would swap inside and outside. When the sides tell nothing,
        // contact_ keeps its earlier value.
        const auto told = contactFromSides(shownOnAxis(0), shownSide(0), shownOnAxis(1), shownSide(1));
        if (told)
            contact_ = *told;
    }
    return QString();
}

PlanePoint ProbingSession::shownPosition(size_t index) const
{
    if (index >= points_.size())
        return {};
    const MachinePoint& at = points_[index].at;
    if (!frame_.reading)
        return {at.x, at.y};
    return {frame_.reading(AxisId::X, at.x), frame_.reading(AxisId::Y, at.y)};
}

ApproachSide ProbingSession::shownSide(size_t index) const
{
    return index < points_.size() ? turnedByDirection(points_[index].side) : ApproachSide::Unknown;
}

void ProbingSession::setSide(size_t index, ApproachSide side)
{
    // The operator's choice is in the digits' counting, so it is turned back before it is stored.
    // For circles and skews the call does nothing.
    if (index < points_.size() && sideCounts())
        points_[index].side = turnedByDirection(side);
}

std::optional<size_t> ProbingSession::pointWithoutSide() const
{
    // Only an edge waits for its side, which decides the direction of the radius correction. A
    // centre line with unknown sides still gives a result, using contact_.
    if (!isEdge(function_))
        return std::nullopt;
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].side == ApproachSide::Unknown)
            return i;
    return std::nullopt;
}

void ProbingSession::takeBackLast()
{
    if (!points_.empty())
        points_.pop_back();
}

size_t ProbingSession::pointsNeeded() const
{
    if (isEdge(function_))
        return 1;
    return function_ == ProbeFunction::CircleCentre ? 3 : 2;
}

Outcome<ProbeResult> ProbingSession::outcome() const
{
    using Result = Outcome<ProbeResult>;
    // An Outcome with neither value nor refusal means "still waiting", which promptText() relies
    // on. This test also guarantees that the point indexes used below exist.
    if (points_.size() < pointsNeeded() || pointWithoutSide())
        return {};
    ProbeResult r;
    // The lambda fills in the function's axis and returns a copy of r at once, so any other field
    // must be set before it is called, as the width is below.
    const auto onThisAxis = [&](double v) {
        (onY() ? r.y : r.x) = v;
        return Result{r, QString()};
    };
    switch (function_) {
    case ProbeFunction::EdgeX:
    case ProbeFunction::EdgeY:
        // The side is known by now, so the optional is read without a further test.
        return onThisAxis(*edgePosition(shownOnAxis(0), diameter_, shownSide(0)));
    case ProbeFunction::CentreLineX:
    case ProbeFunction::CentreLineY: {
        const Outcome<CentreLine> line = centreLine(shownOnAxis(0), shownOnAxis(1), diameter_, contact_);
        if (!line.value)
            return Result::refused(line.refusal);
        r.width = line.value->width;
        return onThisAxis(line.value->centre);
    }
    case ProbeFunction::CircleCentre: {
        std::vector<PlanePoint> positions;
        // Every captured point goes into the fit, not just the first three, so further touches
        // refine the circle.
        for (size_t i = 0; i < points_.size(); ++i)
            positions.push_back(shownPosition(i));
        const Outcome<CircleCentre> circle = circleCentre(positions, diameter_, contact_);
        if (!circle.value)
            return Result::refused(circle.refusal);
        r.x = circle.value->x;
        r.y = circle.value->y;
        r.diameter = circle.value->diameter;
        r.deviation = circle.value->worstDeviation;
        return {r, QString()};
    }
    case ProbeFunction::Skew:
        break;
    }
    const Outcome<double> angle = skewAngle(shownPosition(0), shownPosition(1), skewEdge_);
    if (!angle.value)
        return Result::refused(angle.refusal);
    r.angle = *angle.value;
    return {r, QString()};
}

QString ProbingSession::resultText(const AxisNames& names, const LengthText& length) const
{
    const Outcome<ProbeResult> o = outcome();
    if (!o.value)
        return o.refusal;
    const ProbeResult& r = *o.value;
    const QString& axis = onY() ? names.y : names.x;
    // This runs for every function, also for a skew, where neither x nor y is set; value_or keeps
    // that read valid, and the 0 is not shown.
    const double at = onY() ? r.y.value_or(0) : r.x.value_or(0);
    switch (function_) {
    case ProbeFunction::EdgeX:
    case ProbeFunction::EdgeY:
        return QStringLiteral("Kante %1 bei %2").arg(axis, length(at));
    case ProbeFunction::CentreLineX:
    case ProbeFunction::CentreLineY:
        return QStringLiteral("Mitte %1 bei %2, Breite %3").arg(axis, length(at), length(r.width));
    case ProbeFunction::CircleCentre:
        return QStringLiteral("Kreismitte %1 %2 %3 %4, Ø %5, größte Abweichung %6")
            .arg(names.x, length(*r.x), names.y, length(*r.y), length(r.diameter), length(r.deviation));
    case ProbeFunction::Skew:
        break;
    }
    return QStringLiteral("Schräglage %1°").arg(formatFixed(r.angle, 3));
}

QString ProbingSession::pointText(size_t index, const AxisNames& names, const LengthText& length) const
{
    if (index >= points_.size())
        return QString();
    const PlanePoint p = shownPosition(index);
    QString text = QStringLiteral("Punkt %1: %2 %3 %4 %5")
                       .arg(QString::number(index + 1), names.x, length(p.x), names.y, length(p.y));
    // The side is named with the axis of the function, although the text lists both coordinates.
    if (sideCounts())
        text += QStringLiteral(", ") + approachText(shownSide(index), onY() ? names.y : names.x);
    return text;
}

QString ProbingSession::promptText(const AxisNames& names) const
{
    const Outcome<ProbeResult> o = outcome();
    // A refusal is already shown by resultText(), so the prompt stays empty for it as well as for
    // a finished result.
    if (o.value || !o.refusal.isEmpty())
        return QString();
    // This must come before the count of points: an edge with its one touch but no side would
    // otherwise ask for "Punkt 2 von 1".
    if (pointWithoutSide()) {
        const QString& axis = onY() ? names.y : names.x;
        return QStringLiteral("Von welcher Seite wurde angefahren? „%1“ oder „%2“ wählen")
            .arg(sideText(ApproachSide::FromMinus, axis), sideText(ApproachSide::FromPlus, axis));
    }
    // The next touch is counted from 1: with one point captured, a circle asks for "Punkt 2" and
    // at least 3.
    const QString next = QString::number(points_.size() + 1);
    if (function_ == ProbeFunction::CircleCentre)
        return QStringLiteral("Punkt %1 antasten und erfassen (mindestens %2)").arg(next, QString::number(pointsNeeded()));
    return QStringLiteral("Punkt %1 von %2 antasten und erfassen").arg(next, QString::number(pointsNeeded()));
}

std::vector<AxisId> ProbingSession::resultAxes() const
{
    if (function_ == ProbeFunction::CircleCentre)
        return {AxisId::X, AxisId::Y};
    if (function_ == ProbeFunction::Skew)
        return {};
    return {onY() ? AxisId::Y : AxisId::X};
}

std::vector<DatumTakeOver> ProbingSession::takeOvers(double xValue, double yValue) const
{
    const Outcome<ProbeResult> o = outcome();
    std::vector<DatumTakeOver> out;
    if (!o.value)
        return out;
    // resultAxes() names just the axes that outcome() fills for the same function, so the optional
    // read in the loop holds a value. A skew has no axes and gives an empty list even when its
    // angle is ready.
    for (AxisId axis : resultAxes()) {
        const bool y = axis == AxisId::Y;
        out.push_back({axis, *(y ? o.value->y : o.value->x), y ? yValue : xValue});
    }
    return out;
}

}  // namespace sorvana
