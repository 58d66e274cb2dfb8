#pragma once
// The targets of a guide's run as the picture takes them.

#include "boltcircle/HolePatterns.h"
#include "view/ViewTypes.h"

#include <QPointF>

namespace sorvana {

// Hole h of the run is target h. The holes before `currentHole` (from 1) are done, each
// was logged with "Weiter", and `currentHole` is the current one; once the run has
// `ended` every hole is done and none is current. A circle's targets lie about its centre:
// `centre` (mm from the datum) puts them where the digits show them. Targets with X and Y
// lie in the plane; a run of B alone (a division) is the dial. A target that gives only
// one of X and Y has no place in the plane and is left out.
ViewPattern patternOfRun(const HoleRun& run, int currentHole, bool ended, QPointF centre = {});

}  // namespace sorvana
