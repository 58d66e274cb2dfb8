// The picture's decisions without a widget: the positioning aid's zoom, the hand's
// gestures, the hit of a tap, whether a reading moves a pixel, the texts it writes, and
// the targets of a guide's run. Expected values are worked out by hand here.

#include "boltcircle/HolePatterns.h"
#include "boltcircle/InputChecks.h"
#include "view/ViewModel.h"
#include "view/ViewPatterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvana {
namespace {

// Two holes 40 mm apart on the X axis, hole 2 current: the box is 40 x 0 mm (shown as 40
// x 10), in a view of 1024 x 768 at operator scale 1 the fit is (1024 - 112) / 40 = 22,8
// pixels per mm about (20, 0).
ViewPattern twoHoles(int current = 2)
{
    return {{{1, 0, 0, std::nullopt, current > 1, current == 1}, {2, 40, 0, std::nullopt, false, current == 2}}, {}};
}

struct Model : ::testing::Test {
    ViewModel model;
    Model()
    {
        model.setSize(QSize(1024, 768));
        model.setPattern(twoHoles());
    }
    void spindleAt(double x, double y, bool green = false) { model.setReading({x, y, 0, green}); }
};

TEST(Approach, TheZoomIsAPureFunctionOfTheDistance)
{
    // Far off and within the tolerance; halfway in the logarithm between 5 mm and 0,02 mm
    // (the root of their product) half of the way.
    struct Case {
        double distance;
        double share;
    };
    for (const Case& c : {Case{50, 0}, Case{5, 0}, Case{std::sqrt(5 * 0.02), 0.5}, Case{0.02, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(approachShare(c.distance, 0.02), c.share, 1e-12);
    }
    // Growing without a step as the spindle comes in.
    double before = 0;
    for (double d = 6; d > 0.01; d *= 0.97) {
        const double k = approachShare(d, 0.02);
        EXPECT_GE(k, before);
        EXPECT_LE(k - before, 0.05) << d;
        before = k;
    }
    // 0,8 of 768 pixels for 0,04 mm.
    EXPECT_DOUBLE_EQ(endScale(QSizeF(1024, 768), 0.02), 15360);
}

TEST_F(Model, FarFromTheTargetTheViewIsTheFitNearItTheToleranceCircleFillsIt)
{
    spindleAt(20, 30);  // 36 mm from hole 2
    EXPECT_TRUE(model.following());
    EXPECT_DOUBLE_EQ(model.view().scale, 22.8);
    EXPECT_EQ(model.view().centre, QPointF(20, 0));
    // Within the tolerance: the target in the middle, the circle's 0,04 mm over 614,4 pixels.
    spindleAt(40.01, 0);
    EXPECT_DOUBLE_EQ(model.view().scale, 15360);
    EXPECT_EQ(model.view().toPixel(QPointF(40, 0)), QPointF(512, 384));
    const ViewPicture picture = model.picture();
    ASSERT_TRUE(picture.tolerance);
    EXPECT_NEAR(picture.tolerance->radius, 307.2, 1e-9);
    // 0,01 mm is 154 pixels off the middle.
    ASSERT_TRUE(picture.spindle);
    EXPECT_EQ(*picture.spindle, QPoint(512 + 154, 384));
    // On the way in the target never leaves the view.
    for (double d = 6; d > 0.01; d *= 0.9) {
        spindleAt(40 - d, 0);
        const QPointF p = model.view().toPixel(QPointF(40, 0));
        EXPECT_TRUE(QRectF(0, 0, 1024, 768).contains(p)) << d;
    }
}

TEST_F(Model, ARepaintOnlyWhenAPixelOrATextChanges)
{
    model.setPattern(twoHoles(0));  // no current hole: no distances written
    spindleAt(100, 100);
    model.picture();
    EXPECT_FALSE(model.repaintNeeded());
    // 22,8 pixels a mm: 0,02 mm is under half a pixel, 0,03 mm rounds to the next pixel.
    struct Case {
        double dx;
        bool repaint;
    };
    for (const Case& c : {Case{0.0, false}, Case{0.02, false}, Case{-0.02, false}, Case{0.03, true}}) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(model.setReading({100 + c.dx, 100, 0, false}), c.repaint);
    }
    model.picture();
    EXPECT_TRUE(model.setReading({100.03, 100, 0, true}));  // the colour alone
    model.picture();
    // With a current hole the distances are written: a change of their text is a change.
    model.setPattern(twoHoles(2));
    spindleAt(100, 100);
    model.picture();
    EXPECT_FALSE(model.setReading({100.0004, 100, 0, false}));  // "60,000" still
    EXPECT_TRUE(model.setReading({100.0006, 100, 0, false}));   // "60,001"
    // A new size, setup or pattern always.
    model.picture();
    EXPECT_TRUE(model.setSize(QSize(1280, 1024)));
    model.picture();
    ViewSetup inches;
    inches.unit = LengthUnit::Inch;
    EXPECT_TRUE(model.setSetup(inches));
    model.picture();
    EXPECT_FALSE(model.setSetup(inches));
}

TEST_F(Model, TheBarsSayHowFarAndWhichWayTheScaleBarInTheUnitInForce)
{
    spindleAt(45, -2);  // hole 2 at (40, 0): 5 mm too far in X, 2 mm short in Y
    ViewPicture picture = model.picture();
    ASSERT_EQ(picture.bars.size(), 2u);
    EXPECT_EQ(picture.bars[0].label.text, QStringLiteral("X→ 5,000"));
    EXPECT_EQ(picture.bars[1].label.text, QStringLiteral("Y→ -2,000"));
    // X must go left of the middle, Y up from it.
    EXPECT_LT(picture.bars[0].fill.left(), 512);
    EXPECT_DOUBLE_EQ(picture.bars[0].fill.right(), 512);
    EXPECT_DOUBLE_EQ(picture.bars[1].fill.bottom(), 384);
    EXPECT_LT(picture.bars[1].fill.top(), 384);
    // A fifth of 1024 pixels at 22,8 a mm is 8,98 mm: 5 mm; in inches 0,354: 0,2 in.
    EXPECT_EQ(picture.scaleText.text, QStringLiteral("5 mm"));
    EXPECT_NEAR(picture.scaleBar.length(), 5 * 22.8, 1e-9);
    ViewSetup setup;
    setup.unit = LengthUnit::Inch;
    setup.xName = QStringLiteral("U");
    model.setSetup(setup);
    picture = model.picture();
    EXPECT_EQ(picture.scaleText.text, QStringLiteral("0,2 in"));
    EXPECT_NEAR(picture.scaleBar.length(), 0.2 * 25.4 * 22.8, 1e-9);
    EXPECT_EQ(picture.bars[0].label.text, QStringLiteral("U→ 0,1969"));  // 5 mm, 4 decimals in inches
}

TEST_F(Model, ATapHitsTheNearestHoleWithinAFingersRadius)
{
    spindleAt(20, 30);
    // Hole 1 at (56, 384), hole 2 at (968, 384); a finger is 20 pixels, 25 at scale 1,25.
    struct Case {
        QPointF at;
        std::optional<int> hole;
    };
    for (const Case& c : {Case{{56, 384}, 1}, Case{{70, 398}, 1}, Case{{56, 405}, std::nullopt}, Case{{960, 370}, 2},
                          Case{{512, 384}, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.at.x() << ", " << c.at.y());
        EXPECT_EQ(model.targetAt(c.at), c.hole);
    }
    model.setOperatorScale(1.25);  // the fit keeps 70 pixels: (1024 - 140) / 40 = 22,1 a mm
    EXPECT_EQ(model.targetAt(QPointF(70, 404)), 1);
    // A hole of 10 mm: a tap anywhere on it.
    ViewPattern wide = twoHoles();
    wide.holes[0].diameter = 10;
    model.setOperatorScale(1);
    model.setPattern(wide);  // box -5..45: (1024 - 112) / 50 = 18,24 a mm about (20, 0)
    EXPECT_EQ(model.targetAt(QPointF(512 - 20 * 18.24 + 4.5 * 18.24, 384)), 1);
}

TEST(Gestures, TapDragDoubleTapAndPinch)
{
    ViewGestures hand(10, 400);
    // A tap slips at most 10 pixels.
    hand.press(0, {100, 100}, 0);
    GestureAction a = hand.release(0, {108, 104}, 50);
    ASSERT_TRUE(a.tap);
    EXPECT_EQ(*a.tap, QPointF(108, 104));
    // A second within 400 ms and two slops: a double tap, no tap.
    hand.press(0, {110, 110}, 300);
    a = hand.release(0, {110, 110}, 350);
    EXPECT_TRUE(a.doubleTap);
    EXPECT_FALSE(a.tap);
    // Too late, or too far: two taps.
    for (const auto& [ms, at] : {std::pair<qint64, QPointF>{1400, {110, 110}}, {1700, {150, 110}}}) {
        hand.press(0, at, ms - 50);
        a = hand.release(0, at, ms);
        EXPECT_TRUE(a.tap) << ms;
        EXPECT_FALSE(a.doubleTap) << ms;
    }
    // A drag: nothing within the slop, then the whole way at once, then step by step; no tap.
    hand.press(0, {200, 200}, 5000);
    EXPECT_FALSE(hand.move(0, {205, 200}).moves());
    EXPECT_EQ(hand.move(0, {230, 190}).pan, QPointF(30, -10));
    EXPECT_EQ(hand.move(0, {240, 190}).pan, QPointF(10, 0));
    a = hand.release(0, {240, 190}, 5100);
    EXPECT_FALSE(a.tap);
    // Two fingers 100 pixels apart, one moved 100 farther: twice as large about the new
    // middle, which moved 50 pixels; then the other one 100 farther: 300 over 200.
    hand.press(1, {400, 300}, 6000);
    hand.press(2, {500, 300}, 6000);
    a = hand.move(2, {600, 300});
    EXPECT_DOUBLE_EQ(a.zoom, 2);
    EXPECT_EQ(a.pan, QPointF(50, 0));
    EXPECT_EQ(a.about, QPointF(500, 300));
    a = hand.move(1, {300, 300});
    EXPECT_DOUBLE_EQ(a.zoom, 300.0 / 200);
    EXPECT_EQ(a.about, QPointF(450, 300));
    EXPECT_FALSE(hand.release(1, {300, 300}, 6100).tap);
    EXPECT_FALSE(hand.release(2, {600, 300}, 6100).tap);
}

TEST_F(Model, TheOperatorsZoomHoldsUntilADoubleTapOrTheNextHole)
{
    spindleAt(20, 30);
    // A pinch about hole 2's pixel (968, 384), the fingers from 100 to 200 pixels apart:
    // hole 2 stays there, the picture twice as large.
    model.press(1, {918, 384}, 0);
    model.press(2, {1018, 384}, 0);
    model.move(1, {868, 384});
    model.move(2, {1068, 384});
    model.release(1, {868, 384}, 100);
    model.release(2, {1068, 384}, 100);
    EXPECT_FALSE(model.following());
    EXPECT_DOUBLE_EQ(model.view().scale, 2 * 22.8);
    EXPECT_NEAR(model.view().toPixel(QPointF(40, 0)).x(), 968, 1e-9);
    // The spindle coming near the target does not take the view back.
    spindleAt(40.01, 0);
    EXPECT_DOUBLE_EQ(model.view().scale, 2 * 22.8);
    // The wheel zooms out no farther than a quarter of the fit.
    for (int i = 0; i < 20; ++i)
        model.wheel({512, 384}, -120);
    EXPECT_DOUBLE_EQ(model.view().scale, 22.8 / 4);
    // The next hole gives the view back to the aid.
    model.setPattern(twoHoles(1));
    EXPECT_TRUE(model.following());
    // A drag takes it again, a double tap gives it back.
    model.press(0, {500, 500}, 1000);
    model.move(0, {600, 500});
    model.release(0, {600, 500}, 1100);
    EXPECT_FALSE(model.following());
    EXPECT_FALSE(model.press(0, {20, 20}, 2000).tapped);
    EXPECT_FALSE(model.release(0, {20, 20}, 2050).tapped);
    model.press(0, {20, 20}, 2200);
    model.release(0, {20, 20}, 2250);
    EXPECT_TRUE(model.following());
}

TEST_F(Model, WhatCannotBeAPositionIsNotDrawn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ViewPattern pattern = twoHoles();
    pattern.holes.push_back({3, nan, 0, std::nullopt, false, false});
    pattern.holes.push_back({4, 1e300, 0, inf, false, false});
    pattern.holes[0].diameter = -3;
    model.setPattern(pattern);
    ViewSetup setup;
    setup.tolerance = nan;
    setup.toolDiameter = inf;
    model.setSetup(setup);
    spindleAt(nan, 0);
    ViewPicture picture = model.picture();
    EXPECT_DOUBLE_EQ(model.view().scale, 22.8);  // the fit of holes 1 and 2 alone
    EXPECT_EQ(picture.holes.size(), 1u);         // hole 1 (2 is current)
    EXPECT_FALSE(picture.holes[0].circle);
    EXPECT_FALSE(picture.spindle);
    EXPECT_TRUE(picture.bars.empty());
    // The tolerance back at 0,02 mm: within it the circle fills the view.
    spindleAt(40, 0);
    EXPECT_DOUBLE_EQ(model.view().scale, 15360);
    EXPECT_FALSE(model.picture().toolRadius);
}

TEST(RunTargets, TheGuidesTargetsWithDoneAndCurrentWhereTheDigitsShowThem)
{
    // A circle of 4 holes on 40 mm about (100, 50): hole 1 on +Y, clockwise.
    CircleInputs circle;
    circle.holes = 4;
    circle.diameter = 40;
    const HoleRun run = circleRun(circle);
    ViewPattern p = patternOfRun(run, 3, false, QPointF(100, 50));
    ASSERT_EQ(p.holes.size(), 4u);
    EXPECT_TRUE(p.divisions.empty());
    const ViewTarget expected[] = {{1, 100, 70, std::nullopt, true, false},
                                   {2, 120, 50, std::nullopt, true, false},
                                   {3, 100, 30, std::nullopt, false, true},
                                   {4, 80, 50, std::nullopt, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(p.holes[i].number, expected[i].number);
        EXPECT_NEAR(p.holes[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(p.holes[i].y, expected[i].y, 1e-9);
        EXPECT_EQ(p.holes[i].done, expected[i].done);
        EXPECT_EQ(p.holes[i].current, expected[i].current);
    }
    // A row lies about the datum already; once ended every hole is done.
    p = patternOfRun(rowRun(10, 0, 0, 5, 3, PatternUnit{}), 3, true, QPointF(100, 50));
    ASSERT_EQ(p.holes.size(), 3u);
    EXPECT_EQ(p.holes[2].x, 20);
    for (const ViewTarget& t : p.holes) {
        EXPECT_TRUE(t.done);
        EXPECT_FALSE(t.current);
    }
    // A division of B is the dial.
    p = patternOfRun(divisionRun(6, 15, 3), 2, false);
    ASSERT_EQ(p.divisions.size(), 6u);
    EXPECT_TRUE(p.holes.empty());
    EXPECT_EQ(p.divisions[1], (DialMark{2, 75, false, true}));
}

}  // namespace
}  // namespace sorvana
