#include "app/MotionWatch.h"

#include <QElapsedTimer>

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

std::optional<LinearPosition> MotionWatch::spindlePosition() const
{
    if (!delivers_)
        return std::nullopt;
    return LinearPosition{core_.axis(AxisId::X).spindlePosition, core_.axis(AxisId::Y).spindlePosition,
                          core_.axis(AxisId::Z).spindlePosition};
}

void MotionWatch::presented(const std::array<AxisPicture, 4>&, bool deviceDelivers)
{
    delivers_ = deviceDelivers;
    // While the third input is the rotary axis, Z stands still for the estimate.
    const double z = core_.thirdAxisRotary ? 0.0 : core_.axis(AxisId::Z).scalePosition;
    estimate_.add(clock_(), {core_.axis(AxisId::X).scalePosition, core_.axis(AxisId::Y).scalePosition, z});
}

}  // namespace sorvana
