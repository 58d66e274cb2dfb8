#pragma once
// Everything the program does after each readout cycle, told in the order it was added
// (the motion first, so the feed and the data output read this cycle's).

#include "readout/ReadoutObserver.h"

#include <vector>

namespace sorvana {

class CycleObservers : public ReadoutObserver {
public:
    void add(ReadoutObserver* observer) { observers_.push_back(observer); }
    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override
    {
        for (ReadoutObserver* o : observers_)
            o->presented(pictures, deviceDelivers);
    }

private:
    std::vector<ReadoutObserver*> observers_;
};

}  // namespace sorvana
