/*
 * Computes with maps of the plane and carries arcs through them. mapArc relies on uniformScale to
 * refuse maps that would make an ellipse of a circle, and both mapArc and bulgeArc bring their
 * angles into range through normalisedAngle.
 */
#include "drawing/PlaneMap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

double degrees(double radians) { return radians / kDegree; }

}  // namespace

// The shift of `m` goes through this map's matrix before this map's own shift is added, so the
// order of the factors matters.
PlaneMap PlaneMap::operator*(const PlaneMap& m) const
{
    return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
            a * m.tx + b * m.ty + tx, c * m.tx + d * m.ty + ty};
}

PlaneMap PlaneMap::turn(double angle)
{
    // Quarter turns exactly, so that a block turned by 90° lands on the drawn coordinates.
    const double r = std::fmod(angle, 360.0);
    // For -90 this is -1, which the remainder below makes quarter 3: cosine 0, sine -1.
    const double q = std::round(r / 90);
    if (r == q * 90) {
        const int quarter = (static_cast<int>(q) % 4 + 4) % 4;
        constexpr double cosines[] = {1, 0, -1, 0};
        constexpr double sines[] = {0, 1, 0, -1};
        return {cosines[quarter], -sines[quarter], sines[quarter], cosines[quarter], 0, 0};
    }
    const double cs = std::cos(r * kDegree);
    const double sn = std::sin(r * kDegree);
    return {cs, -sn, sn, cs, 0, 0};
}

// The images of the two axes must be equally long and at right angles. The slack is relative to
// their size, so tiny and huge scales are judged alike.
std::optional<double> uniformScale(const PlaneMap& m)
{
    const double first = m.a * m.a + m.c * m.c;
    const double second = m.b * m.b + m.d * m.d;
    const double across = m.a * m.b + m.c * m.d;
    const double size = std::max(first, second);
    constexpr double kSlack = 1e-9;
    if (std::abs(first - second) > kSlack * size || std::abs(across) > kSlack * size)
        return std::nullopt;
    return std::sqrt(first);
}

double normalisedAngle(double angle)
{
    double r = std::fmod(angle, 360.0);
    if (r < 0)
        r += 360;
    // Adding 360 to a tiny negative angle can round to 360 itself, which has to become 0.
    return r >= 360 ? 0 : r;
}

std::optional<PlaneArc> mapArc(const PlaneMap& m, const PlaneArc& arc)
{
    const std::optional<double> scale = uniformScale(m);
    if (!scale)
        return std::nullopt;
    const double turn = degrees(std::atan2(m.c, m.a));
    PlaneArc out;
    out.centre = m(arc.centre);
    out.radius = arc.radius * *scale;
    if (m.a * m.d - m.b * m.c >= 0) {
        out.startAngle = normalisedAngle(arc.startAngle + turn);
        out.endAngle = normalisedAngle(arc.endAngle + turn);
    } else {
        // A mirror takes the angle t to turn - t and runs the arc the other way round.
        out.startAngle = normalisedAngle(turn - arc.endAngle);
        out.endAngle = normalisedAngle(turn - arc.startAngle);
    }
    return out;
}

std::optional<PlaneArc> bulgeArc(PlanePos from, PlanePos to, double bulge)
{
    const double cx = to.x - from.x;
    const double cy = to.y - from.y;
    if (bulge == 0 || (cx == 0 && cy == 0))
        return std::nullopt;
    // The centre lies off the chord's middle, to the left of it for a positive bulge.
    const double off = (1 - bulge * bulge) / (4 * bulge);
    PlaneArc arc;
    arc.centre = {from.x + cx / 2 - cy * off, from.y + cy / 2 + cx * off};
    // From (0,0) to (2,0) a bulge of 1 gives `off` 0, centre (1,0) and radius 1, running from 180
    // to 0. Beyond 1 `off` changes sign and the centre crosses the chord.
    arc.radius = std::hypot(cx, cy) * (1 + bulge * bulge) / (4 * std::abs(bulge));
    const double start = normalisedAngle(degrees(std::atan2(from.y - arc.centre.y, from.x - arc.centre.x)));
    const double end = normalisedAngle(degrees(std::atan2(to.y - arc.centre.y, to.x - arc.centre.x)));
    arc.startAngle = bulge > 0 ? start : end;
    arc.endAngle = bulge > 0 ? end : start;
    return arc;
}

}  // namespace sorvana
