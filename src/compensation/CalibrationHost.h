#pragma once
// What the window "Kalibrieren" needs from the rest of the program: a factor taken over
// comes into force so that no datum moves on the machine. The application answers, with
// the journal (one step for undo).

#include "core/ReadoutCore.h"

namespace sorvana {

class CalibrationHost {
public:
    virtual ~CalibrationHost() = default;
    virtual void takeOverFactor(AxisId axis, double factor) = 0;
};

}  // namespace sorvana
