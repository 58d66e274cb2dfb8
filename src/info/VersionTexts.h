#pragma once
// The program's version information, as the settings file and the info window show it.

#include <QString>

namespace sorvana {

struct VersionTexts {
    QString comments;          // "Kommentar"
    QString libraryVersion;    // product version of the sensor library file, empty without one
    QString fileVersion;       // of the program
    QString productVersion;    // of the program
    QString copyright;
};

VersionTexts programVersionTexts();

}  // namespace sorvana
