/*
 * Logs each wait, runs the test's hook, then sleeps the scaled time.
 */
#include "support/RecordingPause.h"

#include <chrono>
#include <thread>

namespace sorvana::test {

void RecordingPause::wait(int milliseconds)
{
    // Recorded before the hook runs, so beforeWait already finds this wait at the end of the list.
    waits.push_back(milliseconds);
    if (beforeWait)
        beforeWait(milliseconds);
    // 5 ms at scale 0.5 become 2500 microseconds.
    const auto scaled = std::chrono::microseconds(static_cast<long long>(milliseconds * scale * 1000));
    if (scaled.count() > 0)
        std::this_thread::sleep_for(scaled);
}

}  // namespace sorvana::test
