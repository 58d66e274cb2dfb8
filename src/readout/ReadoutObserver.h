#pragma once
// Told what the axes show after every cycle, once the cycle has presented them. The
// application answers (the data output takes a snapshot); it must stay cheap, as it runs
// in every 10 ms cycle on the window thread.

#include "readout/CycleHost.h"

#include <array>

namespace sorvana {

class ReadoutObserver {
public:
    virtual ~ReadoutObserver() = default;
    // The pictures of X, Y, Z and B as presented, and whether a device delivers (red or
    // green digits; grey otherwise).
    virtual void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) = 0;
};

}  // namespace sorvana
