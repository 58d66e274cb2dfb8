#pragma once
// What the parts of the model share: the guides' tolerance, the units, and how an error
// table is read.

#include "ReadoutModel.h"

namespace sorvana::model {

inline const Q kTolerance = Q::decimal("0,02");  // of every guide: mm for X and Y, degrees for B
inline const Q kMillion(1000000);
inline const Q kInch = Q::decimal("25,4");

// The error of a table at `p`: between its points linearly, beyond its ends held; on B the
// reading modulo 360, and from the last point on to the first one turn on.
Q errorAt(const std::vector<TablePoint>& t, Q p, bool rotary);

}  // namespace sorvana::model
