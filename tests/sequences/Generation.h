#pragma once
// The random operator steps: which may come next, by weight, as the model stands.

#include "Step.h"

namespace sorvana::sequences {

rc::Gen<CommandPtr> anyCommand(const Model& m);

}  // namespace sorvana::sequences
