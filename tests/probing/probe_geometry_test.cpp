// The arithmetic of one and two touches: the edge finder's diameter as typed, an edge from
// either side, the centre line of a slot and of a part, and the skew of a part. Expected
// values are worked out by hand in the comments.

#include "probing/EdgeFinder.h"
#include "probing/ProbeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

constexpr double kExact = 1e-9;

TEST(FinderDiameter, TypedTextInTheShownUnitCheckedInMillimetres)
{
    struct Case {
        const char* text;
        LengthUnit unit;
        double mm;             // the diameter taken, when taken
        const QString* refusal;  // else the message
    };
    const Case cases[] = {
        {"6", LengthUnit::Millimetre, 6, nullptr},
        {"9,5", LengthUnit::Millimetre, 9.5, nullptr},
        {" 4 ", LengthUnit::Millimetre, 4, nullptr},
        {"4+2", LengthUnit::Millimetre, 6, nullptr},       // arithmetic
        {"(12+8)/2", LengthUnit::Millimetre, 10, nullptr},
        {"50", LengthUnit::Millimetre, 50, nullptr},       // the largest allowed
        {"0,001", LengthUnit::Millimetre, 0.001, nullptr}, // anything above 0
        {"50,001", LengthUnit::Millimetre, 0, &kFinderDiameterMessage},
        {"0", LengthUnit::Millimetre, 0, &kFinderDiameterMessage},
        {"-6", LengthUnit::Millimetre, 0, &kFinderDiameterMessage},
        {"2-2", LengthUnit::Millimetre, 0, &kFinderDiameterMessage},
        {"", LengthUnit::Millimetre, 0, &kNoNumberMessage},
        {"sechs", LengthUnit::Millimetre, 0, &kNoNumberMessage},
        {"6 mm", LengthUnit::Millimetre, 0, &kNoNumberMessage},
        {"6/0", LengthUnit::Millimetre, 0, &kNoNumberMessage},
        {"0,25", LengthUnit::Inch, 6.35, nullptr},         // 0,25 x 25,4
        {"1,9685", LengthUnit::Inch, 49.9999, nullptr},    // 1,9685 x 25,4 = 49,9999: just inside
        {"2", LengthUnit::Inch, 0, &kFinderDiameterMessage},  // 50,8 mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome<double> o = checkFinderDiameter(QString::fromUtf8(c.text), c.unit);
        if (c.refusal) {
            EXPECT_FALSE(o.value);
            EXPECT_EQ(o.refusal, *c.refusal);
        } else {
            ASSERT_TRUE(o.value);
            EXPECT_NEAR(*o.value, c.mm, kExact);
            EXPECT_TRUE(o.refusal.isEmpty());
        }
    }
}

TEST(Edge, RadiusAddedInTheDirectionOfTravel)
{
    struct Case {
        double captured;
        double diameter;
        ApproachSide side;
        double edge;
    };
    const Case cases[] = {
        {12, 6, ApproachSide::FromMinus, 15},        // moved in +: the edge is 3 further on
        {12, 6, ApproachSide::FromPlus, 9},          // moved in −: 3 further down
        {-20.5, 4, ApproachSide::FromPlus, -22.5},
        {-20.5, 4, ApproachSide::FromMinus, -18.5},
        {0, 10, ApproachSide::FromMinus, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.captured << " d " << c.diameter);
        const auto edge = edgePosition(c.captured, c.diameter, c.side);
        ASSERT_TRUE(edge);
        EXPECT_NEAR(*edge, c.edge, kExact);
    }
    EXPECT_FALSE(edgePosition(12, 6, ApproachSide::Unknown));
}

TEST(Edge, SideTextsAndTurning)
{
    EXPECT_EQ(approachText(ApproachSide::FromMinus, "X"), QString::fromUtf8("angefahren von \u2212X"));
    EXPECT_EQ(approachText(ApproachSide::FromPlus, "X"), QStringLiteral("angefahren von +X"));
    EXPECT_EQ(approachText(ApproachSide::FromMinus, "U"), QString::fromUtf8("angefahren von \u2212U"));  // renamed
    EXPECT_EQ(approachText(ApproachSide::Unknown, "Y"), QStringLiteral("Anfahrrichtung unbekannt"));
    EXPECT_EQ(sideText(ApproachSide::FromMinus, "V"), QString::fromUtf8("von \u2212V"));  // the side buttons
    EXPECT_EQ(sideText(ApproachSide::FromPlus, "V"), QStringLiteral("von +V"));
    EXPECT_TRUE(sideText(ApproachSide::Unknown, "V").isEmpty());
    EXPECT_EQ(oppositeSide(ApproachSide::FromMinus), ApproachSide::FromPlus);
    EXPECT_EQ(oppositeSide(ApproachSide::FromPlus), ApproachSide::FromMinus);
    EXPECT_EQ(oppositeSide(ApproachSide::Unknown), ApproachSide::Unknown);
}

TEST(CentreLine, SlotAndPartBetweenTwoTouches)
{
    struct Case {
        double first;
        double second;
        double diameter;
        Contact contact;
        double centre;
        double width;
    };
    const Case cases[] = {
        // A slot from 0 to 20, finder 6 inside: its centre stops at 3 and at 17.
        {3, 17, 6, Contact::Inside, 10, 20},
        {17, 3, 6, Contact::Inside, 10, 20},
        // A part from 0 to 20, finder 6 outside: its centre stops at −3 and at 23.
        {-3, 23, 6, Contact::Outside, 10, 20},
        {23, -3, 6, Contact::Outside, 10, 20},
        // A slot as wide as the finder: both touches at one place.
        {-40, -40, 8, Contact::Inside, -40, 8},
        {-52.5, -27.5, 4, Contact::Outside, -40, 21},  // 25 − 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        const Outcome<CentreLine> o = centreLine(c.first, c.second, c.diameter, c.contact);
        ASSERT_TRUE(o.value);
        EXPECT_NEAR(o.value->centre, c.centre, kExact);
        EXPECT_NEAR(o.value->width, c.width, kExact);
    }
}

TEST(CentreLine, NoWidthIsRefused)
{
    // Outside, the touches lie a diameter apart or less: a part of width 0 or less.
    for (double second : {6.0, 4.0, 0.0}) {
        const Outcome<CentreLine> o = centreLine(0, second, 6, Contact::Outside);
        EXPECT_FALSE(o.value);
        EXPECT_EQ(o.refusal, kWidthMessage);
    }
    // Inside with a diameter that is no number.
    EXPECT_EQ(centreLine(0, 10, NAN, Contact::Inside).refusal, kInvalidPointMessage);
}

TEST(CentreLine, ContactFromTheSides)
{
    using S = ApproachSide;
    struct Case {
        double first;
        S firstSide;
        double second;
        S secondSide;
        std::optional<Contact> contact;
    };
    const Case cases[] = {
        {3, S::FromPlus, 17, S::FromMinus, Contact::Inside},    // the lower wall from above: a slot
        {17, S::FromMinus, 3, S::FromPlus, Contact::Inside},    // either touch first
        {-3, S::FromMinus, 23, S::FromPlus, Contact::Outside},  // the lower face from below: a part
        {23, S::FromPlus, -3, S::FromMinus, Contact::Outside},
        {3, S::FromPlus, 17, S::FromPlus, std::nullopt},        // both from one side
        {3, S::Unknown, 17, S::FromMinus, std::nullopt},
        {3, S::FromPlus, 17, S::Unknown, std::nullopt},
        {5, S::FromPlus, 5, S::FromMinus, std::nullopt},        // one place: which is lower?
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        EXPECT_EQ(contactFromSides(c.first, c.firstSide, c.second, c.secondSide), c.contact);
    }
}

TEST(Skew, AngleOfThePartWhicheverPointCameFirst)
{
    const double r3 = std::sqrt(3.0);
    struct Case {
        PlanePoint first;
        PlanePoint second;
        SkewEdge edge;
        double degrees;
    };
    const Case cases[] = {
        {{0, 0}, {100, 100}, SkewEdge::AlongX, 45},
        {{100, 100}, {0, 0}, SkewEdge::AlongX, 45},          // the other way along the edge
        {{10, 5}, {110, 5}, SkewEdge::AlongX, 0},
        {{110, 5}, {10, 5}, SkewEdge::AlongX, 0},
        {{0, 0}, {50 * r3, 50}, SkewEdge::AlongX, 30},       // tan 30° = 1/√3
        {{50 * r3, -50}, {0, 0}, SkewEdge::AlongX, -30},
        {{0, 0}, {-100, 100}, SkewEdge::AlongX, -45},
        {{0, 0}, {0, 10}, SkewEdge::AlongX, 90},              // the ends of the range: −90 becomes 90
        {{0, 10}, {0, 0}, SkewEdge::AlongX, 90},
        // Along Y: turned 30° counter-clockwise the edge runs to (−sin 30°, cos 30°).
        {{0, 0}, {-50, 50 * r3}, SkewEdge::AlongY, 30},
        {{-50, 50 * r3}, {0, 0}, SkewEdge::AlongY, 30},
        {{0, 0}, {50, 50 * r3}, SkewEdge::AlongY, -30},
        {{7, 0}, {7, 80}, SkewEdge::AlongY, 0},
        {{7, 80}, {7, 0}, SkewEdge::AlongY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.x << "," << c.first.y << " " << c.second.x << "," << c.second.y);
        const Outcome<double> o = skewAngle(c.first, c.second, c.edge);
        ASSERT_TRUE(o.value);
        EXPECT_NEAR(*o.value, c.degrees, kExact);
    }
}

TEST(Skew, PointsTooCloseOrNoNumber)
{
    EXPECT_EQ(skewAngle({0, 0}, {0.005, 0.005}, SkewEdge::AlongX).refusal, kPointsTooCloseMessage);  // 0,007 apart
    EXPECT_EQ(skewAngle({3, 4}, {3, 4}, SkewEdge::AlongY).refusal, kPointsTooCloseMessage);
    EXPECT_TRUE(skewAngle({0, 0}, {0.02, 0}, SkewEdge::AlongX).value);
    EXPECT_EQ(skewAngle({0, NAN}, {10, 0}, SkewEdge::AlongX).refusal, kInvalidPointMessage);
    EXPECT_EQ(skewAngle({0, 0}, {INFINITY, 0}, SkewEdge::AlongX).refusal, kInvalidPointMessage);
}

}  // namespace
}  // namespace sorvana
