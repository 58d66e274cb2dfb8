#pragma once
// Blocking waits of the window thread (the device protocols need them).

namespace sorvana {

class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};

// Sleeps the calling thread.
class SleepingPause : public Pause {
public:
    void wait(int milliseconds) override;
};

}  // namespace sorvana
