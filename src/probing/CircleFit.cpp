/*
 * Finds the centre and size of a round feature from the points captured around it. Unusable input
 * is refused first, then a closed-form fit about the points' mean gives a starting circle, and an
 * iterative refinement lowers the sum of squared distances from it. Each round of that refinement
 * solves a 3×3 linear system for a change of centre and radius. The finder's diameter plays no
 * part in the fit; it only turns the fitted radius into the size of the bore or boss at the end.
 */
#include "probing/CircleFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace sorvana {

namespace {

struct Circle {
    double x = 0;
    double y = 0;
    double r = 0;
};

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

// m · s = rhs by elimination with the largest pivot; none for a singular m.
std::optional<Vector3> solve(Matrix3 m, Vector3 rhs)
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        // The largest remaining entry is 0 or not a number, so there is no unique solution. The
        // negated comparison is what catches NaN as well.
        if (!(std::fabs(m[pivot][col]) > 0))
            return std::nullopt;
        std::swap(m[col], m[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        for (int row = col + 1; row < 3; ++row) {
            const double f = m[row][col] / m[col][col];
            for (int k = col; k < 3; ++k)
                m[row][k] -= f * m[col][k];
            rhs[row] -= f * rhs[col];
        }
    }
    Vector3 s{};
    // The matrix is now upper triangular, so the unknowns follow from the last row upwards, each
    // using those already found.
    for (int row = 2; row >= 0; --row) {
        double v = rhs[row];
        for (int k = row + 1; k < 3; ++k)
            v -= m[row][k] * s[k];
        s[row] = v / m[row][row];
    }
    return s;
}

double squaredResiduals(const std::vector<PlanePoint>& points, const Circle& c)
{
    double sum = 0;
    for (const PlanePoint& p : points) {
        const double e = std::hypot(p.x - c.x, p.y - c.y) - c.r;
        sum += e * e;
    }
    return sum;
}

// Gauss-Newton on (x, y, r) for the residuals |p − centre| − r; a step that does not
// lower the sum is halved, and the refinement ends when no step helps or the steps vanish.
Circle refined(const std::vector<PlanePoint>& points, Circle c)
{
    double sum = squaredResiduals(points, c);
    for (int iteration = 0; iteration < 100; ++iteration) {
        Matrix3 jtj{};
        Vector3 jtr{};
        for (const PlanePoint& p : points) {
            const double dx = p.x - c.x;
            const double dy = p.y - c.y;
            const double rho = std::hypot(dx, dy);
            // A point exactly on the centre has no direction from it, and the derivatives below
            // would divide by 0. The last accepted circle stands.
            if (!(rho > 0))
                return c;
            // The derivatives of the residual rho − r by centre x, centre y and radius.
            const Vector3 j{-dx / rho, -dy / rho, -1.0};
            const double e = rho - c.r;
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b)
                    jtj[a][b] += j[a] * j[b];
                // Subtracting puts the minus sign of the normal equations into the right-hand
                // side, so the solution is the step to add, not to take away.
                jtr[a] -= j[a] * e;
            }
        }
        const std::optional<Vector3> step = solve(jtj, jtr);
        if (!step)
            return c;
        std::optional<Circle> better;
        // The full step is tried first, then a half, a quarter and so on, 40 trials at the most.
        for (double share = 1; share > 1e-12 && !better; share /= 2) {
            const Circle next{c.x + share * (*step)[0], c.y + share * (*step)[1], c.r + share * (*step)[2]};
            const double nextSum = squaredResiduals(points, next);
            // Strictly less, so every accepted circle is better than the one before; a sum that is
            // NaN is never accepted.
            if (nextSum < sum) {
                better = next;
                sum = nextSum;
            }
        }
        if (!better)
            return c;
        const double moved = std::hypot(better->x - c.x, better->y - c.y, better->r - c.r);
        c = *better;
        // The limit grows with the radius because rounding does too; the added 1 keeps it above 0
        // for tiny circles.
        if (moved <= 1e-13 * (1 + std::fabs(c.r)))
            return c;
    }
    return c;
}

bool anyTooClose(const std::vector<PlanePoint>& points)
{
    // Compares each pair once, so the work grows with the square of the number of points.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t k = i + 1; k < points.size(); ++k)
            if (!(std::hypot(points[i].x - points[k].x, points[i].y - points[k].y) >= kMinPointDistance))
                return true;
    return false;
}

}  // namespace

Outcome<CircleCentre> circleCentre(const std::vector<PlanePoint>& points, double diameter, Contact contact)
{
    using Result = Outcome<CircleCentre>;
    if (points.size() < 3)
        return Result::refused(kTooFewCirclePointsMessage);
    // Runs before the distances and sums, which a single NaN or infinity would spoil.
    const bool allFinite = std::all_of(points.begin(), points.end(), [](const PlanePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
    if (!allFinite || !std::isfinite(diameter))
        return Result::refused(kInvalidPointMessage);
    if (anyTooClose(points))
        return Result::refused(kPointsTooCloseMessage);

    // The scatter about the points' mean, and the algebraic fit in those coordinates:
    // u² + v² = A·u + B·v + C has C = mean(u² + v²) because u and v sum to 0.
    const double n = static_cast<double>(points.size());
    double mx = 0, my = 0;
    for (const PlanePoint& p : points) {
        mx += p.x / n;
        my += p.y / n;
    }
    double suu = 0, svv = 0, suv = 0, suz = 0, svz = 0, sz = 0;
    for (const PlanePoint& p : points) {
        const double u = p.x - mx;
        const double v = p.y - my;
        const double z = u * u + v * v;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suz += u * z;
        svz += v * z;
        sz += z;
    }
    // The eigenvalues of the scatter matrix are half + spread along the best line and half −
    // spread across it. For (0,0), (2,0), (1,1), suu is 2, svv 2/3 and suv 0, giving 2 and 2/3:
    // the ratio's root is about 0.58, far from a line.
    const double half = (suu + svv) / 2;
    const double spread = std::hypot((suu - svv) / 2, suv);
    // Rounding can push the smaller eigenvalue of points in a line just below 0.
    const double across = std::max(half - spread, 0.0);
    if (!(std::sqrt(across / (half + spread)) >= kMinLineSpreadRatio))
        return Result::refused(kPointsInLineMessage);
    // The determinant is the product of both eigenvalues; the line check above keeps it away from
    // 0.
    const double det = suu * svv - suv * suv;
    // The centre's offset from the mean is (A/2, B/2), hence the last division by 2. The three
    // points above give a = 0 and b = −1/3 from the mean (1, 1/3): centre (1, 0), radius 1.
    const double a = (suz * svv - svz * suv) / det / 2;
    const double b = (svz * suu - suz * suv) / det / 2;
    const Circle start{mx + a, my + b, std::sqrt(sz / n + a * a + b * b)};

    const Circle c = refined(points, start);
    double worst = 0;
    for (const PlanePoint& p : points)
        worst = std::max(worst, std::fabs(std::hypot(p.x - c.x, p.y - c.y) - c.r));
    // With a traced radius of 7 and a finder of 6, a bore is 20 across and a boss 8.
    const double size = contact == Contact::Inside ? 2 * c.r + diameter : 2 * c.r - diameter;
    if (!(size > 0))
        return Result::refused(kCircleDiameterMessage);
    return {CircleCentre{c.x, c.y, c.r, size, worst}, QString()};
}

}  // namespace sorvana
