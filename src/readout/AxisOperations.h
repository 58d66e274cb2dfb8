#pragma once
// What the buttons under an axis's digits do to its state: preset, zero, clear, and the
// circle-centre zeroing of the bolt-hole circle. They change offsets only, never the
// device value.

#include "core/ReadoutCore.h"
#include "readout/AxisDisplay.h"

#include <QString>

namespace sorvana {

// Preset: the next cycle shows exactly the typed number (if the machine has not moved).
// Returns the message to show, empty when the preset was taken.
QString presetAxis(ReadoutCore& core, AxisId axis, const QString& typed);
// Zero: the shown value becomes 0; a shown 0 leaves everything as it is.
void zeroAxis(ReadoutCore& core, AxisId axis);
// Clear: drops what preset and zero have set.
void clearAxisOffset(ReadoutCore& core, AxisId axis);
// Reference request: clears the offset and notes the request; the device link starts the run.
void requestReference(ReadoutCore& core, AxisId axis);
// Halving ("Halbieren"): the axis shows half of what it showed, so moving to 0 finds the
// centre between two touched edges.
void halveAxis(ReadoutCore& core, AxisId axis);
// Circle-centre zeroing of X or Y: the circle's centre is where the scale read the
// machine in the last cycle, so the position relative to it is 0 there, whatever datum,
// zero point or tool is in force now or later.
void zeroAtCircleCentre(ReadoutCore& core, AxisId axis);

}  // namespace sorvana
