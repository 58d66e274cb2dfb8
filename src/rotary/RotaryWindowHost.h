#pragma once
// What the B-axis window needs from the rest of the program; the application answers it.

#include "journal/JournalFormat.h"

#include <QString>

#include <functional>

namespace sorvana {

class RotaryWindowHost {
public:
    virtual ~RotaryWindowHost() = default;
    // Runs an operator's change of B's datum and records it for undo; the operation's
    // message comes back (empty when none).
    virtual QString changeDatum(DatumKind kind, const std::function<QString()>& operation) = 0;
    // First panel of the main window's status bar.
    virtual void setStatusText(const QString& text) = 0;
    // Tells the sensor library to run to the reference mark of the axis (B is 4). Called
    // only while the library is active.
    virtual void referenceRun(int axisNumber) = 0;
};

}  // namespace sorvana
