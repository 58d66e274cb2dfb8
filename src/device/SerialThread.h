#pragma once
// TSerialThread: the background reader of the serial link. It waits for bytes from the
// box, collects one identification answer or one position frame at a time, hands the
// answer to the window thread, stores a frame's counts, and then meets the window thread.
//
// What it does with the bytes:
// - Stale bytes: when a collection begins, everything waiting beyond the newest 65 bytes
//   (15 during identification) piled up while the reader was away and is dropped. The
//   newest complete frame always lies within those 65 bytes, so it is the next one read.
//   A reference mark "E" among the dropped bytes still counts.
// - The collection follows FrameCollector: "E" at the start is the reference mark, a frame
//   starts at an "X", the text is complete at 33 bytes (8 for the identification answer).
// - A purge or a change of mode by the window thread starts a new generation: the reader
//   drops the unfinished text and starts again in the mode now asked for.
// - A complete frame that parses replaces the three counts (one atomic exchange each);
//   any other frame is dropped and the reader goes on.
// It never spins: without bytes it sleeps in the port's wait, and once the port is gone
// it sleeps until the link closes.

#include "device/FrameCollector.h"
#include "device/SerialLinkState.h"
#include "core/ReadoutCore.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace sorvana {

class TSerialThread {
public:
    // The event the port reports when characters arrived.
    static constexpr unsigned kCharReceived = 1;

    // Starts the thread at once.
    TSerialThread(SerialLinkState& link, ReadoutCore& core);
    // Terminates and waits for the thread.
    ~TSerialThread();
    TSerialThread(const TSerialThread&) = delete;
    TSerialThread& operator=(const TSerialThread&) = delete;

    // Asks the thread to end: ends its collecting, its wait for bytes and its rendezvous.
    // Any thread.
    void Terminate();
    // Waits until the thread has ended.
    void WaitFor();

private:
    void Execute();
    void ReleaseEvent(unsigned SerialEvent);
    // Meets the window thread: returns once the window thread ran the queued (empty) call,
    // or the window thread purged since this frame began, or the link closes.
    bool Threadtest();

    void dropStaleBytes();
    void beginTextLocked();
    bool collect();
    void handOverAnswer();
    void markReference();

    SerialLinkState& link_;
    ReadoutCore& core_;
    FrameCollector str_;            // the characters collected so far
    std::uint64_t generation_ = 0;  // the link's generation when str_ began
    std::atomic<bool> terminated_{false};
    std::thread thread_;            // last: starts when everything else is ready
};

}  // namespace sorvana
