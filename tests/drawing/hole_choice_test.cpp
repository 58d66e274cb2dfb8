// The choices made of a drawing's holes, table by table: groups by diameter with holes drawn
// twice counted once, the groups' labels, the datum, the three orders, and positions relative
// to the datum in millimetres and inches.

#include "drawing/HoleChoice.h"

#include <gtest/gtest.h>

#include <random>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

Drawing drawingOf(std::vector<DrawingHole> holes, int layers = 1)
{
    Drawing d;
    d.holes = std::move(holes);
    for (int i = 0; i < layers; ++i)
        d.layers.append(QStringLiteral("Lage %1").arg(i));
    return d;
}

std::vector<std::vector<int>> members(const std::vector<HoleGroup>& groups)
{
    std::vector<std::vector<int>> out;
    for (const HoleGroup& g : groups)
        out.push_back(g.holes);
    return out;
}

TEST(HoleGroups, ByDiameterSmallestFirstWithHolesDrawnTwiceCountedOnce)
{
    const Drawing d = drawingOf({
        {10, 10, 8.5, 0, 0},        // 0
        {20, 10, 6, 0, 0},          // 1
        {10.0007, 10, 8.5, 0, 0},   // 2: 0,0007 mm from 0: the same hole
        {10.0011, 10, 8.5, 0, 0},   // 3: 0,0011 mm from 0: another
        {30, 10, 8.5009, 0, 0},     // 4: within 0,001 mm of 8,5: the same diameter
        {40, 10, 8.5011, 0, 0},     // 5: beyond it
        {5, 5, 0, 0, 0},            // 6: a point
        {10, 10, 6, 0, 0},          // 7: where 0 is, but of another diameter: a hole of its own
        {5, 5.0002, 0, 0, 0},       // 8: the point again
    });
    const std::vector<HoleGroup> groups = groupHoles(d, 1);
    ASSERT_EQ(members(groups), (std::vector<std::vector<int>>{{6}, {1, 7}, {0, 3, 4}, {5}}));
    EXPECT_EQ(groups[0].diameter, 0);
    EXPECT_EQ(groups[1].diameter, 6);
    EXPECT_EQ(groups[2].diameter, 8.5);
    EXPECT_EQ(groups[3].diameter, 8.5011);
}

TEST(HoleGroups, TheToleranceIsInMillimetresWhateverTheDrawingsUnit)
{
    // In inches 0,00003 in is 0,000762 mm: the same hole; 0,00005 in (0,00127 mm) is not.
    const Drawing d = drawingOf({{1, 1, 0.25, 0, 0}, {1.00003, 1, 0.25, 0, 0}, {1.00005, 1, 0.25, 0, 0}});
    EXPECT_EQ(members(groupHoles(d, 25.4)), (std::vector<std::vector<int>>{{0, 2}}));
    EXPECT_EQ(groupHoles(d, 25.4)[0].diameter, 6.35);
    // Read as millimetres, all three are the same hole.
    EXPECT_EQ(members(groupHoles(d, 1)), (std::vector<std::vector<int>>{{0}}));
}

TEST(HoleGroups, OnlyTheShownLayersCount)
{
    const Drawing d = drawingOf({{0, 0, 5, 0, 0}, {1, 0, 5, 1, 0}, {2, 0, 5, 2, 0}, {3, 0, 7, 1, 0}}, 3);
    struct Case {
        std::vector<bool> shown;
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {{}, {{0, 1, 2}, {3}}},
        {{true, true, true}, {{0, 1, 2}, {3}}},
        {{true, false, true}, {{0, 2}}},
        {{false, true}, {{1, 2}, {3}}},  // layer 2 lies beyond the list: shown
        {{false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shown));
        EXPECT_EQ(members(groupHoles(d, 1, c.shown)), c.groups);
    }
}

TEST(HoleGroups, LabelsInTheProgramsNumberFormat)
{
    struct Case {
        double diameter;  // mm
        int holes;
        LengthUnit unit;
        const char* label;
    };
    const Case cases[] = {
        {8.5, 6, LengthUnit::Millimetre, "Ø 8,5 – 6 Bohrungen"},
        {8.5, 1, LengthUnit::Millimetre, "Ø 8,5 – 1 Bohrung"},
        {10.00049, 2, LengthUnit::Millimetre, "Ø 10 – 2 Bohrungen"},
        {6.8000000000001, 3, LengthUnit::Millimetre, "Ø 6,8 – 3 Bohrungen"},
        {0.0625, 12, LengthUnit::Millimetre, "Ø 0,063 – 12 Bohrungen"},
        {8.5, 2, LengthUnit::Inch, "Ø 0,3346 – 2 Bohrungen"},
        {6.35, 4, LengthUnit::Inch, "Ø 0,25 – 4 Bohrungen"},
        {1234.5, 2, LengthUnit::Millimetre, "Ø 1234,5 – 2 Bohrungen"},
        {0, 4, LengthUnit::Millimetre, "Punkte – 4 Bohrungen"},
        {0, 1, LengthUnit::Inch, "Punkte – 1 Bohrung"},
    };
    for (const Case& c : cases) {
        HoleGroup g;
        g.diameter = c.diameter;
        g.holes.assign(c.holes, 0);
        EXPECT_EQ(groupLabel(g, c.unit), QString::fromUtf8(c.label));
    }
}

TEST(HoleDatum, OriginPointOrACornerOfTheChosenHoles)
{
    const std::vector<DrawingPoint> chosen{{10, 5}, {-3, 20}, {7, -8}};
    struct Case {
        Datum datum;
        DrawingPoint at;
    };
    const Case cases[] = {
        {{DatumKind::Origin, {4, 4}, BoxCorner::UpperRight}, {0, 0}},
        {{DatumKind::Point, {-3, 20}, BoxCorner::LowerLeft}, {-3, 20}},
        {{DatumKind::Corner, {}, BoxCorner::LowerLeft}, {-3, -8}},
        {{DatumKind::Corner, {}, BoxCorner::LowerRight}, {10, -8}},
        {{DatumKind::Corner, {}, BoxCorner::UpperLeft}, {-3, 20}},
        {{DatumKind::Corner, {}, BoxCorner::UpperRight}, {10, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(datumPoint(c.datum, chosen), c.at);
    EXPECT_EQ(datumPoint({DatumKind::Corner, {}, BoxCorner::UpperRight}, {}), (DrawingPoint{0, 0}));
}

TEST(HoleOrders, AsDrawnNearestNextAndRowsBackAndForth)
{
    // A field of 3 × 3 drawn out of order, the rows a little uneven (within the tolerance).
    //   row y≈20:  (0,20.3) #4   (10,20) #0   (20,19.8) #7
    //   row y≈10:  (0,10)   #2   (10,10.4) #8 (20,10) #5
    //   row y≈0:   (0,0)    #6   (10,-0.2) #1 (20,0)  #3
    const std::vector<DrawingPoint> field{{10, 20}, {10, -0.2}, {0, 10}, {20, 0}, {0, 20.3}, {20, 10}, {0, 0}, {20, 19.8}, {10, 10.4}};
    struct Case {
        HoleOrder order;
        DrawingPoint datum;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {HoleOrder::AsDrawn, {0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {HoleOrder::Rows, {-5, -5}, {6, 1, 3, 5, 8, 2, 4, 0, 7}},
        {HoleOrder::Rows, {25, -5}, {3, 1, 6, 2, 8, 5, 7, 0, 4}},
        {HoleOrder::Rows, {-5, 30}, {4, 0, 7, 5, 8, 2, 6, 1, 3}},
        {HoleOrder::Rows, {30, 30}, {7, 0, 4, 2, 8, 5, 3, 1, 6}},
        // Nearest next from below the left corner: (0,0); then (0,10) at 10 before (10,-0.2)
        // at 10,002; (10,10.4) at 10,008 before (0,20.3) at 10,3; (10,20) at 9,6; (20,19.8) at
        // 10,002 before (0,20.3) at 10,0045; down the right column; (10,-0.2); (0,20.3) last.
        {HoleOrder::NearestNext, {-1, -1}, {6, 2, 8, 0, 7, 5, 3, 1, 4}},
        // From above the right corner: (20,19.8); (20,10) at 9,8; (20,0) at 10 before (10,10.4);
        // (10,-0.2); (0,0); (0,10); (10,10.4) at 10,008 before (0,20.3); (10,20); (0,20.3).
        {HoleOrder::NearestNext, {21, 21}, {7, 5, 3, 1, 6, 2, 8, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        EXPECT_EQ(orderHoles(field, c.order, c.datum), c.expected);
    }
    EXPECT_TRUE(orderHoles({}, HoleOrder::NearestNext, {}).empty());
    // Rows closer than the tolerance are one row; a smaller tolerance parts them.
    EXPECT_EQ(orderHoles({{0, 0}, {10, 0.4}, {5, 0.2}}, HoleOrder::Rows, {0, 0}), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(orderHoles({{0, 0}, {10, 0.4}, {5, 0.2}}, HoleOrder::Rows, {0, 0}, 0.1), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(orderHoles({{0, 0}, {10, 0.4}, {5, 0.25}}, HoleOrder::Rows, {0, 0}, 0.2), (std::vector<int>{0, 1, 2}));
}

TEST(HoleOrders, OfTwoHolesAsNearTheOneDrawnFirst)
{
    // From the middle, 5 to either side: the first drawn; then on along the row.
    const std::vector<DrawingPoint> row{{15, 0}, {5, 0}, {0, 0}, {20, 0}};
    EXPECT_EQ(orderHoles(row, HoleOrder::NearestNext, {10, 0}), (std::vector<int>{0, 3, 1, 2}));
    const std::vector<DrawingPoint> swapped{{5, 0}, {15, 0}, {0, 0}, {20, 0}};
    EXPECT_EQ(orderHoles(swapped, HoleOrder::NearestNext, {10, 0}), (std::vector<int>{0, 2, 1, 3}));
    // The same hole twice (another group's, or a drawing that was not cleaned).
    EXPECT_EQ(orderHoles({{1, 1}, {1, 1}, {0, 0}}, HoleOrder::NearestNext, {0, 0}), (std::vector<int>{2, 0, 1}));
}

// The greedy walk as plainly as it can be written: every step looks at every hole.
std::vector<int> nearestNextByEveryHole(const std::vector<DrawingPoint>& points, DrawingPoint from)
{
    std::vector<int> order;
    std::vector<bool> done(points.size(), false);
    for (size_t step = 0; step < points.size(); ++step) {
        int best = -1;
        double bestDistance = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            if (done[i])
                continue;
            const double d = std::hypot(points[i].x - from.x, points[i].y - from.y);
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        done[best] = true;
        order.push_back(best);
        from = points[best];
    }
    return order;
}

TEST(HoleOrders, NearestNextIsTheGreedyWalkOnAnyLayout)
{
    std::mt19937 random(20260412);
    std::uniform_real_distribution<double> spread(-200, 200);
    std::uniform_int_distribution<int> grid(0, 30);
    for (int round = 0; round < 60; ++round) {
        std::vector<DrawingPoint> points;
        const int n = 1 + round * 7;
        for (int i = 0; i < n; ++i) {
            switch (round % 4) {
            case 0:  // scattered
                points.push_back({spread(random), spread(random)});
                break;
            case 1:  // on a grid, many ties
                points.push_back({grid(random) * 5.0, grid(random) * 5.0});
                break;
            case 2:  // on one line
                points.push_back({spread(random), 3});
                break;
            default:  // two far clusters
                points.push_back({(i % 2 ? 1e4 : 0) + spread(random) / 100, spread(random) / 100});
                break;
            }
        }
        const DrawingPoint from{spread(random) * 3, spread(random) * 3};
        SCOPED_TRACE(round);
        ASSERT_EQ(orderHoles(points, HoleOrder::NearestNext, from), nearestNextByEveryHole(points, from));
    }
}

TEST(HolePositions, RelativeToTheDatumInThePlansUnit)
{
    const std::vector<DrawingPoint> points{{35.4, 10}, {10, -15.4}, {-15.4, 35.4}};
    const DrawingPoint datum{10, 10};
    EXPECT_EQ(relativePositions(points, datum, LengthUnit::Millimetre),
              (std::vector<DrawingPoint>{{25.4, 0}, {0, -25.4}, {-25.4, 25.4}}));
    EXPECT_EQ(relativePositions(points, datum, LengthUnit::Inch), (std::vector<DrawingPoint>{{1, 0}, {0, -1}, {-1, 1}}));
}

}  // namespace
}  // namespace sorvana
