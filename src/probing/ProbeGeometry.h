#pragma once
// Two touches: the centre line between two edges of one axis, and the skew of a part
// from two points along one of its edges.

#include "probing/ProbeTypes.h"

namespace sorvana {

inline const QString kWidthMessage =
    QStringLiteral("Die Breite ist 0 oder kleiner: bitte innen/außen und den Durchmesser des Kantentasters prüfen");

struct CentreLine {
    double centre = 0;  // midway between the touches: the radii cancel
    double width = 0;   // |second − first| + d inside (a slot), − d outside (a part)
};

// The centre line from the positions of two touches from opposite sides; refused when the
// width comes to 0 or less.
Outcome<CentreLine> centreLine(double first, double second, double diameter, Contact contact);

// Inside or outside as the two touches' sides tell it: the lower wall touched from its
// plus side and the upper from its minus side is a slot (inside), the other way round a
// part (outside). None when a side is unknown, both are the same or the positions are.
std::optional<Contact> contactFromSides(double first, ApproachSide firstSide, double second, ApproachSide secondSide);

// The edge the two skew points lie along.
enum class SkewEdge { AlongX, AlongY };

// The angle the part is turned by, in degrees, −90 < angle ≤ 90, counter-clockwise (from
// X towards Y) positive for both edges: atan2(dy, dx) for an edge along X, and for an edge
// along Y its angle to Y, atan2(−dx, dy). Either point may come first. Refused when the
// points lie closer than kMinPointDistance.
Outcome<double> skewAngle(PlanePoint first, PlanePoint second, SkewEdge edge);

}  // namespace sorvana
