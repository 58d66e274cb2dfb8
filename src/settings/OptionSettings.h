#pragma once
// Keys of the settings file that belong to features added by this program, each read and
// written on its own (the Windows program ignores them; "Speichern" of the main window
// leaves them alone):
//
//   [Antasten]
//   Kantentaster=6        the edge finder's diameter in mm, as the probing window gives it;
//                         written at once whenever it changes
//   [Anzeige]
//   Vorschub=true         the feed beside the moving axis ("Vorschub anzeigen"); written by
//                         "Speichern", a missing key means off

#include <QString>

#include <optional>

namespace sorvana {

class IniFile;

// The diameter's text as kept; empty without one.
QString readFinderDiameter(const IniFile& file);
// Writes that key alone. The message when it cannot be written, none when it was.
std::optional<QString> writeFinderDiameter(IniFile& file, const QString& text);

// "Vorschub anzeigen": exactly "true" is on, anything else (a missing key too) off.
bool readFeedShown(const IniFile& file);
std::optional<QString> writeFeedShown(IniFile& file, bool shown);

}  // namespace sorvana
