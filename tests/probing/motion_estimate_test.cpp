// The motion estimate as the readout cycle feeds it: one position every 10 ms, from a
// unit that gives a new value every cycle or from a serial box whose frames come slower,
// so that a value repeats for some cycles and then jumps. Positions are on a scale of
// 1 µm. Time is the cycles' own count, so nothing here waits.

#include "probing/MotionEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

constexpr qint64 kCycle = 10;

double onScale(double mm)
{
    return std::round(mm * 1000) / 1000;
}

// Where the machine is at t ms.
using Path = std::function<LinearPosition(qint64)>;

// A straight move from `start` at the given feeds (mm/min per axis).
Path straight(LinearPosition start, LinearPosition feed)
{
    return [=](qint64 t) {
        LinearPosition p;
        for (size_t i = 0; i < 3; ++i)
            p[i] = onScale(start[i] + feed[i] * static_cast<double>(t) / 60000.0);
        return p;
    };
}

// The move until `stop` ms, standing still from then on.
Path stoppingAt(Path path, qint64 stop)
{
    return [=](qint64 t) { return path(std::min(t, stop)); };
}

// What a cycle at t sees of a box that sends a frame every `frameMs`: the newest frame.
Path boxFrames(Path path, qint64 frameMs)
{
    return [=](qint64 t) { return path(t - t % frameMs); };
}

// The readout cycle: one position of `path` every 10 ms, `check` after each.
struct Cycles {
    MotionEstimate motion;
    qint64 now = 0;
    void run(qint64 until, const Path& path, const std::function<void()>& check = {})
    {
        for (; now <= until; now += kCycle) {
            motion.add(now, path(now));
            if (check)
                check();
        }
    }
};

TEST(Feed, ConstantFeedShowsOneValue)
{
    // The shown feed stays within three quarters of a step of the measured one; the feeds
    // here lie within a quarter of a step of a step, so that step is the one answer. The
    // first estimates, over few changes, may be a step off: the average of the measured
    // feed puts them right within about two seconds.
    struct Case {
        const char* what;
        LinearPosition feed;  // mm/min
        qint64 frameMs;       // 10: a new value every cycle
        double shown;
    };
    const Case cases[] = {
        {"X 500, every cycle", {500, 0, 0}, 10, 500},
        {"X 500, a frame every 40 ms", {500, 0, 0}, 40, 500},
        {"X 500, a frame every 33 ms", {500, 0, 0}, 33, 500},
        {"X 500, a frame every 17 ms", {500, 0, 0}, 17, 500},
        {"X 300 and Y 400: 500 along the path", {300, 400, 0}, 10, 500},
        {"X 300 and Y −400, frames of 23 ms", {300, -400, 0}, 23, 500},
        {"Z down 800", {0, 0, -800}, 10, 800},
        {"X 20, a micrometre every 3 ms", {20, 0, 0}, 10, 20},
        {"X 57,2: to the nearest 1", {57.2, 0, 0}, 27, 57},
        {"Y 1232: to the nearest 10", {0, 1232, 0}, 10, 1230},
        {"Y 1232, frames of 27 ms", {0, 1232, 0}, 27, 1230},
        {"X 3000, frames of 17 ms", {3000, 0, 0}, 17, 3000},
        {"X 4321, frames of 27 ms", {4321, 0, 0}, 27, 4320},
        {"Y 800, a frame every 100 ms: ten cycles alike", {0, 800, 0}, 100, 800},
        {"X 250, frames of 70 ms", {250, 0, 0}, 70, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cycles cycles;
        const Path path = boxFrames(straight({100, 50, -20}, c.feed), c.frameMs);
        cycles.run(3000, path);  // up to speed and settled
        std::set<double> shown;
        cycles.run(8000, path, [&] { shown.insert(cycles.motion.feed()); });
        EXPECT_EQ(shown, std::set<double>{c.shown});
    }
}

TEST(Feed, FollowsAChangeOutsideItsBandAndSettlesInside)
{
    // At 500 the band is ±10 (2 %). At 507 the measured feed stays inside it: 500 holds at
    // first and gives way to 505 (507 to the nearest 5) once the average has come 3,75 (three
    // quarters of a step) away from 500. 530 leaves the band of 505 (±10,1): the shown value
    // follows within the window of 500 ms and settles on 530.
    Cycles cycles;
    cycles.run(2000, straight({0, 0, 0}, {500, 0, 0}));
    ASSERT_EQ(cycles.motion.feed(), 500);
    const LinearPosition at = straight({0, 0, 0}, {500, 0, 0})(cycles.now);
    const qint64 from = cycles.now;
    const auto shifted = [&](LinearPosition feed) {
        return [=](qint64 t) { return straight(at, feed)(t - from); };
    };
    std::set<double> shown;
    cycles.run(from + 300, shifted({507, 0, 0}), [&] { shown.insert(cycles.motion.feed()); });
    EXPECT_EQ(shown, std::set<double>{500});  // within the band: no jump to 505 yet
    cycles.run(from + 2000, shifted({507, 0, 0}));
    EXPECT_EQ(cycles.motion.feed(), 505);     // settled on its step
    const qint64 faster = cycles.now;
    const LinearPosition there = shifted({507, 0, 0})(faster);
    const Path at530 = [&](qint64 t) { return straight(there, {530, 0, 0})(t - faster); };
    cycles.run(faster + 400, at530);
    EXPECT_GT(cycles.motion.feed(), 515);
    cycles.run(faster + 2000, at530);
    EXPECT_EQ(cycles.motion.feed(), 530);
}

TEST(Feed, StopShowsZeroWithinOneSecond)
{
    for (qint64 frameMs : {qint64{10}, qint64{33}}) {
        SCOPED_TRACE(frameMs);
        Cycles cycles;
        const qint64 stop = 3000;
        const Path path = boxFrames(stoppingAt(straight({0, 0, 0}, {400, 0, 300}), stop), frameMs);
        cycles.run(stop, path);
        EXPECT_EQ(cycles.motion.feed(), 500);
        EXPECT_EQ(cycles.motion.mainAxis(), AxisId::X);
        std::set<double> afterOneSecond;
        cycles.run(stop + 3000, path, [&] {
            if (cycles.now >= stop + 1000)
                afterOneSecond.insert(cycles.motion.feed());
        });
        EXPECT_EQ(afterOneSecond, std::set<double>{0});
        EXPECT_FALSE(cycles.motion.mainAxis());
        EXPECT_FALSE(cycles.motion.moving(AxisId::X));
    }
}

TEST(Feed, MovingAxesAndTheMainOne)
{
    Cycles cycles;
    cycles.run(1000, straight({0, 0, 0}, {100, -400, 0}));
    EXPECT_TRUE(cycles.motion.moving(AxisId::X));
    EXPECT_TRUE(cycles.motion.moving(AxisId::Y));
    EXPECT_FALSE(cycles.motion.moving(AxisId::Z));
    EXPECT_FALSE(cycles.motion.moving(AxisId::B));
    EXPECT_EQ(cycles.motion.mainAxis(), AxisId::Y);
}

TEST(Feed, AFlickeringLastDigitIsNoMotion)
{
    // Standing still, the scale toggles between two neighbouring micrometres.
    Cycles cycles;
    std::set<double> shown;
    cycles.run(5000, [](qint64 t) { return LinearPosition{10 + 0.001 * double(t / 30 % 2), 5, 0}; },
               [&] { shown.insert(cycles.motion.feed()); });
    EXPECT_EQ(shown, std::set<double>{0});
    EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::Unknown);
}

TEST(Feed, Texts)
{
    EXPECT_EQ(feedText(500, LengthUnit::Millimetre), QStringLiteral("500 mm/min"));
    EXPECT_EQ(feedText(0, LengthUnit::Millimetre), QStringLiteral("0 mm/min"));
    EXPECT_EQ(feedText(500, LengthUnit::Inch), QStringLiteral("19,7 in/min"));   // 500 / 25,4 = 19,685
    EXPECT_EQ(feedText(1230, LengthUnit::Inch), QStringLiteral("48,4 in/min"));  // 48,425
    struct Case {
        double feed, step, band;
    };
    const Case cases[] = {{20, 1, 1}, {99, 1, 1.98}, {100, 5, 5}, {500, 5, 10}, {999, 5, 19.98}, {1000, 10, 20}, {3000, 10, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        EXPECT_EQ(feedStep(c.feed), c.step);
        EXPECT_NEAR(feedBand(c.feed), c.band, 1e-12);
    }
}

TEST(Approach, SideOfTheLastMotionThenItsHold)
{
    struct Case {
        const char* what;
        LinearPosition feed;
        ApproachSide x, y, z;
    };
    using S = ApproachSide;
    const Case cases[] = {
        {"X down", {-200, 0, 0}, S::FromPlus, S::Unknown, S::Unknown},
        {"X up", {200, 0, 0}, S::FromMinus, S::Unknown, S::Unknown},
        {"Y up, Z down", {0, 150, -50}, S::Unknown, S::FromMinus, S::FromPlus},
        {"X creeping up at 1 mm/min", {1, 0, 0}, S::FromMinus, S::Unknown, S::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (qint64 frameMs : {qint64{10}, qint64{40}}) {
            Cycles cycles;
            const qint64 stop = 2000;
            const Path path = boxFrames(stoppingAt(straight({10, 20, 30}, c.feed), stop), frameMs);
            cycles.run(stop + 4000, path);  // stopped at the edge, "Erfassen" 4 s later
            EXPECT_EQ(cycles.motion.approachSide(AxisId::X), c.x);
            EXPECT_EQ(cycles.motion.approachSide(AxisId::Y), c.y);
            EXPECT_EQ(cycles.motion.approachSide(AxisId::Z), c.z);
            cycles.run(stop + 6000, path);  // more than 5 s after the motion: nobody knows
            EXPECT_EQ(cycles.motion.approachSide(AxisId::X), S::Unknown);
            EXPECT_EQ(cycles.motion.approachSide(AxisId::Y), S::Unknown);
            EXPECT_EQ(cycles.motion.approachSide(AxisId::Z), S::Unknown);
        }
    }
}

TEST(Approach, TheLastRealMotionCounts)
{
    Cycles cycles;
    // Up by 2 mm, back by 0,02 (a real motion), then a last wobble of 0,003 up (none).
    cycles.run(1000, [](qint64 t) { return LinearPosition{onScale(2.0 * double(t) / 1000), 0, 0}; });
    EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromMinus);
    cycles.run(1500, [](qint64) { return LinearPosition{1.98, 0, 0}; });
    EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromPlus);
    cycles.run(2000, [](qint64) { return LinearPosition{1.983, 0, 0}; });
    EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromPlus);
    EXPECT_EQ(cycles.motion.approachSide(AxisId::B), ApproachSide::Unknown);
}

TEST(Approach, NoMotionIsUnknown)
{
    Cycles cycles;
    cycles.run(3000, [](qint64) { return LinearPosition{12.345, -6.5, 0}; });
    for (AxisId axis : kAllAxes)
        EXPECT_EQ(cycles.motion.approachSide(axis), ApproachSide::Unknown);
    EXPECT_EQ(cycles.motion.feed(), 0);
    EXPECT_FALSE(cycles.motion.mainAxis());
}

TEST(Approach, ClockGoingBackOrNoNumberStartsNothingFalse)
{
    Cycles cycles;
    cycles.run(1000, straight({0, 0, 0}, {300, 0, 0}));
    ASSERT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromMinus);
    // A position that is no number counts as the last one: nothing moves.
    cycles.motion.add(1010, {NAN, 0, 0});
    EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromMinus);
    // A clock that runs back starts over.
    cycles.motion.add(500, {5, 0, 0});
    EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::Unknown);
    EXPECT_EQ(cycles.motion.feed(), 0);
}

// The side needs a few counts of motion on the axis's own scale: a coarse scale's last
// digit flickering by one count either way at the touch is no motion, four counts back
// are. X comes up in + to 47 (whole counts), then flickers, then backs off four counts.
TEST(Approach, TheThresholdFollowsTheCountOfTheScale)
{
    struct Case {
        double countLength;  // mm; 0: not known
        double threshold;    // mm
    };
    for (const Case& c : {Case{0, 0.005}, Case{0.001, 0.005}, Case{0.01, 0.03}, Case{0.0127, 0.0381}}) {
        SCOPED_TRACE(c.countLength);
        Cycles cycles;
        cycles.motion.setCountLengths({c.countLength, c.countLength, c.countLength});
        EXPECT_DOUBLE_EQ(cycles.motion.motionThreshold(AxisId::X), c.threshold);
        const double count = c.countLength > 0 ? c.countLength : 0.001;
        const double top = std::round(47 / count) * count;
        cycles.run(1000, [&](qint64 t) { return LinearPosition{std::min(top, 45 + 0.004 * double(t)), 0, 0}; });
        ASSERT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromMinus);
        cycles.run(2000, [&](qint64 t) { return LinearPosition{top + (t / 30 % 3 - 1) * count, 0, 0}; });
        EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromMinus) << "one count either way";
        cycles.motion.reset();
        EXPECT_DOUBLE_EQ(cycles.motion.motionThreshold(AxisId::X), c.threshold) << "a reset keeps the counts' lengths";
        cycles.run(3000, [&](qint64) { return LinearPosition{top, 0, 0}; });
        cycles.run(3500, [&](qint64) { return LinearPosition{top - 4 * std::max(count, 0.002), 0, 0}; });
        EXPECT_EQ(cycles.motion.approachSide(AxisId::X), ApproachSide::FromPlus) << "four counts back";
    }
}

}  // namespace
}  // namespace sorvana
