#pragma once
// Where a block's coordinates land in the drawing: a map of the plane (turn, scale, mirror,
// shift) built from the inserts a block was placed by, and what it makes of a circle or an
// arc. Angles in degrees, counter-clockwise.

#include <optional>

namespace sorvana {

struct PlanePos {
    double x = 0;
    double y = 0;
};

// x' = a x + b y + tx, y' = c x + d y + ty
struct PlaneMap {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0;

    PlanePos operator()(PlanePos p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // This map after `inner`: (m * inner)(p) = m(inner(p)).
    PlaneMap operator*(const PlaneMap& inner) const;

    static PlaneMap shift(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static PlaneMap scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static PlaneMap turn(double degrees);
    // The object coordinates of an entity drawn with the extrusion (0,0,-1), as a mirror
    // makes it: seen from above, its x runs the other way.
    static PlaneMap mirroredX() { return {-1, 0, 0, 1, 0, 0}; }
};

// The factor a map scales every length by, when it keeps circles circles (turns, mirrors
// and equal scales only); none when it stretches one direction more than the other.
std::optional<double> uniformScale(const PlaneMap& map);

struct PlaneArc {
    PlanePos centre;
    double radius = 0;
    double startAngle = 0, endAngle = 0;  // counter-clockwise from start to end, in [0, 360)
};

// The arc as `map` places it (a mirror turns its direction round); none where the map does
// not keep circles circles.
std::optional<PlaneArc> mapArc(const PlaneMap& map, const PlaneArc& arc);

// The arc of a polyline segment from `from` to `to` with `bulge` (the tangent of a quarter
// of its angle; positive counter-clockwise); none for a straight or empty segment.
std::optional<PlaneArc> bulgeArc(PlanePos from, PlanePos to, double bulge);

// An angle in [0, 360).
double normalisedAngle(double degrees);

}  // namespace sorvana
