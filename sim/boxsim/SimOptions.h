#pragma once
// Command line of the box simulator.

#include <optional>
#include <string>

namespace velmora {

struct SimOptions {
    std::string device;          // serve this serial device; empty: own a pseudo-terminal
    bool only9600 = false;       // answer the identification only at 9600 baud
    bool mute = false;           // never answer the identification
    double rateHz = 50;          // frames per second once started; 0: only on command
    int referenceDelayMs = 500;  // from the reference command to the mark "E"
    bool paced = false;          // send byte by byte at line pace (about 0.52 ms a byte)
    bool streamAtStart = false;  // send frames from the start, without waiting for 0x55
    bool control = false;        // read commands on stdin and report on stdout
    int faultEvery = 0;          // inject a fault after every N frames; 0: never
    int hangupAfter = 0;         // hang up after N frames; 0: never
};

// The options, or nothing (after a message on stderr) when the command line is wrong.
std::optional<SimOptions> parseOptions(int argc, char** argv);

}  // namespace velmora
