#pragma once
// The reader thread's rendezvous with the window thread after each frame: the reader
// queues an empty call on the window thread and waits until it has run. Shutdown on the
// window thread can always end the wait, so it never deadlocks against it.
//
// The queued call holds only the shared counters, never the reader or the link: when it
// runs after the link was closed (or destroyed) it changes nothing that matters. When the
// context object is destroyed first, the toolkit drops the call.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class QObject;

namespace sorvana {

class SerialThreadRendezvous {
public:
    // `windowThreadContext` lives on the window thread and outlives every reader.
    explicit SerialThreadRendezvous(QObject* windowThreadContext);

    // Reader: registers the next call and returns its ticket; `queue` sends it.
    std::uint64_t registerCall();
    void queue(std::uint64_t ticket);
    // Reader: waits until the call with this ticket ran on the window thread or was
    // released; false when the rendezvous was aborted.
    bool wait(std::uint64_t ticket);

    // Window thread: a reader waiting now (for a call registered so far) need not wait
    // any longer, because the window thread has moved on.
    void releasePending();
    // Any thread: ends every wait now and makes later ones return false, until reset.
    void abort();
    // Before a new reader starts.
    void reset();

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::uint64_t registered = 0;  // tickets handed out
        std::uint64_t met = 0;         // every ticket up to here has met the window thread
        bool aborted = false;
    };
    static void markMet(Shared& shared, std::uint64_t ticket);

    QObject* context_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sorvana
