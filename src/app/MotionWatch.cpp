#include "app/MotionWatch.h"

#include <QElapsedTimer>

#include <cmath>
#include <memory>

namespace sorvana {

MotionWatch::MotionWatch(const ReadoutCore& core) : core_(core)
{
    clock_ = [timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid())
            timer->start();
        return timer->elapsed();
    };
}

MotionWatch::Counting MotionWatch::countingNow() const
{
    Counting c;
    c.thirdAxisRotary = core_.thirdAxisRotary;
    // A unit that delivers scaled values does not say how long its count is.
    const bool countKnown = !modelDeliversScaledValues(core_.sample.productId);
    for (AxisId a : kLinearAxes) {
        const size_t i = static_cast<size_t>(channelOf(a));
        c.reversed[i] = core_.settingsOf(a).reversed;
        c.countLengths[i] = countKnown ? std::abs(periodLengthInUse(core_, a)) : 0.0;
    }
    return c;
}

void MotionWatch::presented(const std::array<AxisPicture, 4>&, bool deviceDelivers)
{
    const Counting counting = countingNow();
    if (!deviceDelivers || counting != counting_) {
        estimate_.reset();
        estimate_.setCountLengths(counting.countLengths);
        counting_ = counting;
    }
    if (!deviceDelivers)
        return;
    // While the third input is the rotary axis, Z stands still for the estimate.
    const double z = core_.thirdAxisRotary ? 0.0 : core_.axis(AxisId::Z).scalePosition;
    estimate_.add(clock_(), {core_.axis(AxisId::X).scalePosition, core_.axis(AxisId::Y).scalePosition, z});
}

}  // namespace sorvana
