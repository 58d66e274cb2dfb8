#pragma once
// The motion of X, Y and Z as the readout cycles see it: the direction each axis last
// really moved in (the side the edge finder came from) and the feed, the path speed of
// the three axes.
//
// It takes one position per cycle with the cycle's steady time stamp. Feed it positions
// that a datum change does not move (the scales' positions, AxisReadout::scalePosition):
// a preset or zero would otherwise look like a jump of the machine. A serial box sends its
// frames slower than the cycle runs, so the same position may come several cycles in a row
// and then jump: the feed is measured only over the cycles in which the position changed,
// at the time it changed.

#include "core/LengthUnit.h"
#include "core/ReadoutCore.h"
#include "probing/ProbeTypes.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <array>
#include <deque>
#include <optional>

namespace sorvana {

using LinearPosition = std::array<double, 3>;  // X, Y, Z in mm

class MotionEstimate {
public:
    // An axis has moved when it went further than this many counts of its scale from where
    // it last moved: a last digit that flickers by a count either way stays below ...
    static constexpr double kMotionCounts = 3;
    // ... and never less than this (mm), nor this alone while the count is not known.
    static constexpr double kMotionThreshold = 0.005;
    // The direction of the last motion holds this long (ms) after it.
    static constexpr qint64 kDirectionHold = 5000;
    // The feed is the slope of the positions over this window (ms) of changes ...
    static constexpr qint64 kFeedWindow = 500;
    // ... once the changes in it span this long (ms) ...
    static constexpr qint64 kMinFeedSpan = 200;
    // ... and 0 once the position has not changed for this long (ms).
    static constexpr qint64 kStopAfter = 400;
    // Inside its band the shown feed follows the measured one averaged since the shown one
    // last jumped, over this long (ms) at most (then an exponential average).
    static constexpr qint64 kAveraging = 1000;

    // One readout cycle: its steady time in ms and the positions. A time before the last
    // one starts over; a position that is no number counts as the last one again.
    void add(qint64 milliseconds, const LinearPosition& position);
    // Forget every motion (a new device, a new start, counts that jumped); the counts'
    // lengths stay.
    void reset();
    // The length of one count of X, Y and Z (mm; 0: not known), for kMotionCounts.
    void setCountLengths(const LinearPosition& millimetres) { countLengths_ = millimetres; }
    // How far (mm) the axis must go to have moved.
    double motionThreshold(AxisId axis) const;

    // The side the axis last came from: from the minus side after a motion in +; unknown
    // when it has not moved, or not within kDirectionHold. B is always unknown.
    ApproachSide approachSide(AxisId axis) const;
    // The feed to show, mm/min, quantised (feedStep). It follows the measured feed at once
    // when that leaves a band about it (feedBand); inside the band it moves only when the
    // averaged feed lies three quarters of a step or more away, so that a constant feed
    // shows one value, the nearest step. 0 at once when the machine stops.
    double feed() const { return shownFeed_; }
    // The feed as measured this cycle, unquantised, mm/min (0 while stopped).
    double measuredFeed() const { return measuredFeed_; }
    // The axes moving now, and the one moving fastest; none while stopped.
    bool moving(AxisId axis) const;
    std::optional<AxisId> mainAxis() const;

private:
    struct Change {
        qint64 time = 0;
        LinearPosition position{};
    };
    void measureFeed();
    void showFeed();
    double threshold(size_t i) const;

    LinearPosition countLengths_{};
    bool started_ = false;
    qint64 now_ = 0;
    LinearPosition last_{};
    LinearPosition anchor_{};
    std::array<int, 3> lastSign_{};
    std::array<qint64, 3> lastMotion_{};
    std::deque<Change> changes_;
    LinearPosition velocity_{};  // mm/min per axis
    std::array<bool, 3> moving_{};
    double measuredFeed_ = 0;
    double shownFeed_ = 0;
    double averageFeed_ = 0;  // the measured feed averaged since the shown one last jumped
    qint64 averagedAt_ = 0;
    qint64 jumpedAt_ = 0;
};

// The step the shown feed moves in: 1 mm/min below 100, 5 below 1000, 10 above.
double feedStep(double mmPerMinute);
// How far (mm/min) the measured feed may stray from the shown one before the shown one
// follows: one step, or 2 % when that is more.
double feedBand(double shownMmPerMinute);
// "500 mm/min", or in inches "19,7 in/min".
QString feedText(double mmPerMinute, LengthUnit unit, const QLocale& locale = QLocale());

}  // namespace sorvana
