#pragma once
// The options that only print and end: "--version" and "--help".

#include <optional>

namespace sorvana {

// When the arguments ask for the version or the usage, prints it to standard output and
// gives the exit code; otherwise nothing, and the program starts.
std::optional<int> answerInfoOptions(int argc, char** argv);

}  // namespace sorvana
