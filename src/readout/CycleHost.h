#pragma once
// What the readout cycle needs from the windows and the device link. The main window
// implements it; the cycle's tests use a recording double.

#include "readout/ReadoutCore.h"

#include <QString>

#include <cstdint>

namespace sorvana {

class CycleHost {
public:
    virtual ~CycleHost() = default;

    // Status-bar panel 0.
    virtual void setStatusText(const QString& text) = 0;
    // Caption of the axis's "Ref" button (B: the B-axis window's button).
    virtual void setReferenceCaption(AxisId axis, const QString& caption) = 0;
    // Hides the "Ref" buttons of X, Y and Z (the model has no reference marks).
    virtual void hideLinearReferenceButtons() = 0;
    // Enables the "Ref" buttons of X, Y, Z and B.
    virtual void enableReferenceButtons() = 0;
    // The period-length edits of the axis-settings window (a model that scales itself).
    virtual void disablePeriodLengthEdits() = 0;
    // Repaints the axis's value box.
    virtual void refreshValueBox(AxisId axis) = 0;
    // Presentation of one axis: its value, or a device error in place of it.
    virtual void showAxisValue(AxisId axis) = 0;
    virtual void showAxisError(AxisId axis, int code) = 0;

    // The serial box's health: accepted frames so far, and whether it hung up.
    struct SerialHealth {
        std::uint64_t framesAccepted = 0;
        bool gone = false;
    };
    virtual SerialHealth serialHealth() const = 0;
    // X, Y and Z digits show positions that are no longer measured (grey) or live (red).
    virtual void setLinearDigitsStale(bool stale) = 0;
    virtual QString statusText() const = 0;

    // First cycle, serial path: key "COM" of "Schnittstelle" ("Error" when missing),
    // the port opening and the port search with its question to the operator.
    virtual QString readComSetting() = 0;
    virtual void openSerialPort() = 0;
    virtual void searchPortsAndAsk() = 0;
};

}  // namespace sorvana
