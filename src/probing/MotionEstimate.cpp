/*
 * Derives from timed position readings which axes move, from which side they came, and a feed
 * steady enough to read. Each reading updates the direction per axis, then joins a short history
 * of position changes, from which a fitted slope gives the velocities. The displayed feed follows
 * that measurement with rounding, a tolerance band and averaging. Time comes only from the
 * readings, so the queries answer as of the last one added.
 */
#include "probing/MotionEstimate.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace sorvana {

namespace {

constexpr double kMillisecondsPerMinute = 60000.0;

double quantised(double mmPerMinute)
{
    // The step comes from the unrounded feed: 437 has step 5 and becomes 435, 1234 has step 10 and
    // becomes 1230.
    const double step = feedStep(mmPerMinute);
    return std::round(mmPerMinute / step) * step;
}

bool linearAxis(AxisId axis)
{
    // Tested before channelOf is used as an index, since the per-axis arrays hold linear axes
    // only.
    return axis != AxisId::B;
}

}  // namespace

void MotionEstimate::reset()
{
    // The count lengths describe the scales, not the motion, so they survive a restart.
    const LinearPosition lengths = countLengths_;
    *this = MotionEstimate();
    countLengths_ = lengths;
}

double MotionEstimate::threshold(size_t i) const
{
    const double count = countLengths_[i];
    // A coarse scale needs a larger threshold, or one flickering count would pass as motion. An
    // unusable count length leaves the fixed threshold.
    return std::isfinite(count) && count > 0 ? std::max(kMotionThreshold, kMotionCounts * count) : kMotionThreshold;
}

double MotionEstimate::motionThreshold(AxisId axis) const
{
    return linearAxis(axis) ? threshold(static_cast<size_t>(channelOf(axis))) : kMotionThreshold;
}

void MotionEstimate::add(qint64 milliseconds, const LinearPosition& position)
{
    // A clock that runs backwards makes the old times useless; this reading then starts afresh.
    if (started_ && milliseconds < now_)
        reset();
    const bool finite = std::all_of(position.begin(), position.end(), [](double v) { return std::isfinite(v); });
    if (!started_) {
        if (!finite)
            return;
        started_ = true;
        now_ = milliseconds;
        last_ = position;
        anchor_ = position;
        return;
    }
    now_ = milliseconds;
    // One unusable value discards the whole reading: time moves on, but all axes hold their last
    // position.
    const LinearPosition p = finite ? position : last_;
    for (size_t i = 0; i < p.size(); ++i) {
        // Measured from the anchor, not the previous reading, so slow creep adds up while flicker
        // does not. With a threshold of 0.025, steps of 0.01 count as motion at the third.
        const double moved = p[i] - anchor_[i];
        if (std::fabs(moved) > threshold(i)) {
            lastSign_[i] = moved > 0 ? 1 : -1;
            lastMotion_[i] = now_;
            anchor_[i] = p[i];
        }
    }
    // Standstill adds no entry, so the age of the newest one tells how long nothing has changed.
    if (p != last_)
        changes_.push_back({now_, p});
    last_ = p;
    while (!changes_.empty() && changes_.front().time < now_ - kFeedWindow)
        changes_.pop_front();
    measureFeed();
}

void MotionEstimate::measureFeed()
{
    if (changes_.empty() || now_ - changes_.back().time > kStopAfter) {
        velocity_ = {};
        moving_ = {};
        measuredFeed_ = 0;
        shownFeed_ = 0;
        return;
    }
    if (changes_.back().time - changes_.front().time < kMinFeedSpan)
        return;  // too few changes yet to tell a feed: the last one holds
    // Least-squares slope of each axis over the changes, against their times.
    const double n = static_cast<double>(changes_.size());
    double meanT = 0;
    LinearPosition meanP{}, low = changes_.front().position, high = low;
    for (const Change& c : changes_) {
        // Times are taken relative to now to keep the numbers small; the slope is unaffected.
        meanT += static_cast<double>(c.time - now_) / n;
        for (size_t i = 0; i < 3; ++i) {
            meanP[i] += c.position[i] / n;
            low[i] = std::min(low[i], c.position[i]);
            high[i] = std::max(high[i], c.position[i]);
        }
    }
    double stt = 0;
    LinearPosition stp{};
    for (const Change& c : changes_) {
        const double dt = static_cast<double>(c.time - now_) - meanT;
        stt += dt * dt;
        for (size_t i = 0; i < 3; ++i)
            stp[i] += dt * (c.position[i] - meanP[i]);
    }
    // Changes smaller than a motion are the scale's last digit flickering: no feed.
    bool moved = false;
    for (size_t i = 0; i < 3; ++i) {
        moving_[i] = high[i] - low[i] > threshold(i);
        moved = moved || moving_[i];
    }
    // Once one axis has moved, all three get their slope; otherwise all are 0. The factor turns mm
    // per millisecond into mm per minute: 0.01 becomes 600.
    for (size_t i = 0; i < 3; ++i)
        velocity_[i] = moved ? stp[i] / stt * kMillisecondsPerMinute : 0;
    measuredFeed_ = std::hypot(velocity_[0], velocity_[1], velocity_[2]);
    showFeed();
}

void MotionEstimate::showFeed()
{
    const double q = quantised(measuredFeed_);
    // A start, a stop or a change beyond the band shows at once. At 200 the band is 5, so 206
    // jumps to 205, while 204 only enters the average.
    if (shownFeed_ == 0 || q == 0 || std::fabs(measuredFeed_ - shownFeed_) > feedBand(shownFeed_)) {
        shownFeed_ = q;
        averageFeed_ = measuredFeed_;
        jumpedAt_ = now_;
    } else if (now_ > jumpedAt_) {
        const qint64 over = std::min(now_ - jumpedAt_, kAveraging);
        // Weighting by elapsed time makes this a plain mean since the jump: evenly spaced readings
        // count 1, 1/2, 1/3 and so on. Once kAveraging caps the divisor, older readings fade out
        // instead.
        const double share = std::min(1.0, static_cast<double>(now_ - averagedAt_) / static_cast<double>(over));
        averageFeed_ += (measuredFeed_ - averageFeed_) * share;
        // Three quarters of a step, not half, stops the display toggling between neighbours: at
        // 200 an average of 203 holds, 203.75 shows 205.
        if (std::fabs(averageFeed_ - shownFeed_) >= 0.75 * feedStep(shownFeed_))
            shownFeed_ = quantised(averageFeed_);
    }
    averagedAt_ = now_;
}

ApproachSide MotionEstimate::approachSide(AxisId axis) const
{
    if (!linearAxis(axis))
        return ApproachSide::Unknown;
    const size_t i = static_cast<size_t>(channelOf(axis));
    if (lastSign_[i] == 0 || now_ - lastMotion_[i] > kDirectionHold)
        return ApproachSide::Unknown;
    // A rising position means the finder came from the minus side.
    return lastSign_[i] > 0 ? ApproachSide::FromMinus : ApproachSide::FromPlus;
}

bool MotionEstimate::moving(AxisId axis) const
{
    return linearAxis(axis) && moving_[static_cast<size_t>(channelOf(axis))];
}

std::optional<AxisId> MotionEstimate::mainAxis() const
{
    if (measuredFeed_ == 0)
        return std::nullopt;
    size_t fastest = 0;
    // On equal speeds the earlier axis wins.
    for (size_t i = 1; i < 3; ++i)
        if (std::fabs(velocity_[i]) > std::fabs(velocity_[fastest]))
            fastest = i;
    return kLinearAxes[fastest];
}

double feedStep(double mmPerMinute)
{
    const double v = std::fabs(mmPerMinute);
    return v < 100 ? 1.0 : v < 1000 ? 5.0 : 10.0;
}

double feedBand(double shownMmPerMinute)
{
    // The 2 % share outgrows the step at larger feeds: at 400 the band is 8, not 5.
    return std::max(feedStep(shownMmPerMinute), 0.02 * std::fabs(shownMmPerMinute));
}

QString feedText(double mmPerMinute, LengthUnit unit, const QLocale& locale)
{
    // Only the length part needs converting, as both units are per minute: 254 mm/min is 10
    // in/min.
    if (unit == LengthUnit::Inch)
        return formatFixed(toShownUnit(mmPerMinute, unit), 1, locale) + QStringLiteral(" in/min");
    return formatFixed(mmPerMinute, 0, locale) + QStringLiteral(" mm/min");
}

}  // namespace sorvana
