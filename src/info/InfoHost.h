#pragma once
// What the info window needs of the rest of the program.

#include <QString>
#include <QStringList>

namespace sorvana {

class InfoHost {
public:
    virtual ~InfoHost() = default;
    // The device `version` of the newest sample; not 0 when a USB device is identified.
    virtual double deviceVersion() const = 0;
    // `deviceDescription` of the identified device.
    virtual QString deviceDescription() const = 0;
    // The text of the first panel of the main window's status bar (the connection state).
    virtual QString connectionStatusText() const = 0;
    // One line per axis on its scale's error compensation (factor and table).
    virtual QStringList compensationLines() const = 0;
    // Brings the main window in front of the other windows of the program.
    virtual void bringMainWindowToFront() = 0;
};

}  // namespace sorvana
