/*
 * Keeps the pattern, setup and reading, and works out from them what the view shows. The setters
 * clean their input, store it and tell whether a repaint is due: repaintNeeded() compares a fresh
 * frame() with the one picture() recorded last. Changes of size, scale, setup or pattern also
 * raise revision_, which forces a repaint and a new layer. view() picks the transform, either
 * following the reading or as set by hand, and pointer events pass through the gestures into
 * apply(). picture() must therefore be called for each repaint, or the setters go on asking for
 * one.
 */
#include "view/ViewModel.h"

#include "boltcircle/HoleGuide.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

constexpr qint64 kDoubleTapMs = 400;

// NaN and infinity fail the first test; the limit itself still counts as a position.
bool isPosition(double v) { return std::isfinite(v) && std::abs(v) <= kFarthestPosition; }

// Zero, negative, non-finite and oversized values all become "no size", so the rest of the code
// need only ask whether there is one.
std::optional<double> sizeOrNone(std::optional<double> v)
{
    if (v && std::isfinite(*v) && *v > 0 && *v <= kFarthestPosition)
        return v;
    return std::nullopt;
}

double positiveOr(double v, double fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

// Callers check drawable() first, so that the result fits an int.
QPoint rounded(QPointF p) { return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))}; }

// Pixels far beyond the screen are not drawn (and would overflow the painter).
bool drawable(QPointF p) { return std::abs(p.x()) < 1e7 && std::abs(p.y()) < 1e7; }

// The part of a segment inside `box` (Liang-Barsky); none when it misses the box.
std::optional<QLineF> clipped(QLineF line, const QRectF& box)
{
    // t runs from 0 at the line's start to 1 at its end; t0 and t1 enclose the part still inside.
    // For a box from x = 0 to 100 and a level line from -50 to 50, the left side gives r = -50 /
    // -100 = 0.5, so the part starts at x = 0; the right side gives 1.5 and cuts nothing.
    double t0 = 0, t1 = 1;
    const double dx = line.dx(), dy = line.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(), box.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side: it lies wholly outside it, or the side sets no
        // limit. This also keeps the division below from a zero divisor.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the line comes in across this side, a positive one that it goes out.
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

// The largest of 1, 2 and 5 times a power of ten that is at most `most`.
double roundLength(double most)
{
    // For most = 37 the power is 10: 50 is too long, 20 fits and is returned.
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= most)
            return step * power;
    // Reached when rounding in log10 puts the power itself just above `most`.
    return power;
}

QString unitName(LengthUnit unit) { return unit == LengthUnit::Inch ? QStringLiteral("in") : QStringLiteral("mm"); }

}  // namespace

ViewModel::ViewModel() : gestures_(kFingerRadius / 2, kDoubleTapMs)
{
    // Gives the bounds, the spacing and the fitted transform their values before the first setter
    // is called.
    fitPattern();
}

bool ViewModel::setSize(QSize size)
{
    if (size == size_)
        return false;
    size_ = size;
    // The view set by hand takes the new size too, and following_ is untouched, so a resize does
    // not throw the operator's view away.
    manual_.size = QSizeF(size);
    fitPattern();
    return repaintNeeded();
}

bool ViewModel::setOperatorScale(double scale)
{
    // A scale out of range falls back to 1 rather than to the nearest limit.
    scale = std::isfinite(scale) && scale > 0 && scale <= 20 ? scale : 1;
    if (scale == scale_)
        return false;
    scale_ = scale;
    // The slop follows the finger's size, so a tap is as easy to make at each scale.
    gestures_.setSlop(fingerRadius() / 2);
    fitPattern();
    return repaintNeeded();
}

bool ViewModel::setSetup(const ViewSetup& setup)
{
    ViewSetup s = setup;
    // Cleaned before the comparison: NaN equals nothing, not even itself, and would make the same
    // setup look new on each call.
    s.toolDiameter = sizeOrNone(s.toolDiameter);
    s.tolerance = positiveOr(s.tolerance, 0.02);
    s.angleTolerance = positiveOr(s.angleTolerance, 0.02);
    if (s == setup_)
        return false;
    setup_ = s;
    ++revision_;
    return repaintNeeded();
}

bool ViewModel::setPattern(ViewPattern pattern)
{
    // What cannot be a position is left out.
    std::erase_if(pattern.holes, [](const ViewTarget& t) { return !isPosition(t.x) || !isPosition(t.y); });
    for (ViewTarget& t : pattern.holes)
        t.diameter = sizeOrNone(t.diameter);
    std::erase_if(pattern.divisions, [](const DialMark& m) { return !std::isfinite(m.angle); });
    if (pattern == pattern_)
        return false;
    // Read before the pattern is replaced, since the current indexes point into the old lists.
    const int before = currentNumber();
    const QRectF oldBounds = bounds_;
    pattern_ = std::move(pattern);
    fitPattern();
    // A new current target or another pattern gives the view back to the aid.
    if (currentNumber() != before || bounds_ != oldBounds)
        following_ = true;
    ++revision_;
    return repaintNeeded();
}

bool ViewModel::setReading(const ViewReading& reading)
{
    // No new revision here: a reading that moves nothing by a visible amount costs no repaint, and
    // the layer can stay.
    reading_ = reading;
    return repaintNeeded();
}

// Recomputes everything derived from the pattern, the size and the scale; it must run after a
// change of any of these. An empty pattern gives bounds of zero size at the datum.
void ViewModel::fitPattern()
{
    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    for (const ViewTarget& t : pattern_.holes) {
        const double r = t.diameter ? *t.diameter / 2 : 0;
        if (!any) {
            left = t.x - r, right = t.x + r, bottom = t.y - r, top = t.y + r;
            any = true;
            continue;
        }
        left = std::min(left, t.x - r);
        right = std::max(right, t.x + r);
        bottom = std::min(bottom, t.y - r);
        top = std::max(top, t.y + r);
    }
    // Bounds are in the pattern's own coordinates, where y grows upward, so QRectF's top() holds
    // the lowest y.
    bounds_ = QRectF(QPointF(left, bottom), QPointF(right, top));
    // Stretched to include the datum, because its axes are drawn as well and their movement must
    // count in repaintNeeded().
    shiftArea_ = QRectF(QPointF(std::min(left, 0.0), std::min(bottom, 0.0)),
                        QPointF(std::max(right, 0.0), std::max(top, 0.0)));
    // With several entries marked current, the first one counts.
    auto firstCurrent = [](const auto& list) -> std::optional<std::size_t> {
        const auto it = std::find_if(list.begin(), list.end(), [](const auto& t) { return t.current; });
        return it != list.end() ? std::optional<std::size_t>(it - list.begin()) : std::nullopt;
    };
    currentHole_ = firstCurrent(pattern_.holes);
    currentDivision_ = firstCurrent(pattern_.divisions);
    // Neighbours in a row lie its length over its count apart, in a field about the root
    // of its area per hole.
    const auto n = static_cast<double>(std::max<std::size_t>(pattern_.holes.size(), 1));
    // Five holes without diameter in a row of 100 have no area, so the second term gives 100 / 4 =
    // 25. A field of 100 by 100 with 25 holes gives sqrt(10000 / 25) = 20, more than 100 / 24. The
    // lower limits of 1 keep both divisions valid for no hole or a single one.
    spacing_ = std::max(std::sqrt(bounds_.width() * bounds_.height() / n),
                        std::max(bounds_.width(), bounds_.height()) / std::max(n - 1, 1.0));
    fit_ = fitTransform(bounds_, QSizeF(size_), scale_);
    ++revision_;
}

// nullptr on a dial or without a current hole. The pointer leads into pattern_ and holds only
// until the next setPattern().
const ViewTarget* ViewModel::currentHole() const
{
    return currentHole_ && !dial() ? &pattern_.holes[*currentHole_] : nullptr;
}

const DialMark* ViewModel::currentDivision() const
{
    return currentDivision_ ? &pattern_.divisions[*currentDivision_] : nullptr;
}

int ViewModel::currentNumber() const
{
    if (const ViewTarget* t = currentHole())
        return t->number;
    const DialMark* m = currentDivision();
    // -1 stands for no current target, so gaining or losing one also counts as a change in
    // setPattern().
    return m != nullptr ? m->number : -1;
}

bool ViewModel::planeReading() const { return reading_ && isPosition(reading_->x) && isPosition(reading_->y); }

// A view set by hand goes before everything else. While following, the whole pattern is shown
// until there are both a current hole and a usable reading; from then on the distance between the
// two sets the view.
ViewTransform ViewModel::view() const
{
    if (!following_)
        return manual_;
    const ViewTarget* target = currentHole();
    if (target == nullptr || !planeReading())
        return fit_;
    const double distance = std::hypot(reading_->x - target->x, reading_->y - target->y);
    return approachTransform(fit_, QPointF(target->x, target->y), distance, setup_.tolerance);
}

double ViewModel::markRadius(double scale) const
{
    // 0.35 of the spacing keeps two neighbouring marks from touching: at a spacing of 25 and 0.5
    // pixels per unit the radius is 4.375 and the centres are 12.5 apart.
    return std::clamp(0.35 * spacing_ * scale, 1.5, 6 * scale_);
}

// The outermost label sits at 1.16 times this radius, 0.36 * 1.16 = 0.42 of the shorter side from
// the centre, so it stays inside the half.
double ViewModel::dialRadius() const { return 0.36 * std::min(size_.width(), size_.height()); }

QPointF ViewModel::dialPoint(double degrees, double radius) const
{
    // 0° at the top, the angle growing clockwise, as the circle's holes follow.
    const double a = degrees * std::numbers::pi / 180;
    // Sine goes with x, and cosine is subtracted because pixel rows grow downward: 90° lies to the
    // right of the centre.
    return {size_.width() / 2.0 + radius * std::sin(a), size_.height() / 2.0 - radius * std::cos(a)};
}

std::vector<AxisBar> ViewModel::bars() const
{
    std::vector<AxisBar> out;
    if (!reading_ || size_.isEmpty())
        return out;
    const double w = size_.width(), h = size_.height();
    const double strip = 24 * scale_, thick = 10 * scale_;
    // The share of half a bar: the logarithm of the distance in tolerances.
    auto share = [](double distance, double tolerance) {
        // The logarithm keeps the last small movements visible, where a linear bar would shrink to
        // nothing. A distance of zero gives 0, and from kBarFullDistance on the share stays at 1.
        return std::min(1.0, std::log1p(std::abs(distance) / tolerance) / std::log1p(kBarFullDistance / tolerance));
    };
    auto horizontal = [&](const QString& name, double toGo, double tolerance, const QString& text) {
        AxisBar bar;
        bar.track = QRectF(w * 0.3, h - strip / 2 - thick / 2, w * 0.4, thick);
        const double length = std::copysign(share(toGo, tolerance) * w * 0.2, toGo);
        // The fill starts at the middle and reaches at most half the track. For a negative length
        // the left edge moves instead, because the size must not be negative.
        bar.fill = QRectF(QPointF(w / 2 + std::min(0.0, length), bar.track.top()), QSizeF(std::abs(length), thick));
        bar.label = {name + QStringLiteral("→ ") + text, QPointF(w * 0.3 - 6 * scale_, h - strip / 2),
                     int(Qt::AlignRight | Qt::AlignVCenter)};
        return bar;
    };
    if (dial()) {
        const DialMark* mark = currentDivision();
        if (mark == nullptr || !std::isfinite(reading_->b))
            return out;
        // The digits show B less the target the shorter way round; the bar points where B must go.
        const double remaining = shorterWayRound(reading_->b - mark->angle);
        // With B at 30 and the mark at 50, remaining is -20: the label shows -20 and the bar
        // points to the right.
        out.push_back(horizontal(setup_.bName, -remaining, setup_.angleTolerance,
                                 formatFixed(remaining, setup_.bDecimals)));
        return out;
    }
    const ViewTarget* target = currentHole();
    if (target == nullptr || !planeReading())
        return out;
    // Reading minus target: at X 12 with the hole at 10 the label shows 2, while the bar is given
    // -2 and points left.
    const double rx = reading_->x - target->x, ry = reading_->y - target->y;
    out.push_back(horizontal(setup_.xName, -rx, setup_.tolerance, formatLength(rx, setup_.unit, setup_.xDecimals)));
    AxisBar y;
    y.track = QRectF(w - strip / 2 - thick / 2, h * 0.3, thick, h * 0.4);
    // A positive length means upward. With the reading above the hole ry is positive and the
    // length negative, so the bar runs down from the middle.
    const double length = std::copysign(share(ry, setup_.tolerance) * h * 0.2, -ry);
    y.fill = QRectF(QPointF(y.track.left(), h / 2 - std::max(0.0, length)), QSizeF(thick, std::abs(length)));
    y.label = {setup_.yName + QStringLiteral("→ ") + formatLength(ry, setup_.unit, setup_.yDecimals),
               QPointF(w - 4 * scale_, 4 * scale_), int(Qt::AlignRight | Qt::AlignTop)};
    out.push_back(y);
    return out;
}

// Gathers what can be seen, mostly rounded to whole pixels, so that two frames compare equal when
// a change would not show.
ViewModel::Frame ViewModel::frame() const
{
    Frame f;
    f.revision = revision_;
    f.view = view();
    f.green = reading_ && reading_->inTolerance;
    if (dial()) {
        if (reading_ && std::isfinite(reading_->b))
            f.hand = rounded(dialPoint(reading_->b, 0.95 * dialRadius()));
    } else {
        if (planeReading()) {
            const QPointF p = f.view.toPixel(QPointF(reading_->x, reading_->y));
            if (drawable(p))
                f.spindle = rounded(p);
        }
        // Capped before rounding, since a large tool at a strong zoom could exceed the range of an
        // int.
        if (setup_.toolDiameter)
            f.toolRadius = static_cast<int>(std::lround(std::min(1e7, *setup_.toolDiameter / 2 * f.view.scale)));
        f.toleranceRadius = static_cast<int>(std::lround(std::min(1e7, setup_.tolerance * f.view.scale)));
        const double unitLength = setup_.unit == LengthUnit::Inch ? kMillimetresPerInch : 1.0;
        f.scaleBar = static_cast<int>(std::lround(roundLength(size_.width() / 5.0 / f.view.scale / unitLength)));
    }
    // The thickness is fixed for a given scale, so the sum changes only with the bar's length; the
    // text covers the digits.
    for (const AxisBar& bar : bars())
        f.bars.emplace_back(static_cast<int>(std::lround(bar.fill.width() + bar.fill.height())), bar.label.text);
    return f;
}

bool ViewModel::repaintNeeded() const
{
    // Nothing has been painted yet, so there is nothing to compare with.
    if (!painted_)
        return true;
    Frame now = frame();
    const Frame& then = *painted_;
    if (now.revision != then.revision || now.spindle != then.spindle || now.hand != then.hand
        || now.toolRadius != then.toolRadius || now.toleranceRadius != then.toleranceRadius
        || now.scaleBar != then.scaleBar || now.green != then.green || now.bars != then.bars)
        return true;
    // The holes and the datum: do they land half a pixel or more from where they were drawn?
    return largestShift(now.view, then.view, shiftArea_) >= 0.5;
}

void ViewModel::takeOver()
{
    if (following_) {
        // Copied while still following, because view() returns manual_ afterwards. The gesture so
        // starts from the picture on screen and nothing jumps.
        manual_ = view();
        following_ = false;
    }
}

ViewModel::Touch ViewModel::apply(const GestureAction& action)
{
    Touch touch;
    if (action.moves() && !dial() && !size_.isEmpty()) {
        takeOver();
        // The pan goes first: it brings the picture under the fingers' new middle, and `about` is
        // that new middle.
        manual_ = panned(manual_, action.pan);
        if (action.zoom != 1) {
            const double least = fit_.scale / kZoomRange;
            // The tolerance's scale can be smaller than the fitted one for a small pattern; taking
            // the larger keeps the fitted scale as the base of the upper limit.
            const double most = std::max(endScale(QSizeF(size_), setup_.tolerance), fit_.scale) * kZoomRange;
            manual_ = zoomedAbout(manual_, action.about, action.zoom, least, most);
        }
        touch.repaint = repaintNeeded();
    }
    if (action.doubleTap)
        touch.repaint = fitAll() || touch.repaint;
    if (action.tap)
        touch.tapped = targetAt(*action.tap);
    return touch;
}

ViewModel::Touch ViewModel::press(int pointer, QPointF at, qint64 ms, bool secondClick)
{
    return apply(gestures_.press(pointer, at, ms, secondClick));
}
ViewModel::Touch ViewModel::move(int pointer, QPointF at) { return apply(gestures_.move(pointer, at)); }
ViewModel::Touch ViewModel::release(int pointer, QPointF at, qint64 ms) { return apply(gestures_.release(pointer, at, ms)); }

bool ViewModel::wheel(QPointF at, int angleDelta)
{
    GestureAction action;
    // Qt reports 120 for one notch of a usual wheel. Two notches multiply by the step twice, a
    // notch back divides by it, and a delta of 0 gives a zoom of 1, which apply() ignores.
    action.zoom = std::pow(kWheelStep, angleDelta / 120.0);
    action.about = at;
    return apply(action).repaint;
}

bool ViewModel::fitAll()
{
    // This resumes following, so with a current hole and a usable reading the view shows the
    // approach rather than the whole pattern.
    following_ = true;
    return repaintNeeded();
}

// A target is hit within the finger's radius or its own, whichever is larger. Of several hit, the
// nearest centre wins, and at equal distance the one listed first.
std::optional<int> ViewModel::targetAt(QPointF pixel) const
{
    std::optional<int> best;
    double nearest = 0;
    auto consider = [&](QPointF centre, double radius, int number) {
        const double d = std::hypot(centre.x() - pixel.x(), centre.y() - pixel.y());
        if (d <= std::max(fingerRadius(), radius) && (!best || d < nearest)) {
            best = number;
            nearest = d;
        }
    };
    if (dial()) {
        for (const DialMark& m : pattern_.divisions)
            consider(dialPoint(m.angle, dialRadius()), 0, m.number);
        return best;
    }
    const ViewTransform v = view();
    const double mark = markRadius(v.scale);
    for (const ViewTarget& t : pattern_.holes)
        consider(v.toPixel(QPointF(t.x, t.y)), t.diameter ? *t.diameter / 2 * v.scale : mark, t.number);
    return best;
}

ViewPicture ViewModel::picture(quint64 layerShown)
{
    ViewPicture out;
    const Frame now = frame();
    // From here on the setters compare with this frame, so the caller has to draw the picture it
    // is given.
    painted_ = now;
    out.size = size_;
    out.lineWidth = std::max(1.0, 1.5 * scale_);
    out.fontPixels = std::max(8, static_cast<int>(std::lround(14 * scale_)));
    out.tickSize = 6 * scale_;
    out.crossArm = static_cast<int>(std::lround(24 * scale_));
    // An odd width can lie centred on a pixel: a scale of 1 gives 3, a scale of 2 gives 5.
    out.crossWidth = 1 + 2 * static_cast<int>(std::lround(scale_));
    // The layer number rises only when the revision or the view differs from that of the last
    // layer. A caller that passes the number it already holds gets the moving parts alone and
    // keeps its own drawing of axes, holes, ticks and scale bar.
    if (layerRevision_ != now.revision || !(layerView_ == now.view)) {
        ++layer_;
        layerRevision_ = now.revision;
        layerView_ = now.view;
    }
    out.layer = layer_;
    if (size_.isEmpty())
        return out;
    const bool layer = out.layer != layerShown;
    if (dial())
        drawDial(out, layer);
    else
        drawPlane(out, now.view, layer);
    out.bars = bars();
    return out;
}

void ViewModel::drawPlane(ViewPicture& out, const ViewTransform& view, bool layer) const
{
    const double w = size_.width(), h = size_.height();
    const double pad = 6 * scale_;
    // The tolerance circle about the current hole, the spindle and its tool.
    if (const ViewTarget* t = currentHole()) {
        // At 5 pixels per millimetre a tolerance of 0.02 would be a tenth of a pixel, so the
        // circle never shrinks below 4 scaled pixels.
        const double radius = std::max(setup_.tolerance * view.scale, 4 * scale_);
        out.tolerance = ViewPicture::Tolerance{view.toPixel(QPointF(t->x, t->y)), radius, reading_ && reading_->inTolerance};
    }
    if (planeReading()) {
        const QPointF p = view.toPixel(QPointF(reading_->x, reading_->y));
        if (drawable(p)) {
            out.spindle = rounded(p);
            if (setup_.toolDiameter)
                out.toolRadius = *setup_.toolDiameter / 2 * view.scale;
        }
    }
    if (!layer)
        return;
    // The datum's axes with their names at the plus ends.
    const QPointF origin = view.toPixel(QPointF(0, 0));
    // An axis is left out when it lies outside the view, and its name with it.
    if (origin.y() >= 0 && origin.y() <= h) {
        out.xAxisRow = origin.y();
        out.axisNames.push_back(
            {setup_.xName, QPointF(w - 30 * scale_, origin.y() - pad), int(Qt::AlignRight | Qt::AlignBottom)});
    }
    if (origin.x() >= 0 && origin.x() <= w) {
        out.yAxisColumn = origin.x();
        out.axisNames.push_back({setup_.yName, QPointF(origin.x() + pad, pad), int(Qt::AlignLeft | Qt::AlignTop)});
    }

    // The holes in view, the current one apart; the path from it through the remaining ones.
    const double mark = markRadius(view.scale);
    // Cutting the path a few line widths outside the view keeps the cut ends out of sight.
    const double slack = 4 * out.lineWidth;
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size_)).adjusted(-slack, -slack, slack, slack);
    out.holes.reserve(pattern_.holes.size());
    std::optional<QPointF> previous;
    for (const ViewTarget& t : pattern_.holes) {
        const QPointF c = view.toPixel(QPointF(t.x, t.y));
        HoleMark m;
        m.centre = c;
        m.circle = t.diameter.has_value();
        m.radius = m.circle ? std::max(1.5, *t.diameter / 2 * view.scale) : mark;
        m.look = t.current ? MarkLook::Current : t.done ? MarkLook::Done : MarkLook::Pending;
        // The path starts at the current hole, so those listed before it are not joined, and later
        // ones already done are passed over. With 1 done, 2 current, 3 done and 4 pending, the
        // path runs from 2 to 4.
        if (t.current || (previous && !t.done)) {
            if (previous) {
                if (const auto segment = clipped(QLineF(*previous, c), box))
                    out.path.push_back(*segment);
            }
            // Moved on even when the segment missed the box, since the next one may cross it.
            previous = c;
        }
        const bool inView = c.x() + m.radius >= 0 && c.x() - m.radius <= w && c.y() + m.radius >= 0 && c.y() - m.radius <= h;
        if (t.current) {
            // The current one stands out however small the holes are.
            m.radius = std::max(m.radius, 8 * scale_);
            // Stored even when it lies outside the view; the other holes are kept only when they
            // reach into it.
            out.current = m;
            out.currentNumber = {QString::number(t.number), c + QPointF(m.radius + pad / 2, -m.radius - pad / 2),
                                 int(Qt::AlignLeft | Qt::AlignBottom)};
        } else if (inView && drawable(c)) {
            out.holes.push_back(m);
        }
    }

    // The scale bar: a round length of about a fifth of the view, in the unit in force.
    const double unitLength = setup_.unit == LengthUnit::Inch ? kMillimetresPerInch : 1.0;
    // At 1000 pixels and 4 pixels per millimetre a fifth is 50 mm, giving a bar of 50 mm and 200
    // pixels. In inches it is 1.97, so the bar is 1 in long and 101.6 pixels wide.
    const double length = roundLength(w / 5 / view.scale / unitLength);
    // Top left, within the fit's margin.
    const QPointF start(16 * scale_, 14 * scale_);
    out.scaleBar = QLineF(start, start + QPointF(length * unitLength * view.scale, 0));
    out.scaleText = {formatGeneral(length) + QLatin1Char(' ') + unitName(setup_.unit), start + QPointF(0, pad),
                     int(Qt::AlignLeft | Qt::AlignTop)};
}

// The mark's ring and the hand are set on each call, the ticks and the name only for a new layer.
void ViewModel::drawDial(ViewPicture& out, bool layer) const
{
    const double r = dialRadius();
    out.dial = true;
    out.dialCentre = QPointF(size_.width() / 2.0, size_.height() / 2.0);
    out.dialRadius = r;
    if (const DialMark* m = currentDivision())
        out.tolerance = ViewPicture::Tolerance{dialPoint(m->angle, r), 7 * scale_, reading_ && reading_->inTolerance};
    if (reading_ && std::isfinite(reading_->b))
        out.hand = QLineF(out.dialCentre, dialPoint(reading_->b, 0.95 * r));
    if (!layer)
        return;
    out.ticks.reserve(pattern_.divisions.size());
    for (const DialMark& m : pattern_.divisions) {
        DialTick tick;
        tick.line = QLineF(dialPoint(m.angle, 0.86 * r), dialPoint(m.angle, r));
        tick.look = m.current ? MarkLook::Current : m.done ? MarkLook::Done : MarkLook::Pending;
        // The current mark's place lies farther out, which leaves room for its number.
        tick.outside = dialPoint(m.angle, m.current ? 1.16 * r : 1.07 * r);
        out.ticks.push_back(tick);
        if (m.current)
            out.currentNumber = {QString::number(m.number), tick.outside, int(Qt::AlignCenter)};
    }
    out.axisNames.push_back({setup_.bName, out.dialCentre + QPointF(0, r * 0.3), int(Qt::AlignCenter)});
}

}  // namespace sorvana
