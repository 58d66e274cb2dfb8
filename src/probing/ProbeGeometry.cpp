/*
 * Works out the centre line between two touches on one axis and the skew angle from two points.
 * The functions keep no state: each tests its input first and returns a value, a refusal message
 * or nothing.
 */
#include "probing/ProbeGeometry.h"

#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

bool finite(PlanePoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

Outcome<CentreLine> centreLine(double first, double second, double diameter, Contact contact)
{
    if (!std::isfinite(first) || !std::isfinite(second) || !std::isfinite(diameter))
        return Outcome<CentreLine>::refused(kInvalidPointMessage);
    const double travel = std::fabs(second - first);
    const double width = contact == Contact::Inside ? travel + diameter : travel - diameter;
    // With a diameter of 10, touches at 0 and 20 give a width of 30 inside and 10 outside; touches
    // 10 apart give 0 outside and are refused.
    if (!(width > 0))
        return Outcome<CentreLine>::refused(kWidthMessage);
    return {CentreLine{(first + second) / 2, width}, QString()};
}

std::optional<Contact> contactFromSides(double first, ApproachSide firstSide, double second, ApproachSide secondSide)
{
    if (first == second || firstSide == ApproachSide::Unknown || firstSide == secondSide ||
        secondSide == ApproachSide::Unknown)
        return std::nullopt;
    // The sides are read by position, not by order of touch: first 20 from minus, second 0 from
    // plus makes the second the lower wall, touched from plus, so Inside.
    const ApproachSide lowerSide = first < second ? firstSide : secondSide;
    return lowerSide == ApproachSide::FromPlus ? Contact::Inside : Contact::Outside;
}

Outcome<double> skewAngle(PlanePoint first, PlanePoint second, SkewEdge edge)
{
    if (!finite(first) || !finite(second))
        return Outcome<double>::refused(kInvalidPointMessage);
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    if (!(std::hypot(dx, dy) >= kMinPointDistance))
        return Outcome<double>::refused(kPointsTooCloseMessage);
    // An edge along Y from (0, 0) to (−1, 10) gives atan2(1, 10), about 5.7°.
    const double radians = edge == SkewEdge::AlongX ? std::atan2(dy, dx) : std::atan2(-dx, dy);
    double degrees = radians * 180.0 / std::numbers::pi;
    // Swapping the two points turns the angle by 180°: the same edge taken from the other end
    // gives about −174.3°, which is folded back to 5.7°. Exactly −90 becomes 90, so a right angle
    // has one value.
    if (degrees > 90)
        degrees -= 180;
    else if (degrees <= -90)
        degrees += 180;
    // Negative zero compares equal to 0, so it leaves here as plain 0.0 and brings no minus sign
    // into a text.
    return {degrees == 0 ? 0.0 : degrees, QString()};
}

}  // namespace sorvana
