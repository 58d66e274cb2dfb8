#pragma once
// Where a point of the work lands on the picture, and the rules that choose it: the fit of
// the whole pattern, the positioning aid's zoom toward the current target, and zoom and
// pan by the operator's hand. Lengths in mm, places in pixels of the view (x to the right,
// y down); +Y of the work is up on the screen.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace sorvana {

struct ViewTransform {
    double scale = 1;  // pixels per mm
    QPointF centre;    // the point of the work (mm) in the middle of the view
    QSizeF size;       // the view in pixels

    QPointF toPixel(QPointF mm) const
    {
        return {size.width() / 2 + (mm.x() - centre.x()) * scale, size.height() / 2 - (mm.y() - centre.y()) * scale};
    }
    QPointF toMillimetres(QPointF pixel) const
    {
        return {centre.x() + (pixel.x() - size.width() / 2) / scale, centre.y() - (pixel.y() - size.height() / 2) / scale};
    }
    bool operator==(const ViewTransform&) const = default;
};

// The fit keeps this many pixels (at operator scale 1) free on every side of the pattern,
// room for the bars, the scale bar and the numbers at the edge.
inline constexpr double kFitMargin = 56;
// The fit never shows less than this across (mm): a single hole sits in 10 mm of work.
inline constexpr double kFitSmallestSpan = 10;

// The whole of `bounds` (mm) in the middle of a view of `size` pixels, as large as the
// margins allow: scale = min((width - 2m) / span x, (height - 2m) / span y) with
// m = kFitMargin x operatorScale and each span at least kFitSmallestSpan.
ViewTransform fitTransform(QRectF bounds, QSizeF size, double operatorScale);

// The positioning aid. Farther than kApproachDistance from the current target the view is
// the fit. Within it the view zooms in as a pure function of the distance d:
//   t = ln(kApproachDistance / d) / ln(kApproachDistance / tolerance), held to 0..1,
//   k = t² (3 − 2t)                      (starts and ends without a jolt),
//   scale = fit scale × (end scale / fit scale)^k,
// and the target's place moves from where the fit shows it to the middle of the view in
// the share k. The end scale makes the tolerance circle's diameter kToleranceFill of the
// view's shorter side: at 1024 x 768 and 0,02 mm that is 15 360 pixels per mm, so 0,01 mm
// is 150 pixels. Within the tolerance the view stays at the end.
inline constexpr double kApproachDistance = 5;
inline constexpr double kToleranceFill = 0.8;
double approachShare(double distance, double tolerance);
double endScale(QSizeF size, double tolerance);
ViewTransform approachTransform(const ViewTransform& fit, QPointF target, double distance, double tolerance);

// The operator's zoom about a pixel (what lies under it stays under it), held to
// least..most pixels per mm, and a pan that moves the picture by `pixels`.
ViewTransform zoomedAbout(const ViewTransform& view, QPointF pixel, double factor, double least, double most);
ViewTransform panned(const ViewTransform& view, QPointF pixels);

// The farthest any point of `area` (mm) lands apart in the two views, in pixels. Both map
// linearly, so the farthest is at a corner.
double largestShift(const ViewTransform& a, const ViewTransform& b, QRectF area);

}  // namespace sorvana
