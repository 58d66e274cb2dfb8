/*
 * Turns the command line into a set of options, starting from their defaults and walking the
 * arguments once from left to right. Each option either sets a flag or also consumes the argument
 * after it. The first argument that does not fit ends the parsing with a message and no options. A
 * repeated option overrides the earlier one.
 */
#include "SimOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

const char* const kUsage =
    "usage: velmora-sim [options]\n"
    "  Serves a pseudo-terminal (or --device) as the Velmora measuring box and prints the\n"
    "  path it serves as the first line on stdout.\n"
    "  --device PATH          serve this serial device instead of a pseudo-terminal\n"
    "  --only-9600            answer the identification only at 9600 baud\n"
    "  --mute                 never answer the identification\n"
    "  --rate HZ              frames per second after the start byte (default 50; 0: none)\n"
    "  --reference-delay MS   delay of the mark \"E\" after a reference command (default 500)\n"
    "  --paced                send byte by byte at line pace (0.52 ms per byte)\n"
    "  --stream-at-start      send frames at once, without waiting for the start byte\n"
    "  --fault-every N        inject a fault after every N frames\n"
    "  --hangup-after N       close the line in the middle of frame N+1\n"
    "  --control              read commands on stdin, report events on stdout:\n"
    "                         frame X Y Z | hold X Y Z | motion on|off | stream on|off | rate HZ | pace on|off |\n"
    "                         burst N | mark | garbage N | short | long | yfirst | nonumber |\n"
    "                         overflow | hangup | quit\n";

// Accepts a number only if it fills the whole text and is not negative: "50" and "0.5" pass, while
// "50x", "-1" and an empty text do not. A NaN fails too, since its comparison with 0 is false.
bool number(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= 0;
}

}  // namespace

std::optional<SimOptions> parseOptions(int argc, char** argv)
{
    SimOptions o;
    // Help is recognised only as the sole argument and ends the process with status 0. Next to
    // other arguments it is refused like any unknown option.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        std::exit(0);
    }
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        double value = 0;
        // Moves the index past the number only when it is usable. Otherwise the condition that
        // called it is false, and the chain runs on to the error branch, which names the option
        // and not its value.
        auto takeNumber = [&]() {
            if (next == nullptr || !number(next, value))
                return false;
            ++i;
            return true;
        };
        if (std::strcmp(arg, "--device") == 0 && next != nullptr) {
            o.device = next;
            ++i;
        } else if (std::strcmp(arg, "--only-9600") == 0) {
            o.only9600 = true;
        } else if (std::strcmp(arg, "--mute") == 0) {
            o.mute = true;
        } else if (std::strcmp(arg, "--paced") == 0) {
            o.paced = true;
        } else if (std::strcmp(arg, "--stream-at-start") == 0) {
            o.streamAtStart = true;
        } else if (std::strcmp(arg, "--control") == 0) {
            o.control = true;
        } else if (std::strcmp(arg, "--rate") == 0 && takeNumber()) {
            o.rateHz = value;
        } else if (std::strcmp(arg, "--reference-delay") == 0 && takeNumber()) {
            o.referenceDelayMs = static_cast<int>(value);
        } else if (std::strcmp(arg, "--fault-every") == 0 && takeNumber()) {
            // The cast drops the fraction: 2.7 becomes 2, and 0.5 becomes 0, which means no faults
            // at all.
            o.faultEvery = static_cast<int>(value);
        } else if (std::strcmp(arg, "--hangup-after") == 0 && takeNumber()) {
            o.hangupAfter = static_cast<int>(value);
        } else {
            // Also reached by a known option whose value is absent, such as "--device" at the end
            // of the line. The message goes to stderr, which keeps stdout free for the path.
            std::fprintf(stderr, "velmora-sim: cannot use \"%s\"\n%s", arg, kUsage);
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace velmora
