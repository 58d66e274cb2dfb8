#pragma once
// The motion of the machine as every readout cycle presents it: the motion estimate (the
// side an edge finder came from, the feed) fed with positions no datum change moves (the
// scales' own positions of X, Y and Z), the length of one count of each scale and a steady
// clock. Where the counts jump without a motion the estimate starts afresh: while no device
// delivers (a unit plugged in again starts where it likes), when a count direction is
// reversed, the third input is switched between Z and B, or a count's length changes.

#include "core/ReadoutCore.h"
#include "probing/MotionEstimate.h"
#include "readout/ReadoutObserver.h"

#include <QtGlobal>

#include <functional>

namespace sorvana {

class MotionWatch : public ReadoutObserver {
public:
    explicit MotionWatch(const ReadoutCore& core);

    // Steady milliseconds for the estimate; tests set a clock of their own.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    const MotionEstimate& estimate() const { return estimate_; }

    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

private:
    // What turns counts into the positions the estimate is fed.
    struct Counting {
        std::array<bool, 3> reversed{};
        bool thirdAxisRotary = false;
        LinearPosition countLengths{};
        bool operator==(const Counting&) const = default;
    };
    Counting countingNow() const;

    const ReadoutCore& core_;
    std::function<qint64()> clock_;
    MotionEstimate estimate_;
    Counting counting_;
};

}  // namespace sorvana
