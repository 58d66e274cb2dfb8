/*
 * Computes views as plain values from their arguments, with no state kept between calls. The
 * approach starts from a fit, blends toward the target by a share of the distance and returns the
 * fit itself while that share is zero. Zoom and pan change only scale and centre, and the shift
 * measure compares two finished views in pixels.
 */
#include "view/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace sorvana {

ViewTransform fitTransform(QRectF bounds, QSizeF size, double operatorScale)
{
    const double margin = kFitMargin * operatorScale;
    const double spanX = std::max(bounds.width(), kFitSmallestSpan);
    const double spanY = std::max(bounds.height(), kFitSmallestSpan);
    const double room = std::min((size.width() - 2 * margin) / spanX, (size.height() - 2 * margin) / spanY);
    ViewTransform view;
    view.size = size;
    view.centre = bounds.center();
    // A view smaller than its margins still shows the pattern, at the smallest size.
    view.scale = room > 0 ? room : std::min(size.width() / spanX, size.height() / spanY);
    // An empty view gives scale 0 here; 1 keeps later divisions by the scale finite.
    if (!(view.scale > 0))
        view.scale = 1;
    return view;
}

double approachShare(double distance, double tolerance)
{
    if (distance <= tolerance)
        return 1;
    if (distance >= kApproachDistance)
        return 0;
    // Both guards above leave tolerance < distance < kApproachDistance, so the two logarithms are
    // positive. With tolerance 0.02, a distance of 0.316 mm gives t = 0.5 and a share of 0.5.
    const double t = std::log(kApproachDistance / distance) / std::log(kApproachDistance / tolerance);
    return t * t * (3 - 2 * t);
}

double endScale(QSizeF size, double tolerance)
{
    return kToleranceFill * std::min(size.width(), size.height()) / 2 / tolerance;
}

ViewTransform approachTransform(const ViewTransform& fit, QPointF target, double distance, double tolerance)
{
    const double k = approachShare(distance, tolerance);
    if (k <= 0)
        return fit;
    // Never below the fit's scale, so a wide tolerance cannot make the approach zoom out.
    const double end = std::max(endScale(fit.size, tolerance), fit.scale);
    ViewTransform view = fit;
    view.scale = fit.scale * std::pow(end / fit.scale, k);
    // The target's place relative to the middle, shrunk by 1 - k.
    const QPointF middle(fit.size.width() / 2, fit.size.height() / 2);
    const QPointF offset = (fit.toPixel(target) - middle) * (1 - k);
    // Solves toPixel(target) = middle + offset for the centre; the y sign flips because pixels
    // count downward.
    view.centre = QPointF(target.x() - offset.x() / view.scale, target.y() + offset.y() / view.scale);
    return view;
}

ViewTransform zoomedAbout(const ViewTransform& view, QPointF pixel, double factor, double least, double most)
{
    // Taken from the old view, before the scale changes, as the point to hold still.
    const QPointF under = view.toMillimetres(pixel);
    ViewTransform out = view;
    // std::clamp needs its upper bound not below the lower one, hence the inner max.
    out.scale = std::clamp(view.scale * factor, least, std::max(least, most));
    const QPointF fromMiddle = pixel - QPointF(view.size.width() / 2, view.size.height() / 2);
    out.centre = QPointF(under.x() - fromMiddle.x() / out.scale, under.y() + fromMiddle.y() / out.scale);
    return out;
}

ViewTransform panned(const ViewTransform& view, QPointF pixels)
{
    ViewTransform out = view;
    // Dragging 50 pixels right at 10 pixels per mm moves the centre 5 mm toward -X.
    out.centre = QPointF(view.centre.x() - pixels.x() / view.scale, view.centre.y() + pixels.y() / view.scale);
    return out;
}

double largestShift(const ViewTransform& a, const ViewTransform& b, QRectF area)
{
    double most = 0;
    for (const QPointF corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
        const QPointF d = a.toPixel(corner) - b.toPixel(corner);
        most = std::max(most, std::hypot(d.x(), d.y()));
    }
    return most;
}

}  // namespace sorvana
