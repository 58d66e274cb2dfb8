/*
 * Locates the simulated sensor library among the build's output, copies it to where a test wants
 * it, and resets the environment variables that steer it. The environment is shared by the whole
 * process, so settings left by one test would reach the next.
 */
#include "support/SimulatedSensorLibrary.h"

#include "device/KelvrinLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace sorvana::test {

namespace {

// clearSensorSimulatorSettings() unsets just the names listed here; a further simulator setting
// has to be added to be cleared.
constexpr const char* kSensorSimulatorSettings[] = {
    "KELVRIN_SIM_PID",    "KELVRIN_SIM_VERSION", "KELVRIN_SIM_STATUS",     "KELVRIN_SIM_ERRORS",
    "KELVRIN_SIM_VALUES", "KELVRIN_SIM_MOTION",  "KELVRIN_SIM_REF_CYCLES", "KELVRIN_SIM_CONTROL",
};

}  // namespace

QString simulatedLibraryPath(SimulatedLibrary build)
{
    const bool complete = build == SimulatedLibrary::Complete;
#ifdef _WIN32
    const QString file = complete ? QStringLiteral("kelvrin.dll") : QStringLiteral("kelvrin_incomplete.dll");
#else
    const QString file = complete ? QStringLiteral("libkelvrin.so") : QStringLiteral("libkelvrin_incomplete.so");
#endif
    // SORVANA_BIN_DIR is a string literal from the build, joined to the rest at compile time.
    return QStringLiteral(SORVANA_BIN_DIR "/sensorlib/") + file;
}

void placeSimulatedLibrary(const QString& folder, SimulatedLibrary build)
{
    const QString source = simulatedLibraryPath(build);
    ASSERT_TRUE(QFileInfo::exists(source)) << "simulated library not built: " << source.toStdString();
    const QString target = QDir(folder).filePath(sensorLibraryFileName());
    // QFile::copy() does not overwrite, so the folder must not hold a library of that name yet.
    ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
}

void clearSensorSimulatorSettings()
{
    for (const char* name : kSensorSimulatorSettings)
        qunsetenv(name);
}

void writeFile(const QString& path, const QByteArray& content)
{
    // The file is closed when it goes out of scope, so a reader can open it once this function has
    // returned.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

}  // namespace sorvana::test
