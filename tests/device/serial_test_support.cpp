/*
 * Builds the bytes a box would send and offers a wait that polls every millisecond without running
 * the Qt event loop.
 */
#include "serial_test_support.h"

#include "device/FrameFormat.h"

#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <thread>

namespace sorvana::test {

bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string frameFor(int x, int y, int z)
{
    auto field = [](int v) {
        char text[16];
        // Negating as unsigned also works for the smallest int. Example: -4005 has magnitude 4005
        // and becomes "-    4.005", ten characters; three such fields and their letters make 33.
        const unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        std::snprintf(text, sizeof text, "%c%5u.%03u", v < 0 ? '-' : ' ', magnitude / 1000, magnitude % 1000);
        return std::string(text);
    };
    return "X" + field(x) + "Y" + field(y) + "Z" + field(z);
}

std::string identificationAnswerBytes()
{
    return std::string(kIdentificationAnswer.begin(), kIdentificationAnswer.end());
}

}  // namespace sorvana::test
