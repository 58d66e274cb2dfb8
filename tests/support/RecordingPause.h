#pragma once
// A pause of the serial protocol that records every wait.

#include "platform/Pause.h"

#include <functional>
#include <vector>

namespace sorvana::test {

// Records every wait; sleeps `scale` times the asked time (0: not at all). `beforeWait`
// runs first, so a test can look at the line or the windows at each step of a protocol.
class RecordingPause : public Pause {
public:
    explicit RecordingPause(double timeScale = 1.0) : scale(timeScale) {}
    void wait(int milliseconds) override;

    double scale;
    std::vector<int> waits;
    std::function<void(int)> beforeWait;
};

}  // namespace sorvana::test
