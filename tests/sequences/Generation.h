#pragma once
// The random operator steps: which may come next, by weight, as the model stands.

#include "Step.h"

namespace sorvana::sequences {

rc::Gen<CommandPtr> anyCommand(const Model& m);
// The program folder of a sequence: periods, shifts, factors and error tables (also none,
// and one on Z).
rc::Gen<model::Setup> anySetup();

}  // namespace sorvana::sequences
