#pragma once
// The centre of a bore or a boss from three or more touches around it. The finder's centre
// traces a circle of radius R about the bore's centre when it touches the wall, so the
// circle fitted through the captured points has the bore's centre; the bore's diameter is
// 2R + d (inside), the boss's 2R − d (outside).
//
// The fit minimises the sum of the squared distances of the points from the circle (the
// geometric fit): it starts from the algebraic fit (least squares of x² + y² + Dx + Ey + F,
// exact for points on a circle) and refines it by Gauss-Newton steps, each shortened until
// it lowers the sum. With three points both are the circle through them.

#include "probing/ProbeTypes.h"

#include <vector>

namespace sorvana {

// Points lie in a line when their spread across the line that fits them best is less than
// this share of their spread along it (the square root of the ratio of the two eigenvalues
// of their scatter matrix: independent of scale, place and turn). Three points over an
// arc of less than about 4° are refused: the sagitta of such an arc is under 1 % of its
// chord, and a step of the scale's last digit moves its centre by far more than that.
inline constexpr double kMinLineSpreadRatio = 0.01;

inline const QString kTooFewCirclePointsMessage = QStringLiteral("Für die Kreismitte sind mindestens drei Punkte nötig");
inline const QString kPointsInLineMessage = QStringLiteral("Die Punkte liegen auf einer Geraden");
inline const QString kCircleDiameterMessage = QStringLiteral(
    "Der Durchmesser ist 0 oder kleiner: bitte innen/außen und den Durchmesser des Kantentasters prüfen");

struct CircleCentre {
    double x = 0;               // the centre
    double y = 0;
    double radius = 0;          // R: the circle the captured points trace
    double diameter = 0;        // of the bore (2R + d) or the boss (2R − d)
    double worstDeviation = 0;  // the largest distance of a captured point off that circle
};

// Refused with fewer than three points, two points closer than kMinPointDistance, points
// in a line, or a boss of diameter 0 or less.
Outcome<CircleCentre> circleCentre(const std::vector<PlanePoint>& points, double diameter, Contact contact);

}  // namespace sorvana
