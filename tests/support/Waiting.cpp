/*
 * Polls a condition while the event loop is served, and watches from a second thread for a test
 * that never ends.
 */
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace sorvana::test {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::processEvents();
        // Checked before the clock, so the condition is tried at least once and wins over an
        // expired time.
        if (done())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The thread starts in the initializer list and uses the other members at once; watcher_ must stay
// declared last so that they exist by then.
HangGuard::HangGuard(int seconds, std::string what)
    : watcher_([this, seconds, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return disarmed_; })) {
              std::fprintf(stderr, "hang: %s did not end within %d s\n", what.c_str(), seconds);
              std::fflush(stderr);
              // _Exit() skips destructors and exit handlers, which could block on the hung code;
              // hence the explicit flush before it.
              std::_Exit(3);
          }
      })
{
}

HangGuard::~HangGuard()
{
    {
        // Changed under the lock, so the watcher cannot miss it between testing disarmed_ and
        // going to sleep.
        std::lock_guard lock(mutex_);
        disarmed_ = true;
    }
    done_.notify_all();
    watcher_.join();
}

}  // namespace sorvana::test
