// The centre of a bore or a boss from touches around it: exact circles from 3, 4 and 12
// points, noisy points against a first-order hand calculation, the geometric optimum on a
// noisy arc, and every refusal. Expected values are worked out by hand in the comments.

#include "probing/CircleFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

constexpr double kExact = 1e-9;

// Points on a circle about (cx, cy) of radius r at the given angles (degrees), each moved
// outwards by its entry of `radialNoise` (none: on the circle).
std::vector<PlanePoint> onCircle(double cx, double cy, double r, const std::vector<double>& degrees,
                                 const std::vector<double>& radialNoise = {})
{
    std::vector<PlanePoint> points;
    for (size_t i = 0; i < degrees.size(); ++i) {
        const double a = degrees[i] * std::numbers::pi / 180;
        const double rr = r + (i < radialNoise.size() ? radialNoise[i] : 0);
        points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return points;
}

std::vector<double> everyThirtyDegrees()
{
    std::vector<double> degrees;
    for (int k = 0; k < 12; ++k)
        degrees.push_back(30.0 * k);
    return degrees;
}

TEST(CircleCentre, ExactCirclesFromThreeFourAndTwelvePoints)
{
    struct Case {
        const char* what;
        std::vector<PlanePoint> points;
        double diameter;
        Contact contact;
        double x, y, radius, size;
    };
    const Case cases[] = {
        // A bore of 25 about (10, −5), finder 10: its centre traces R = 7,5.
        {"bore, 3 points", {{17.5, -5}, {10, 2.5}, {2.5, -5}}, 10, Contact::Inside, 10, -5, 7.5, 25},
        // The same points about a boss: 2 x 7,5 − 10 = 5.
        {"boss, 3 points", {{17.5, -5}, {10, 2.5}, {2.5, -5}}, 10, Contact::Outside, 10, -5, 7.5, 5},
        // R = 5 about (1, 2): 3-4-5 triangles; a boss touched with a finder of 4: 10 − 4.
        {"boss, 4 points", {{6, 2}, {1, 7}, {-4, 2}, {4, 6}}, 4, Contact::Outside, 1, 2, 5, 6},
        // Twelve points, 30° apart, about (−120,5; 48,25), R = 31, finder 6 inside: 68.
        {"bore, 12 points", onCircle(-120.5, 48.25, 31, everyThirtyDegrees()), 6, Contact::Inside, -120.5, 48.25, 31, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome<CircleCentre> o = circleCentre(c.points, c.diameter, c.contact);
        ASSERT_TRUE(o.value) << o.refusal.toStdString();
        EXPECT_NEAR(o.value->x, c.x, kExact);
        EXPECT_NEAR(o.value->y, c.y, kExact);
        EXPECT_NEAR(o.value->radius, c.radius, kExact);
        EXPECT_NEAR(o.value->diameter, c.size, kExact);
        EXPECT_NEAR(o.value->worstDeviation, 0, kExact);
    }
}

TEST(CircleCentre, ThreeNoisyPointsStillLieOnTheirCircle)
{
    // Any three points not in a line lie on one circle: nothing is left over.
    const std::vector<PlanePoint> points{{17.503, -5.002}, {10.001, 2.498}, {2.5, -4.999}};
    const Outcome<CircleCentre> o = circleCentre(points, 10, Contact::Inside);
    ASSERT_TRUE(o.value);
    EXPECT_NEAR(o.value->worstDeviation, 0, kExact);
    EXPECT_NEAR(o.value->x, 10, 0.005);
    EXPECT_NEAR(o.value->y, -5, 0.005);
}

TEST(CircleCentre, FourPointsOneOfThemOutwards)
{
    // About (0, 0), R = 10, the point at 0° lies 0,004 out. The circle through (0,002; 0)
    // with R = 10,001 leaves every point 0,001 off it, alternately out and in: the sums of
    // the residuals, and of the residuals times cos and sin of their angles, are 0, so it is
    // the best circle. The terms left out are of order 0,002² / 10 = 4·10⁻⁷.
    const Outcome<CircleCentre> o = circleCentre({{10.004, 0}, {0, 10}, {-10, 0}, {0, -10}}, 0, Contact::Inside);
    ASSERT_TRUE(o.value);
    EXPECT_NEAR(o.value->x, 0.002, 1e-6);
    EXPECT_NEAR(o.value->y, 0, 1e-6);
    EXPECT_NEAR(o.value->radius, 10.001, 1e-6);
    EXPECT_NEAR(o.value->worstDeviation, 0.001, 1e-6);
}

TEST(CircleCentre, TwelveNoisyPointsAgainstTheFirstOrderCentre)
{
    // Radial errors e_k at θ_k = 30°·k. For points evenly round the circle the best circle
    // moves, to first order, by Δx = (2/12)·Σ e_k cos θ_k, Δy = (2/12)·Σ e_k sin θ_k and
    // ΔR = Σ e_k / 12 (cos, sin and 1 are orthogonal over the twelve angles). By hand:
    //   Σ e cos = 0,003 + 0,0005 − 0,001 + 0,001 + 0,001 − 0,0015 − 0,003·√3/2 = 0,000402
    //   Σ e sin = −0,0075 + 0,008·√3/2 = −0,000572
    //   Σ e = 0,001
    // so Δx = 0,0000670, Δy = −0,0000953, ΔR = 0,0000833. In any case |Δ| ≤ (2/12)·Σ|e| =
    // 0,0038; the terms left out are of order e²/R = 0,003² / 31 = 3·10⁻⁷. The worst point
    // is θ = 300° (e = −0,003): −0,003 − (0,5·Δx − √3/2·Δy) − ΔR = −0,0031993.
    const std::vector<double> noise{0.003, -0.002, 0.001, -0.003, 0.002, 0, -0.001, 0.003, -0.002, 0.001, -0.003, 0.002};
    const auto points = onCircle(-120.5, 48.25, 31, everyThirtyDegrees(), noise);
    const Outcome<CircleCentre> o = circleCentre(points, 6, Contact::Inside);
    ASSERT_TRUE(o.value);
    EXPECT_NEAR(o.value->x, -120.5 + 0.0000670, 1e-6);
    EXPECT_NEAR(o.value->y, 48.25 - 0.0000953, 1e-6);
    EXPECT_NEAR(o.value->radius, 31.0000833, 1e-6);
    EXPECT_NEAR(o.value->diameter, 68.0001667, 2e-6);
    EXPECT_NEAR(o.value->worstDeviation, 0.0031993, 1e-6);
}

TEST(CircleCentre, NoisyArcGivesTheBestGeometricCircle)
{
    // Seven touches over a quarter of a bore, with errors up to 0,004. At the circle with
    // the least sum of squared distances, that sum does not change to first order when the
    // centre or the radius moves: Σ r = 0, Σ r·(x − cx)/ρ = 0, Σ r·(y − cy)/ρ = 0, with
    // r = ρ − R the distance of a point off the circle.
    const auto points = onCircle(5, 5, 20, {0, 15, 30, 45, 60, 75, 90}, {0.004, -0.003, 0.002, 0, -0.004, 0.003, -0.001});
    const Outcome<CircleCentre> o = circleCentre(points, 0, Contact::Inside);
    ASSERT_TRUE(o.value);
    const CircleCentre& c = *o.value;
    double sumR = 0, sumX = 0, sumY = 0;
    for (const PlanePoint& p : points) {
        const double rho = std::hypot(p.x - c.x, p.y - c.y);
        const double r = rho - c.radius;
        sumR += r;
        sumX += r * (p.x - c.x) / rho;
        sumY += r * (p.y - c.y) / rho;
    }
    EXPECT_NEAR(sumR, 0, 1e-10);
    EXPECT_NEAR(sumX, 0, 1e-10);
    EXPECT_NEAR(sumY, 0, 1e-10);
    // And it lies near the circle the points were made from: |Δ| ≤ errors of 0,004 over a
    // short arc, a few hundredths at most.
    EXPECT_NEAR(c.x, 5, 0.05);
    EXPECT_NEAR(c.y, 5, 0.05);
}

TEST(CircleCentre, Refusals)
{
    struct Case {
        const char* what;
        std::vector<PlanePoint> points;
        Contact contact;
        const QString& refusal;
    };
    const Case cases[] = {
        {"no point", {}, Contact::Inside, kTooFewCirclePointsMessage},
        {"one point", {{1, 1}}, Contact::Inside, kTooFewCirclePointsMessage},
        {"two points", {{1, 1}, {5, 5}}, Contact::Inside, kTooFewCirclePointsMessage},
        {"0,005 apart", {{0, 0}, {10, 10}, {20, 0}, {0.003, 0.004}}, Contact::Inside, kPointsTooCloseMessage},
        {"one touch twice", {{0, 0}, {10, 10}, {10, 10}}, Contact::Inside, kPointsTooCloseMessage},
        {"in a line", {{0, 0}, {5, 0}, {10, 0}}, Contact::Inside, kPointsInLineMessage},
        {"slanted line", {{1, 2}, {4, 6}, {10, 14}}, Contact::Inside, kPointsInLineMessage},
        // One scale step off a line: the circle through them would have R = 12500.
        {"one step off a line", {{0, 0}, {5, 0.001}, {10, 0}}, Contact::Inside, kPointsInLineMessage},
        {"no number", {{0, 0}, {NAN, 3}, {10, 0}}, Contact::Inside, kInvalidPointMessage},
        {"infinite", {{0, 0}, {5, INFINITY}, {10, 0}}, Contact::Inside, kInvalidPointMessage},
        // A boss whose touches trace R = 2 with a finder of 6: 4 − 6 < 0.
        {"boss smaller than the finder", {{2, 0}, {0, 2}, {-2, 0}}, Contact::Outside, kCircleDiameterMessage},
        // R = 3 and d = 6 outside: exactly 0.
        {"boss of no size", {{3, 0}, {0, 3}, {-3, 0}}, Contact::Outside, kCircleDiameterMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome<CircleCentre> o = circleCentre(c.points, 6, c.contact);
        EXPECT_FALSE(o.value);
        EXPECT_EQ(o.refusal, c.refusal);
    }
}

TEST(CircleCentre, InALineWhateverTheScale)
{
    // Three points over an arc of 2°: the sagitta is tan(0,5°)/2 = 0,44 % of the chord, the
    // spread across the line 1,155 times that, 0,5 %: a line. Over 10°: tan(2,5°)/2 = 2,2 %
    // of the chord, 2,5 % across: a circle. So at R = 10 and at R = 1000.
    for (double r : {10.0, 1000.0}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(circleCentre(onCircle(0, 0, r, {-1, 0, 1}), 0, Contact::Inside).refusal, kPointsInLineMessage);
        const Outcome<CircleCentre> arc = circleCentre(onCircle(0, 0, r, {-5, 0, 5}), 0, Contact::Inside);
        ASSERT_TRUE(arc.value);
        EXPECT_NEAR(arc.value->radius, r, 1e-9 * r);
    }
}

}  // namespace
}  // namespace sorvana
