#pragma once
// What the zero-point window needs of the rest of the program: the main window's
// selection and file label, the captured axis positions, and the readout timer.

#include "core/ReadoutCore.h"

#include <QString>

namespace sorvana {

class ZeroPointWindowHost {
public:
    virtual ~ZeroPointWindowHost() = default;
    // Text of the main window's selection Nullpunkt_NR.
    virtual QString selectionText() const = 0;
    // Sets Nullpunkt_NR; its change handler runs as for any change.
    virtual void setSelectionText(const QString& text) = 0;
    // Runs the selection's change handler again (the note panel shows the current note).
    virtual void reevaluateSelection() = 0;
    // capturedPosition of X, Y or Z from the latest display refresh.
    virtual double capturedPosition(AxisId axis) const = 0;
    // The main window's label NullpDatei.
    virtual void setZeroPointFileLabel(const QString& fileName) = 0;
    virtual void showMainWindow() = 0;
    // Stops the readout timer.
    virtual void pauseReadout() = 0;
    // Restarts the readout timer when a device is connected (Referenzpunkt_X enabled).
    virtual void resumeReadoutIfConnected() = 0;
};

}  // namespace sorvana
