// velmora-sim: the serial measuring box on a pseudo-terminal (or a serial device).
// Prints the path it serves as the first line on stdout; see --help.

#include "BoxSimulator.h"
#include "SimOptions.h"

#include <csignal>

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    const std::optional<velmora::SimOptions> options = velmora::parseOptions(argc, argv);
    if (!options)
        return 2;
    velmora::BoxSimulator box(*options);
    if (!box.start())
        return 1;
    return box.run();
}
