#pragma once
// What the B-axis window needs from the rest of the program. The main window provides it.

#include <QString>

namespace sorvana {

class RotaryWindowHost {
public:
    virtual ~RotaryWindowHost() = default;
    // First panel of the main window's status bar.
    virtual void setStatusText(const QString& text) = 0;
    // Tells the sensor library to run to the reference mark of the axis (B is 4). Called
    // only while the library is active.
    virtual void referenceRun(int axisNumber) = 0;
};

}  // namespace sorvana
