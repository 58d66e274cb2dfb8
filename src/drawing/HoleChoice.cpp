/*
 * Turns a drawing's holes into an ordered list of positions, in steps that hand lists of indices
 * on to one another. groupHoles sorts by diameter and drops repeats, giving indices into
 * Drawing::holes; centresInMillimetres keeps the order of the indices it gets; orderHoles then
 * answers with indices into those centres, no longer into the drawing. datumPoint supplies the
 * point that steers the order and that relativePositions subtracts. The functions share no state,
 * and both the search for repeats and the nearest-next walk sort points into squares to avoid
 * comparing each hole with all others.
 */
#include "drawing/HoleChoice.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace sorvana {

namespace {

// A square of the plane, `size` wide, that a point falls in; held to a range a whole number
// keeps, so that points far out share squares rather than overflow.
struct Cell {
    long long x = 0;
    long long y = 0;
    bool operator==(const Cell&) const = default;
};

// Floor rather than truncation, so that -0.5 and 0.5 squares fall into -1 and 0 instead of sharing
// 0. The limit is applied while the value is still a double, because converting one outside the
// integer's range is undefined. The negated comparison also sends a NaN to the lower limit.
long long cellIndex(double v, double size)
{
    constexpr double kMost = 1e15;
    const double cell = std::floor(v / size);
    if (!(cell > -kMost))
        return static_cast<long long>(-kMost);
    return static_cast<long long>(std::min(cell, kMost));
}

Cell cellOf(DrawingPoint p, double size) { return {cellIndex(p.x, size), cellIndex(p.y, size)}; }

struct CellHash {
    size_t operator()(const Cell& c) const { return std::hash<long long>()(c.x * 1000003LL ^ c.y); }
};

double distanceSquared(DrawingPoint p, DrawingPoint q)
{
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// Of `indices` (ascending), those whose centre is not closer than kSameHoleDistance to an
// earlier one's.
std::vector<int> withoutRepeats(const std::vector<int>& indices, const std::vector<DrawingPoint>& at)
{
    // Holds the kept holes only, so a dropped hole never causes another to be dropped: of centres
    // at x = 0, 0.0008 and 0.0016 the second goes, and the third stays because it is 0.0016 from
    // the first.
    std::unordered_map<Cell, std::vector<int>, CellHash> kept;
    std::vector<int> out;
    for (int i : indices) {
        const Cell c = cellOf(at[i], kSameHoleDistance);
        bool repeat = false;
        // The squares are as wide as the distance itself, so a closer centre lies in the same
        // square or one of its eight neighbours. Centres at x = 0.0009 and 0.0011 fall into
        // squares 0 and 1 and are still found to be one hole.
        for (long long dx = -1; dx <= 1 && !repeat; ++dx)
            for (long long dy = -1; dy <= 1 && !repeat; ++dy) {
                const auto found = kept.find({c.x + dx, c.y + dy});
                if (found == kept.end())
                    continue;
                for (int k : found->second)
                    if (distanceSquared(at[i], at[k]) < kSameHoleDistance * kSameHoleDistance) {
                        repeat = true;
                        break;
                    }
            }
        if (!repeat) {
            kept[c].push_back(i);
            out.push_back(i);
        }
    }
    return out;
}

// The nearest-next order through a grid of squares, so that each step looks at the holes
// around the last one rather than at all of them.
class NearestWalk {
public:
    // `points` must not be empty, since the extremes are dereferenced, and must outlive the walk,
    // which keeps a reference to it.
    explicit NearestWalk(const std::vector<DrawingPoint>& points) : points_(points)
    {
        const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto& p, auto& q) { return p.x < q.x; });
        const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto& p, auto& q) { return p.y < q.y; });
        left_ = minX->x;
        bottom_ = minY->y;
        const double width = maxX->x - left_;
        const double height = maxY->y - bottom_;
        const double n = static_cast<double>(points.size());
        // About one hole a square; a row of holes gets squares along it only.
        double size = width > 0 && height > 0 ? std::sqrt(width * height / n) : std::max(width, height) / n;
        // Holes that all share one centre give a size of 0; any positive size then does, and the
        // grid becomes a single square.
        if (!(size > 0) || !std::isfinite(size))
            size = 1;
        // 50 holes in a box of 100 by 50 give a size of 10, so 11 columns and 6 rows. The limits
        // keep the grid to at most 4 n squares however long and thin the box is.
        columns_ = static_cast<int>(std::clamp(std::floor(width / size) + 1, 1.0, n));
        rows_ = static_cast<int>(std::clamp(std::floor(height / size) + 1, 1.0, std::max(1.0, 4 * n / columns_)));
        // Stretched a trifle so that the hole on the right or upper edge divides to just under the
        // count and falls into the last square. A box without width or height gets 1, which keeps
        // slot from dividing by 0.
        cellWidth_ = width > 0 ? width / columns_ * (1 + 1e-12) : 1;
        cellHeight_ = height > 0 ? height / rows_ * (1 + 1e-12) : 1;
        cells_.resize(static_cast<size_t>(columns_) * rows_);
        for (int i = 0; i < static_cast<int>(points.size()); ++i)
            cells_[cellOf(points[i])].push_back(i);
    }

    // Uses up the grid: each hole is taken out of its square as it is visited, so one object
    // serves one call. Of holes equally near `start` the one with the lower index comes first.
    std::vector<int> from(DrawingPoint start)
    {
        std::vector<int> order;
        order.reserve(points_.size());
        // From outside the holes' box the first step looks at every hole.
        int best = 0;
        for (int i = 1; i < static_cast<int>(points_.size()); ++i)
            if (distanceSquared(start, points_[i]) < distanceSquared(start, points_[best]))
                best = i;
        while (true) {
            order.push_back(best);
            // Finds the hole again because cellOf gives the same square as when the grid was
            // filled; the coordinates must not change in between.
            auto& cell = cells_[cellOf(points_[best])];
            cell.erase(std::find(cell.begin(), cell.end(), best));
            // Has to come before the next search, which would return -1 from an empty grid.
            if (order.size() == points_.size())
                return order;
            best = nearestTo(points_[best]);
        }
    }

private:
    // The column or row of a distance from the box's edge in squares of `size`.
    static int slot(double distance, double size, int count)
    {
        const double v = distance / size;
        // Negated so that a NaN goes to 0 along with the negative values; the upper limit is
        // checked before the conversion to int.
        if (!(v >= 0))
            return 0;
        return v >= count ? count - 1 : static_cast<int>(v);
    }

    size_t cellOf(DrawingPoint p) const
    {
        return static_cast<size_t>(slot(p.y - bottom_, cellHeight_, rows_)) * columns_ + slot(p.x - left_, cellWidth_, columns_);
    }

    // The nearest hole left to `p`, a hole's centre: rings of squares around p's square,
    // until no square further out can hold a nearer one.
    int nearestTo(DrawingPoint p) const
    {
        const int column = slot(p.x - left_, cellWidth_, columns_);
        const int row = slot(p.y - bottom_, cellHeight_, rows_);
        int best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int ring = 0;; ++ring) {
            const int c0 = column - ring, c1 = column + ring, r0 = row - ring, r1 = row + ring;
            for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r) {
                const bool edgeRow = r == r0 || r == r1;
                for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c) {
                    if (!edgeRow && c != c0 && c != c1)
                        continue;  // inside the ring: looked at before
                    for (int i : cells_[static_cast<size_t>(r) * columns_ + c]) {
                        const double d = distanceSquared(p, points_[i]);
                        // Squares are not visited in index order, so a tie is settled here in
                        // favour of the hole drawn first.
                        if (d < bestDistance || (d == bestDistance && i < best)) {
                            bestDistance = d;
                            best = i;
                        }
                    }
                }
            }
            // The ring has covered the whole grid, so there is nothing further out to find; this
            // also ends the search when no hole is left.
            const bool everything = c0 <= 0 && r0 <= 0 && c1 >= columns_ - 1 && r1 >= rows_ - 1;
            if (everything)
                return best;
            // Every square beyond this ring lies at least this far from p, on the sides
            // where there are squares beyond it.
            double reach = std::numeric_limits<double>::infinity();
            if (c0 > 0)
                reach = std::min(reach, p.x - (left_ + c0 * cellWidth_));
            if (c1 < columns_ - 1)
                reach = std::min(reach, left_ + (c1 + 1) * cellWidth_ - p.x);
            if (r0 > 0)
                reach = std::min(reach, p.y - (bottom_ + r0 * cellHeight_));
            if (r1 < rows_ - 1)
                reach = std::min(reach, bottom_ + (r1 + 1) * cellHeight_ - p.y);
            // With p 3 from the nearest side of its own square and squares 10 wide, a hole 4 away
            // does not end ring 0 (16 is not below 9) but does end ring 1 (16 is below 13 * 13).
            // The comparison is strict so that a hole exactly `reach` away in a further square can
            // still win the tie by its lower index.
            if (best >= 0 && bestDistance < reach * reach)
                return best;
        }
    }

    const std::vector<DrawingPoint>& points_;
    double left_ = 0, bottom_ = 0, cellWidth_ = 1, cellHeight_ = 1;
    int columns_ = 1, rows_ = 1;
    // Row after row, `columns_` squares to a row; each holds the indices of its holes not yet
    // visited.
    std::vector<std::vector<int>> cells_;
};

// Sorts by Y, cuts the result into rows and turns the direction after each. Holes 0 to 3 at (0,0),
// (10,0), (0,10), (10,10) with the datum at (0,0) come out as 0, 1, 3, 2. `points` must not be
// empty.
std::vector<int> inRows(const std::vector<DrawingPoint>& points, DrawingPoint datum, double tolerance)
{
    std::vector<int> byY(points.size());
    std::iota(byY.begin(), byY.end(), 0);
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto& p, auto& q) { return p.x < q.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto& p, auto& q) { return p.y < q.y; });
    // A datum at exactly half height starts from the bottom, one at exactly half width from the
    // left.
    const bool fromTop = datum.y > (minY->y + maxY->y) / 2;
    bool rightwards = datum.x <= (minX->x + maxX->x) / 2;
    // Compares the exact Y: a comparison with a tolerance would not be a consistent order for the
    // sort.
    std::stable_sort(byY.begin(), byY.end(), [&](int i, int k) { return fromTop ? points[i].y > points[k].y : points[i].y < points[k].y; });
    std::vector<int> order;
    order.reserve(points.size());
    for (size_t first = 0; first < byY.size();) {
        const double rowY = points[byY[first]].y;
        size_t end = first;
        // Measured from the row's first hole, not from the previous one, so a slanting line cannot
        // grow into one row: with 0.5, Y values 0, 0.4 and 0.8 make two rows. The tolerance must
        // not be negative, as the first hole has to pass its own test for `first` to advance.
        while (end < byY.size() && std::abs(points[byY[end]].y - rowY) <= tolerance)
            ++end;
        std::vector<int> row(byY.begin() + static_cast<std::ptrdiff_t>(first), byY.begin() + static_cast<std::ptrdiff_t>(end));
        std::stable_sort(row.begin(), row.end(), [&](int i, int k) {
            if (points[i].x != points[k].x)
                return rightwards ? points[i].x < points[k].x : points[i].x > points[k].x;
            return i < k;
        });
        order.insert(order.end(), row.begin(), row.end());
        rightwards = !rightwards;
        first = end;
    }
    return order;
}

}  // namespace

std::optional<double> fileMillimetresPerUnit(const Drawing& drawing)
{
    if (drawing.units.millimetres > 0)
        return drawing.units.millimetres;
    return std::nullopt;
}

std::vector<HoleGroup> groupHoles(const Drawing& drawing, double millimetresPerUnit, const std::vector<bool>& shown)
{
    std::vector<DrawingPoint> at;
    at.reserve(drawing.holes.size());
    std::vector<std::pair<double, int>> byDiameter;
    for (int i = 0; i < static_cast<int>(drawing.holes.size()); ++i) {
        const DrawingHole& h = drawing.holes[i];
        // Comes before the layer check so that `at` also has the hidden holes and can be indexed
        // like Drawing::holes.
        at.push_back({h.x * millimetresPerUnit, h.y * millimetresPerUnit});
        // A negative layer index counts as shown, and so does everything when `shown` is empty.
        if (h.layer >= 0 && static_cast<size_t>(h.layer) < shown.size() && !shown[h.layer])
            continue;
        byDiameter.emplace_back(h.diameter * millimetresPerUnit, i);
    }
    std::stable_sort(byDiameter.begin(), byDiameter.end(), [](auto& p, auto& q) { return p.first < q.first; });
    std::vector<HoleGroup> groups;
    for (size_t first = 0; first < byDiameter.size();) {
        HoleGroup group;
        group.diameter = byDiameter[first].first;
        size_t end = first;
        std::vector<int> members;
        // Compared with the group's smallest diameter: 8, 8.0008 and 8.0016 make a group of two
        // and a group of one.
        while (end < byDiameter.size() && byDiameter[end].first - group.diameter <= kSameHoleDistance)
            members.push_back(byDiameter[end++].second);
        // The sort by diameter has mixed the file's order; withoutRepeats needs it back to keep
        // the hole drawn first.
        std::sort(members.begin(), members.end());
        group.holes = withoutRepeats(members, at);
        groups.push_back(std::move(group));
        first = end;
    }
    return groups;
}

QString groupLabel(const HoleGroup& group, LengthUnit unit, const QLocale& locale)
{
    const int count = static_cast<int>(group.holes.size());
    const QString holes = count == 1 ? QStringLiteral("1 Bohrung") : QStringLiteral("%1 Bohrungen").arg(count);
    if (group.diameter == 0)
        return QStringLiteral("Punkte – ") + holes;
    const double steps = unit == LengthUnit::Inch ? 1e4 : 1e3;
    // Rounded before formatting, so 8.4996 mm is shown as 8.5.
    const double diameter = std::round(toShownUnit(group.diameter, unit) * steps) / steps;
    return QStringLiteral("Ø %1 – %2").arg(formatGeneral(diameter, locale), holes);
}

// The indices are not checked and must be valid for Drawing::holes.
std::vector<DrawingPoint> centresInMillimetres(const Drawing& drawing, const std::vector<int>& indices, double millimetresPerUnit)
{
    std::vector<DrawingPoint> out;
    out.reserve(indices.size());
    for (int i : indices)
        out.push_back({drawing.holes[i].x * millimetresPerUnit, drawing.holes[i].y * millimetresPerUnit});
    return out;
}

DrawingPoint datumPoint(const Datum& datum, const std::vector<DrawingPoint>& chosen)
{
    switch (datum.kind) {
    case DatumKind::Origin:
        return {};
    case DatumKind::Point:
        return datum.point;
    case DatumKind::Corner:
        break;
    }
    if (chosen.empty())
        return {};
    // The two extremes may belong to different holes, so the corner need not lie on one: centres
    // (0,10) and (20,0) have their lower left corner at (0,0).
    const auto [minX, maxX] = std::minmax_element(chosen.begin(), chosen.end(), [](auto& p, auto& q) { return p.x < q.x; });
    const auto [minY, maxY] = std::minmax_element(chosen.begin(), chosen.end(), [](auto& p, auto& q) { return p.y < q.y; });
    const bool right = datum.corner == BoxCorner::LowerRight || datum.corner == BoxCorner::UpperRight;
    const bool upper = datum.corner == BoxCorner::UpperLeft || datum.corner == BoxCorner::UpperRight;
    return {right ? maxX->x : minX->x, upper ? maxY->y : minY->y};
}

// The check for no points comes first because both NearestWalk and inRows need at least one.
std::vector<int> orderHoles(const std::vector<DrawingPoint>& points, HoleOrder order, DrawingPoint datum, double rowTolerance)
{
    if (points.empty())
        return {};
    switch (order) {
    case HoleOrder::AsDrawn:
        break;
    case HoleOrder::NearestNext:
        return NearestWalk(points).from(datum);
    case HoleOrder::Rows:
        return inRows(points, datum, rowTolerance);
    }
    std::vector<int> drawn(points.size());
    std::iota(drawn.begin(), drawn.end(), 0);
    return drawn;
}

// Subtracts in millimetres and converts the difference: x = 35.4 from a datum at 10 is 25.4 mm, or
// 1 inch.
std::vector<DrawingPoint> relativePositions(const std::vector<DrawingPoint>& points, DrawingPoint datum, LengthUnit unit)
{
    std::vector<DrawingPoint> out;
    out.reserve(points.size());
    for (const DrawingPoint& p : points)
        out.push_back({toShownUnit(p.x - datum.x, unit), toShownUnit(p.y - datum.y, unit)});
    return out;
}

}  // namespace sorvana
