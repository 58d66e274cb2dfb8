#pragma once
// A kept sequence's lines read back into steps: each line is a command's text(). A line
// the test does not know fails the replay loudly.

#include "Step.h"

namespace sorvana::sequences {

CommandPtr parseStep(const std::string& line);

}  // namespace sorvana::sequences
