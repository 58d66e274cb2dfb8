#pragma once
// The simulated sensor library the build puts next to the tests, and its settings.

#include <QByteArray>
#include <QString>

namespace sorvana::test {

// The builds of the simulated library: all four entry points, or without "USBClose".
enum class SimulatedLibrary { Complete, WithoutClose };

// Where the build put it.
QString simulatedLibraryPath(SimulatedLibrary build = SimulatedLibrary::Complete);

// Copies the build into `folder` under the sensor library's own file name.
void placeSimulatedLibrary(const QString& folder, SimulatedLibrary build = SimulatedLibrary::Complete);

// Unsets every KELVRIN_SIM_* setting: the simulator reads them when "install" is called,
// and a test must not inherit another's.
void clearSensorSimulatorSettings();

// Writes `content` to `path`, replacing the file (e.g. the simulator's control file).
void writeFile(const QString& path, const QByteArray& content);

}  // namespace sorvana::test
