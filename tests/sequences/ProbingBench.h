#pragma once
// The window "Antasten" on the bench: what it shows against the model, and the numbers the
// program rounds to fifteen digits taken as it rounded them.

#include "ProgramBench.h"

#include "app/ProbingWiring.h"
#include "probing/ui/TAntasten.h"

namespace sorvana::sequences {

inline TAntasten& probingWindow(Bench& b) { return b.run->windows.probing->window(); }

// The result line, each point's line, the note, the diameter entry, the function, inside or
// outside and whether "Übernehmen" can be pressed, against the model, while the window is open.
void checkProbing(Bench& b);

// A number the program wrote with fifteen significant digits where the model has it
// exactly: the program's, when it lies within a unit of the fifteenth digit; a failure
// naming `what` otherwise.
model::Q adoptFifteenDigits(const QString& written, const model::Q& exact, const std::string& what);

// The side the program took for its newest point (+1 from minus as the scale counts, -1,
// 0 unknown) among `sides`, read from its line.
int sideTaken(Bench& b, const std::vector<int>& sides);

}  // namespace sorvana::sequences
