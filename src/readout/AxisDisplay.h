#pragma once
// What an axis shows: the display step that turns the working position into the shown
// value and its text, and the device-error texts shown in place of a value.

#include "core/ReadoutCore.h"
#include "core/CompensationMode.h"

#include <QString>

#include <optional>

namespace sorvana {

// Tool compensation and zero point in force for one linear axis.
struct DisplayAdjustment {
    CompensationMode mode = CompensationMode::Off;
    double compensation = 0;  // radius (X, Y) or length (Z)
    double zeroPoint = 0;     // coordinate of the selected zero point, 0 when none
};

// A position as X, Y or Z shows it before the set offset: tool compensation, then zero point.
double adjustedPosition(double position, const DisplayAdjustment& adjustment);

// Display step of X, Y or Z: compensation, zero point, set offset, in this order.
// Leaves the shown value in `position` and returns its text (also kept in displayText).
const QString& linearDisplayStep(ReadoutCore& core, AxisId axis, const DisplayAdjustment& adjustment);

// What the compensated scale of X or Y reads (mm) where it read `scaleReading` (counts x
// period length, before the count direction, as a circle centre or a touch is kept): the
// count direction and the linear factor in force, and the error table where `tableInForce`.
double compensatedReading(const ReadoutCore& core, AxisId axis, double scaleReading, bool tableInForce);

// Where the spindle reads now (mm, relative to the datum in force, without the tool
// compensation: AxisReadout::spindlePosition) at the place where the scale of X, Y or Z
// read `scaleReading` (counts x period length, before the count direction, as a circle
// centre is kept). A place kept so stays where it is on the machine: the count direction,
// the scale's error compensation, the reference shift, `zeroPointShift` (the coordinate of
// the zero point in force) and the set offset are those in force now.
double spindleReadingAt(const ReadoutCore& core, AxisId axis, double scaleReading, double zeroPointShift);

// Display step of B: set offset, then the value brought into 0..359.999 degrees.
QString rotaryDisplayStep(ReadoutCore& core);

// Brings degrees into the shown range: below 0 adds turns, above 359.999 takes them off.
double wrapDegrees(double degrees);

// Text drawn into a value box: the digits after 16 blanks, so that, drawn right-aligned
// with an opaque background, the blanks wipe out what a longer text left behind.
QString valueBoxText(const QString& displayText);

// Device error texts of the codes 1, 2, 3, 5, 7 (empty for others).
QString linearErrorText(int code);
QString rotaryErrorText(int code);
// Font size of the B value for an error; none keeps the size it has.
std::optional<int> rotaryErrorFontSize(int code);
// The longest of the linear error texts, the sample the digits are fitted to in the
// error layout.
QString longestLinearErrorText();

}  // namespace sorvana
