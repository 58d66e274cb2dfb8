#pragma once
// The maker's USB sensor library: found in trusted folders, bound by its four entry
// points, and fed the device sample's fields in the order the library expects.

#include "core/SensorLibrary.h"
#include "platform/LibraryLoader.h"
#include "platform/UsbSupport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// Calling convention of the library's entry points: stdcall on 32-bit Windows, the
// platform's only convention elsewhere. Every float argument is a 64-bit double.
#if defined(_WIN32) && !defined(_WIN64)
#define KELVRIN_CALL __stdcall
#else
#define KELVRIN_CALL
#endif

namespace sorvana {

class Dialogs;
struct ReadoutCore;

// The library's file name on this platform: "libkelvrin.so" on Linux, "kelvrin.dll" on Windows.
QString sensorLibraryFileName();
// Shown once when the library cannot be loaded; names this platform's file.
QString sensorLibraryMissingMessage();

class KelvrinLibrary final : public SensorLibrary {
public:
    // Passed to "install" as the caller's identification.
    static constexpr double kCallerIdentification = 2601.0;

    // The binding when `library` exports "install", "sensorwert", "USBClose" and
    // "Ref_punkt_anfahren"; otherwise nullptr, and the library is unloaded.
    static std::unique_ptr<KelvrinLibrary> bind(SharedLibrary library);

    void install(DeviceSample& sample) override;
    void sensorwert(DeviceSample& sample) override;
    void referenceRun(int axisNumber) override;
    void close() override;

    QString path() const { return library_.path(); }

    using InstallFn = void(KELVRIN_CALL*)(double, double, double*, double*, double*, double*, double*);
    using ReferenceRunFn = void(KELVRIN_CALL*)(double);
    using CloseFn = void(KELVRIN_CALL*)();
    static constexpr int kSensorwertArguments = 40;

private:
    struct EntryPoints {
        InstallFn install = nullptr;
        EntryPoint sensorwert = nullptr;  // 40 x double*; called through callSensorwert
        CloseFn close = nullptr;
        ReferenceRunFn referenceRun = nullptr;
    };
    KelvrinLibrary(SharedLibrary library, const EntryPoints& entries);

    SharedLibrary library_;
    EntryPoints entries_;
    // Places for the values the program does not use; the library may write them.
    std::array<double, 3> installScratch_{};
    std::array<double, 2> sensorwertScratch_{};
};

enum class LibraryLoadState {
    Skipped,  // no USB support on this system; nothing tried, nothing shown
    Missing,  // the file is in no trusted folder or does not load; the caller shows the message once
    Dropped,  // loaded but an entry point is missing; unloaded again, nothing shown
    Active,   // all four entry points resolved
};

struct LibraryLoadResult {
    LibraryLoadState state = LibraryLoadState::Skipped;
    std::unique_ptr<SensorLibrary> library;  // set only when Active
    QString detail;                           // why it was not loaded, for diagnosis only
};

// Where the loader looks. The defaults are this system's; tests put temporary folders in.
struct SensorLibrarySearch {
    QStringList systemFolders = systemLibraryFolders();
    QString usbSupportMarker = usbSupportMarkerPath();
};

// Loads the library from the program folder (an absolute path), then from the system's
// library folders; never from the working directory. Calls no entry point.
LibraryLoadResult loadSensorLibrary(const QString& programFolder, const SensorLibrarySearch& search = {});

// The loading step of the start sequence: loads the library; when it is missing shows
// the message; when it is active sets `libraryActive` and calls "install" with the
// sample. Returns the active library or nullptr.
std::unique_ptr<SensorLibrary> startSensorLibrary(const QString& programFolder, ReadoutCore& core, Dialogs& dialogs,
                                                  const SensorLibrarySearch& search = {});

}  // namespace sorvana
