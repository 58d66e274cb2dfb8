#pragma once
// A plan's run ("Abarbeiten") through the hole guide of its window: the guide leads
// through the targets of the run's current step from its current hole and judges with
// the step's tolerance; every target done gives a hole-log line with the plan's context.

#include "boltcircle/HoleGuide.h"
#include "core/HoleRecord.h"
#include "plans/PlanRun.h"

#include <QDateTime>

#include <vector>

namespace sorvana {

// The guide at the run's step and hole, with the step's tolerance: a length in the unit
// of the digits, or degrees for a B division and a position of B alone; the other
// tolerance, and a step without one, take the default 0,02 (mm or degrees). A run not
// under way (not started, or done) ends the guide's run.
void followRun(HoleGuide& guide, const PlanRun& run);

// The hole-log line of the run's current target, where the guide last saw the machine,
// with the plan's name, part and step. A position gives the axes it leads to (X, Y, B;
// the guide does not lead Z): actual is target plus the distance still to go (B as its
// digits showed it, within 0..360), in tolerance when every one of them is. Lengths in mm
// unless `inches`.
HoleRecord planHoleRecord(const PlanRun& run, const HoleGuide& guide, const QDateTime& when, bool inches);

}  // namespace sorvana
