#pragma once
// What the window thread and the serial reader thread share about the link.

#include "device/FrameFormat.h"
#include "device/SerialThreadRendezvous.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace sorvana {

struct SerialLinkState {
    explicit SerialLinkState(QObject* windowThreadContext) : rendezvous(windowThreadContext) {}

    SerialPort port;

    // Under `handover`: the identification hand-over, and the order of purges and reads.
    // Every purge and every change of mode by the window thread starts a new generation;
    // the reader drops what it collected in an older one.
    std::mutex handover;
    int expectedLength = kFrameLength;
    bool identifyMode = false;
    std::string identificationAnswer;
    std::uint64_t generation = 0;

    std::atomic<bool> abortRead{false};      // ends the reader's collecting at once
    std::atomic<int> referenceAxis{0};       // axis number of the serial reference run; 0 none
    std::atomic<std::uint64_t> framesAccepted{0};

    SerialThreadRendezvous rendezvous;
};

}  // namespace sorvana
