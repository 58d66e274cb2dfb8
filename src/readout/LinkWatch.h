#pragma once
// Whether the serial box still measures: once it has been identified, its positions are
// live while accepted frames keep coming. A box that hung up, or that sent no accepted
// frame for a second, leaves its last positions on the screen marked as no longer
// measured, until the next accepted frame.

#include <cstdint>

namespace sorvana {

class LinkWatch {
public:
    static constexpr std::int64_t kSilenceMs = 1000;

    enum class Change { None, WentStale, CameBack };

    // One look per readout cycle: the time now (a steady clock in ms), the count of
    // frames accepted so far and whether the port reports the device gone.
    Change update(std::int64_t nowMs, std::uint64_t framesAccepted, bool gone);
    bool stale() const { return stale_; }

private:
    bool started_ = false;
    bool stale_ = false;
    std::uint64_t frames_ = 0;
    std::int64_t lastFrameMs_ = 0;
};

}  // namespace sorvana
