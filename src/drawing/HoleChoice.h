#pragma once
// What is made of a drawing's holes before they become a plan's steps: the holes of the
// shown layers grouped by diameter (a hole drawn twice counted once), the datum the
// positions are measured from, the order they are drilled in, and the positions relative
// to the datum in the plan's unit. Every length here is in millimetres: a drawing's own
// unit is turned into them first (centresInMillimetres, groupHoles).

#include "core/LengthUnit.h"
#include "drawing/Drawing.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

struct DrawingPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DrawingPoint&) const = default;
};

// Two holes of a diameter whose centres are closer than this are one, drawn twice; two
// diameters closer than this are one diameter.
inline constexpr double kSameHoleDistance = 0.001;

// Holes whose Y differ by no more than this from the first hole of a row lie in that row
// when they are drilled row by row: well above what a drawing's arithmetic leaves (a
// rotated block's holes are off by some 1e-12 mm) and below the distance of two real rows.
inline constexpr double kRowTolerance = 0.5;

// The unit of a drawing whose file names one, else none (the operator is asked).
std::optional<double> fileMillimetresPerUnit(const Drawing& drawing);

// The holes of one diameter, in millimetres.
struct HoleGroup {
    double diameter = 0;
    std::vector<int> holes;  // into Drawing::holes, as drawn; of holes closer than kSameHoleDistance the first
};

// The holes on the layers `shown` marks (by the index of Drawing::layers; a layer beyond its
// end is shown) grouped by diameter, smallest first. A group starts at its smallest diameter
// and takes every diameter up to kSameHoleDistance above it. Points are the group of diameter 0.
std::vector<HoleGroup> groupHoles(const Drawing& drawing, double millimetresPerUnit, const std::vector<bool>& shown = {});

// "Ø 8,5 – 6 Bohrungen", "Ø 0,3346 – 1 Bohrung", "Punkte – 4 Bohrungen": the diameter in
// `unit`, rounded to 0,001 mm or 0,0001 in.
QString groupLabel(const HoleGroup& group, LengthUnit unit, const QLocale& locale = QLocale());

// The centres of the holes `indices` names, in millimetres.
std::vector<DrawingPoint> centresInMillimetres(const Drawing& drawing, const std::vector<int>& indices, double millimetresPerUnit);

enum class DatumKind {
    Origin,  // the drawing's zero point
    Point,   // a hole or point of the drawing the operator tapped
    Corner,  // a corner of the box around the chosen holes' centres
};
enum class BoxCorner { LowerLeft, LowerRight, UpperLeft, UpperRight };

struct Datum {
    DatumKind kind = DatumKind::Origin;
    DrawingPoint point;  // of DatumKind::Point, in millimetres
    BoxCorner corner = BoxCorner::LowerLeft;
};

// Where `datum` lies among the chosen holes' centres (a corner of no holes is the origin).
DrawingPoint datumPoint(const Datum& datum, const std::vector<DrawingPoint>& chosen);

enum class HoleOrder {
    AsDrawn,      // as the file lists them
    NearestNext,  // from the datum always to the nearest hole not yet drilled (of two as near, the one drawn first)
    Rows,         // row by row (kRowTolerance), back and forth, beginning at the corner nearest the datum
};

// The order to drill `points` in: their indices, each once.
std::vector<int> orderHoles(const std::vector<DrawingPoint>& points, HoleOrder order, DrawingPoint datum,
                            double rowTolerance = kRowTolerance);

// `points` relative to `datum`, in `unit` (toShownUnit).
std::vector<DrawingPoint> relativePositions(const std::vector<DrawingPoint>& points, DrawingPoint datum, LengthUnit unit);

}  // namespace sorvana
