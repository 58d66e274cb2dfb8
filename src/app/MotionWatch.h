#pragma once
// The motion of the machine as every readout cycle presents it: the motion estimate (the
// side an edge finder came from, the feed) fed with positions no datum change moves (the
// scales' own positions of X, Y and Z) and a steady clock, and where the spindle stood in
// the newest cycle while a device delivers.

#include "core/ReadoutCore.h"
#include "probing/MotionEstimate.h"
#include "readout/ReadoutObserver.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace sorvana {

class MotionWatch : public ReadoutObserver {
public:
    explicit MotionWatch(const ReadoutCore& core);

    // Steady milliseconds for the estimate; tests set a clock of their own.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    const MotionEstimate& estimate() const { return estimate_; }
    // X, Y, Z at the spindle in the newest cycle (mm, relative to the datum in force, scale
    // compensation in force, no tool radius compensation); none while no device delivers.
    std::optional<LinearPosition> spindlePosition() const;
    bool deviceDelivers() const { return delivers_; }

    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

private:
    const ReadoutCore& core_;
    std::function<qint64()> clock_;
    MotionEstimate estimate_;
    bool delivers_ = false;
};

}  // namespace sorvana
