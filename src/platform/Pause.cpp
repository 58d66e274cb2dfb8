/*
 * Blocks the calling thread for the given milliseconds; zero or less returns at once.
 */
#include "platform/Pause.h"

#include <chrono>
#include <thread>

namespace sorvana {

void SleepingPause::wait(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace sorvana
