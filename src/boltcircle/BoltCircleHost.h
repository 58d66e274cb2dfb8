#pragma once
// What the bolt-hole circle window needs from the rest of the program. The main window
// provides it; the window never reaches into the main window's controls.

#include "core/HoleRecord.h"
#include "core/ReadoutCore.h"

#include <QString>

namespace sorvana {

class BoltCircleHost {
public:
    virtual ~BoltCircleHost() = default;
    // The readout timer, held while the operator confirms the circle centre.
    virtual void pauseReadout() = 0;
    virtual void resumeReadout() = 0;
    // The circle's centre is where the machine stands: X and Y relative to it read 0 here
    // (one step for undo).
    virtual void confirmCircleCentre() = 0;
    // The circle ends: the centre shift of X and Y goes back to 0.
    virtual void clearCircleCentre() = 0;
    // Both radius compensations to "Aus". True when one of them was on.
    virtual bool switchRadiusCompensationOff() = 0;
    // The X and Y readings (digits and axis letters) back to red.
    virtual void showReadingsRed() = 0;
    // The tool number typed here, for the main window's tool number.
    virtual void setToolNumberText(const QString& text) = 0;
    virtual void showToolWindow() = 0;
    // X, Y and Z are shown in inches (the circle's lengths stay millimetres).
    virtual bool lengthsInInches() const = 0;
    // "Restweg", remembered in the settings file and shared with the hole patterns.
    virtual bool distanceToGo() const = 0;
    virtual void setDistanceToGo(bool on) = 0;
    // A hole done: one line of the hole log, when the readings the line gives may be taken.
    // False while they may not (the digits are grey, or an axis of the line shows a device
    // error): the operator has been told why, nothing is logged, and the hole stays current.
    virtual bool logHole(const HoleRecord& record) = 0;
    // The rotary axis B is shown (its divisions can be guided).
    virtual bool rotaryAxisShown() const = 0;
    // Decimals the axis's digits show (inches one more; B its own).
    virtual int shownDecimals(AxisId axis) const = 0;
    virtual void showMainWindow() = 0;
};

}  // namespace sorvana
