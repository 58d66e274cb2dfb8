#pragma once
// What the readout shows for a position read from the scale, with the scale's errors taken
// off. The cycle applies it to the scale's own reading (counts x period length, with the
// count direction), before it adds the reference shift and before the display step adds
// tool compensation, zero point and set offset: a scale that reads long reads long in
// every length it travels, so its error belongs to the scale's reading and nothing the
// operator sets on top of it.
//
//   shown from the scale = p x (1 + k x 10^-6) - e(p)
//
// k is the axis's linear factor in µm/m; e(p) is the error the axis's table gives at p,
// taken off only once the axis's reference mark is found, since the table's positions are
// counted from the mark. The table is looked up with the scale's own reading p.

#include "core/ReadoutCore.h"

#include <vector>

namespace sorvana {

// Largest linear factor, either way, in µm/m (one per cent).
inline constexpr double kLinearFactorLimit = 10000;

// p x (1 + k x 10^-6).
double linearlyCompensated(double scalePosition, double factor);

// The error of `table` at `position`: linear between its points; on a linear axis held at
// the first and last point's error beyond them. On the rotary axis B (`rotary`) the
// position is taken modulo 360 into 0..360 first, and the table closes the circle: beyond
// its last point the error runs linearly to the first point's error at that point's
// position plus 360 (so 359,9° and 0° lie side by side). 0 for an empty table.
double tableErrorAt(const std::vector<ErrorTablePoint>& table, double position, bool rotary);

// The position shown from the scale: linearly compensated, less `tableError` (the error
// of the table in force, 0 when none is).
double compensatedPosition(double scalePosition, double factor, double tableError);

// The set offset that keeps the axis's datum where it is on the machine when its linear
// factor becomes `newFactor`: the place where the spindle reads 0 (with the zero point in
// force) reads 0 with the new factor too. Worked out from what the last cycle showed; the
// table in force stays as it is.
double offsetKeepingDatum(const ReadoutCore& core, AxisId axis, double newFactor);

}  // namespace sorvana
