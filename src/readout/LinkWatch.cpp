#include "readout/LinkWatch.h"

namespace sorvana {

LinkWatch::Change LinkWatch::update(std::int64_t nowMs, std::uint64_t framesAccepted, bool gone)
{
    const bool newFrame = !started_ || framesAccepted != frames_;
    if (newFrame) {
        started_ = true;
        frames_ = framesAccepted;
        lastFrameMs_ = nowMs;
    }
    // A frame that was accepted before the hang-up was noticed does not bring it back.
    const bool silent = gone || nowMs - lastFrameMs_ >= kSilenceMs;
    if (!stale_ && silent) {
        stale_ = true;
        return Change::WentStale;
    }
    if (stale_ && newFrame && !gone) {
        stale_ = false;
        return Change::CameBack;
    }
    return Change::None;
}

}  // namespace sorvana
