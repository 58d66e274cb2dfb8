/*
 * Computes the targets of the bolt-hole circle in mm and, separately, the pixel boxes of its holes
 * in the picture. holeTarget() rounds both coordinates with roundTarget(). holeBoxes() and
 * currentHoleBox() both place holes through holeBoxAt(), so the current hole is drawn by the same
 * rounding as the others.
 */
#include "boltcircle/HoleTargets.h"

#include "core/NumberText.h"

#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Cut toward zero to a whole number, kept within what an int holds.
int cutToInt(double v)
{
    const double t = std::trunc(v);
    // Written as a negated comparison so that a value that is not a number also ends here and
    // never reaches the cast.
    if (!(t > -2147483648.0))
        return -2147483647 - 1;
    if (t > 2147483647.0)
        return 2147483647;
    return static_cast<int>(t);
}

int roundToInt(double v) { return static_cast<int>(nearestEven(v)); }

}  // namespace

double roundTarget(double mm)
{
    const long long hundredths = nearestEven(mm * 100.0);
    // 12.34 gives 1234 hundredths, then 246 fives, then 12.3.
    const long long fives = hundredths / 5;  // integer division cuts toward zero
    return static_cast<double>(fives * 5) / 100.0;
}

HoleTarget holeTarget(int h, int n, double d, double phi0)
{
    // Sine for X and cosine for Y measure the angle from +Y clockwise: hole 2 of 4 with a diameter
    // of 100 and no offset lies at 50 / 0.
    const double alpha = radians(double(h - 1) * 360.0 / double(n) + phi0);
    return {roundTarget(d / 2.0 * std::sin(alpha)), roundTarget(d / 2.0 * std::cos(alpha))};
}

QString targetText(double mm)
{
    // A negative zero also equals 0 and is replaced, so no minus sign can stand before it.
    return formatGeneral(mm == 0 ? 0.0 : mm);
}

QString holeSpacingText(int n)
{
    const double spacing = double(nearestEven(360.0 / double(n) * 100.0)) / 100.0;
    return formatGeneral(spacing) + QStringLiteral("°");
}

QRect holeBoxAt(double theta, const PictureGeometry& picture)
{
    // At the default width of 209 the holes lie 35 pixels from the centre before scaling.
    const int k = roundToInt(picture.width / 6.0);
    const int x = cutToInt(k * std::cos(radians(theta)));
    const int y = cutToInt(k * std::sin(radians(theta)));
    const double s = picture.screenWidth / 1024.0;
    const int r = roundToInt(5 * s);
    const int c = roundToInt(picture.width / 2.0);
    const int cx = c + roundToInt(x * s);
    const int cy = c + roundToInt(y * s);
    // A QRect made from two points includes both, hence the - 1: with r = 5 the box is 10 pixels
    // wide.
    return QRect(QPoint(cx - r, cy - r), QPoint(cx + r - 1, cy + r - 1));
}

std::vector<QRect> holeBoxes(int n, double phi0, const PictureGeometry& picture)
{
    std::vector<QRect> boxes;
    if (n < 1)
        return boxes;
    const int drawn = n > kMostDrawnHoles ? kMostDrawnHoles : n;
    boxes.reserve(static_cast<std::size_t>(drawn));
    // The last place is a full turn on and so the place of hole 1; both box functions cover the
    // same places although they count differently.
    for (int i = 1; i <= drawn; ++i)
        boxes.push_back(holeBoxAt(double(i) * 360.0 / double(drawn) + phi0 + 270.0, picture));
    return boxes;
}

QRect currentHoleBox(int h, int n, double phi0, const PictureGeometry& picture)
{
    return holeBoxAt(double(h - 1) * 360.0 / double(n) + phi0 + 270.0, picture);
}

}  // namespace sorvana
