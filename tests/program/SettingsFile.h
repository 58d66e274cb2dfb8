#pragma once
// The settings file of a program folder for the whole-program runs (tests and benchmarks).

#include <QString>

namespace sorvana::program {

// Writes the settings file into `folder` as the Windows program writes it (Windows-1252,
// CRLF): the port `comPort`, three axes in µm with three decimals, the B-axis window on or
// off. False when the file cannot be written.
bool writeSettingsFile(const QString& folder, int comPort, bool bAxisWindow);

}  // namespace sorvana::program
