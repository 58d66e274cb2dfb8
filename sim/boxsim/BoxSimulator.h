#pragma once
// The measuring box: answers the identification, sends frames of a scripted motion after
// the start byte, answers a reference command with "E", and injects faults on request.

#include "BoxLine.h"
#include "FrameText.h"
#include "SimOptions.h"

#include <cstdint>
#include <random>
#include <string>

namespace velmora {

class BoxSimulator {
public:
    explicit BoxSimulator(const SimOptions& options);

    // Opens the line and prints its path as the first line on stdout; false on failure.
    bool start();
    // Serves the line until it is hung up or told to quit; the exit status.
    int run();

private:
    void onReceived(unsigned char byte);
    void answerIdentification();
    void onCommand(const std::string& line);
    void readCommands();
    void onTimers(Clock::time_point now);
    void sendFrame();
    void sendFault(Fault fault);
    void hangUpMidFrame();
    Position position(Clock::time_point now) const;
    void report(const std::string& line) const;

    SimOptions options_;
    BoxLine line_;
    Clock::time_point started_;
    bool streaming_ = false;
    Clock::time_point nextFrame_{};
    bool markPending_ = false;
    Clock::time_point markAt_{};
    std::uint8_t prefix_ = 0;        // first byte of a two-byte command, or 0
    bool moving_ = true;             // scripted motion, or a held position
    Position held_;
    long framesSent_ = 0;
    int nextFault_ = 0;
    std::mt19937 noise_{20240611};
    std::string commandText_;
    bool commandsOpen_ = false;
    bool running_ = true;
    int exitStatus_ = 0;
};

}  // namespace velmora
