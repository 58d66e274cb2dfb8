#pragma once
// What the readout cycle needs from the windows. The main window
// implements it; the cycle's tests use a recording double.

#include "core/ReadoutCore.h"

#include <optional>

#include <QString>

namespace sorvana {

// Whether the axis's scale is error-compensated: not at all; by its factor and its table;
// or its table waits for the reference mark (only the factor, if any, acts yet).
enum class CompensationMark { None, Compensated, AwaitingReference };

// What one axis shows after a cycle: the final text, its colour, and whether a device
// error stands in place of the value.
struct AxisPicture {
    // X, Y, Z: drawn right-aligned in the value box (a value comes after 16 blanks that
    // wipe out a longer text); B: the text of its value label.
    QString text;
    // Red while a device delivers the positions, grey otherwise, green at the target of
    // the bolt-hole circle (X and Y).
    int errorCode = 0;  // 0: a value
    // X, Y, Z entered or left the error layout in this cycle: the layout rule fits the
    // digits to the new text.
    bool errorLayoutChanged = false;
    ReadingColour colour = ReadingColour::Red;
    // The digits are the distance still to go to the current hole (the letter says so).
    bool remaining = false;
    // The position as the digits would show it without the distance to go (the same as
    // `text` while `remaining` is false).
    QString positionText;
    // B with an error: the size of its text; none keeps the size it has.
    std::optional<int> rotaryErrorFontSize;
    CompensationMark compensation = CompensationMark::None;
};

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
    // The axis's reference mark was found (its "Ref… OK" caption was just set).
    virtual void referenceFound(AxisId axis) = 0;
    // Paints what one axis shows after the cycle (X, Y, Z in the main window, B in its window).
    virtual void showAxis(AxisId axis, const AxisPicture& picture) = 0;

    // Status-bar panel 0 as it stands (kept while the serial box is silent).
    virtual QString statusText() const = 0;

    // First cycle, serial path: key "COM" of "Schnittstelle" ("Error" when missing),
    // the port opening and the port search with its question to the operator.
    virtual QString readComSetting() = 0;
    virtual void openSerialPort() = 0;
    virtual void searchPortsAndAsk() = 0;
};

}  // namespace sorvana
