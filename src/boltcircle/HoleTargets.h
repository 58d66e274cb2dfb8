#pragma once
// Arithmetic of the bolt-hole circle: where each hole lies relative to the circle
// centre, how a target is shown, and where the picture draws the holes.

#include <QRect>
#include <QString>

#include <vector>

namespace sorvana {

struct HoleTarget {
    double x = 0;  // mm from the circle centre
    double y = 0;
};

// A coordinate as the guide shows it: rounded to 0.01 mm (halves to even), then cut
// toward zero to a multiple of 0.05 mm. 43.30127 gives 43.3, -12.94 gives -12.9.
double roundTarget(double mm);

// Target of hole h (1..n) on a circle of diameter d with the first hole at phi0 degrees.
// Hole 1 with phi0 = 0 lies on +Y; the holes follow clockwise. n must be at least 1.
HoleTarget holeTarget(int h, int n, double d, double phi0);

// Shortest decimal text with the locale's separator: 43,3 or 50 or 0.
QString targetText(double mm);

// Angle between holes, rounded to 0.01 degree, with its degree sign: "30°", "51,43°".
QString holeSpacingText(int n);

// The picture: red ground, all holes black, the current hole blue with a red pen.
struct PictureGeometry {
    int width = 209;          // picture width in pixels
    int screenWidth = 1024;   // screen width taken when the window was created
};

// Bounding box of the hole at angle theta (degrees, screen y downward: 270 is the top),
// right and bottom edges exclusive.
QRect holeBoxAt(double theta, const PictureGeometry& picture);
// Boxes of all n holes (hole i at i x 360 / n + phi0 + 270). A circle of more holes than
// the picture can tell apart is drawn as a closed ring of kMostDrawnHoles places.
inline constexpr int kMostDrawnHoles = 3600;
std::vector<QRect> holeBoxes(int n, double phi0, const PictureGeometry& picture);
// Box of the current hole h: (h - 1) x 360 / n + phi0 + 270.
QRect currentHoleBox(int h, int n, double phi0, const PictureGeometry& picture);

}  // namespace sorvana
