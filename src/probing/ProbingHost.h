#pragma once
// What the probing window needs from the rest of the program. The application provides
// it; the window never reaches into another window.

#include "core/LengthUnit.h"
#include "core/ReadoutCore.h"
#include "probing/MotionEstimate.h"
#include "probing/ProbingSession.h"

#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

class ProbingHost {
public:
    virtual ~ProbingHost() = default;
    // "Erfassen": where X and Y stood in the newest readout cycle, as their scales read it
    // there; the refusal when those readings may not be taken (grey digits, an axis
    // showing a device error).
    virtual Outcome<MachinePoint> touch() = 0;
    // How the digits show a touch now: the datum, zero point, compensation and count
    // direction in force at the moment it is asked.
    virtual DatumFrame datumFrame() = 0;
    // The motion of the machine, fed every readout cycle.
    virtual const MotionEstimate& motion() const = 0;
    // The unit X, Y and Z are shown in, the decimals an axis's digits show (inches one
    // more) and the names X and Y go by.
    virtual LengthUnit lengthUnit() const = 0;
    virtual int shownDecimals(AxisId axis) const = 0;
    virtual AxisNames axisNames() const = 0;
    // The tool table's diameter (diameter + fine, mm) of tool 1..10; none for an empty or
    // bad entry.
    virtual std::optional<double> toolDiameter(int toolNumber) const = 0;
    // The finder's diameter as the settings file keeps it: mm in the general number
    // format; remembering writes the key at once.
    virtual QString finderDiameterSetting() const = 0;
    virtual void rememberFinderDiameter(const QString& text) = 0;
    // Each axis reads `value` at `resultPosition`; all of them one step of undo.
    virtual void takeOverDatum(const std::vector<DatumTakeOver>& takeOvers) = 0;
    // Zero point `row` (1..10) such that, with it selected, each axis reads `value` at
    // `resultPosition`; the message when it cannot be written.
    virtual std::optional<QString> writeZeroPoint(int row, const std::vector<DatumTakeOver>& takeOvers) = 0;
    // The skew, for the hole patterns' row and grid angle.
    virtual void offerRowAngle(double degrees) = 0;
    virtual void showMainWindow() = 0;
};

}  // namespace sorvana
