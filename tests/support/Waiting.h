#pragma once
// Waiting in tests: for a condition while serving the window thread, and a guard that
// turns a hang into a failed run.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sorvana::test {

// The limit of a wait for something that must come: only a hang reaches it.
inline constexpr int kHangLimitMs = 10000;

// Serves the window thread's events until `done` or the time is up; false when the time ran out.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kHangLimitMs);

// Ends the test program with a message when not disarmed (destroyed) within `seconds`,
// so a hang fails the run instead of blocking it.
class HangGuard {
public:
    HangGuard(int seconds, std::string what);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread watcher_;
};

}  // namespace sorvana::test
