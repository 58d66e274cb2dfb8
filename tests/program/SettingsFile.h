#pragma once
// The settings file of a program folder for the whole-program runs (tests and benchmarks).

#include <QString>
#include <QStringList>

namespace sorvana::program {

// Writes the settings file into `folder` as the Windows program writes it (Windows-1252,
// CRLF): the port `comPort`, three axes in µm with three decimals, the B-axis window on or
// off, then `extraLines` as they are. False when the file cannot be written.
bool writeSettingsFile(const QString& folder, int comPort, bool bAxisWindow, const QStringList& extraLines = {});

}  // namespace sorvana::program
