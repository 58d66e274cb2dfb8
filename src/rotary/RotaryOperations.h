#pragma once
// What the buttons of the B-axis window do to the B axis: preset within one turn, zero,
// clear and the reference request. Zero and clear are those of the linear axes.

#include "core/ReadoutCore.h"

#include <QString>

namespace sorvana {

// Preset of B: a number from 0 to 360 degrees (360 is shown as 0). Returns the message
// to show, empty when the preset was taken.
QString presetRotary(ReadoutCore& core, const QString& typed);
// Zero: the shown angle becomes 0.
void zeroRotary(ReadoutCore& core);
// Clear: drops what preset and zero have set.
void clearRotary(ReadoutCore& core);
// Reference request: clears the offset and notes the request. True when the sensor
// library is to be told to run to the mark of B (axis number 4); on the serial path
// nothing is sent for B.
bool requestRotaryReference(ReadoutCore& core);

}  // namespace sorvana
