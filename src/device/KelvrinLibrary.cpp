/*
 * Loads the USB sensor library, binds its four entry points and passes it addresses inside the
 * device sample, so its results land there without a copy. startSensorLibrary drives the sequence:
 * loadSensorLibrary checks for USB support, searches the folders and has bind resolve the entries,
 * then install runs once on the sample. After that the returned object serves the calls for
 * samples and reference runs. The load state decides both the libraryActive flag and whether the
 * user sees a message.
 */
#include "device/KelvrinLibrary.h"

#include "platform/Dialogs.h"

#include <cstddef>
#include <utility>

namespace sorvana {

namespace {

// The type of "sensorwert": forty pointers to doubles.
template <std::size_t>
using DoubleOut = double*;
// Declared only for decltype and never called. DoubleOut ignores its index, so each index in the
// sequence adds one double* parameter.
template <std::size_t... I>
auto sensorwertType(std::index_sequence<I...>) -> void(KELVRIN_CALL*)(DoubleOut<I>...);
using SensorwertFn = decltype(sensorwertType(std::make_index_sequence<KelvrinLibrary::kSensorwertArguments>{}));

using SensorwertLocations = std::array<double*, KelvrinLibrary::kSensorwertArguments>;

// Spreads the array into separate arguments; the array index is the argument position.
template <std::size_t... I>
void callSensorwert(SensorwertFn fn, const SensorwertLocations& out, std::index_sequence<I...>)
{
    fn(out[I]...);
}

constexpr int kChannels = 12;
// The fixed positions below rest on 12 elements per array; another size would shift every later
// argument.
static_assert(std::tuple_size_v<decltype(DeviceSample::channelValue)> == kChannels);
static_assert(std::tuple_size_v<decltype(DeviceSample::channelReferenceState)> == kChannels);
static_assert(std::tuple_size_v<decltype(DeviceSample::channelErrorCode)> == kChannels);

// Argument order of "sensorwert": values, reference states, error codes (12 each),
// then status, version and two places the program does not use.
SensorwertLocations sensorwertLocations(DeviceSample& sample, std::array<double, 2>& scratch)
{
    SensorwertLocations out{};
    for (int i = 0; i < kChannels; ++i) {
        // Channel 2, for example, has its value at 2, its reference state at 14 and its error code
        // at 26.
        out[i] = &sample.channelValue[i];
        out[kChannels + i] = &sample.channelReferenceState[i];
        out[2 * kChannels + i] = &sample.channelErrorCode[i];
    }
    out[36] = &sample.status;
    out[37] = &sample.version;
    // Unused results still need a valid address to be written to.
    out[38] = &scratch[0];
    out[39] = &scratch[1];
    return out;
}

// Changes the pointer's type only. The compiler cannot check the signature against the library, so
// Fn must match it exactly.
template <typename Fn>
Fn entryAs(EntryPoint entry)
{
    return reinterpret_cast<Fn>(entry);
}

}  // namespace

QString sensorLibraryFileName()
{
#ifdef _WIN32
    return QStringLiteral("kelvrin.dll");
#else
    return QStringLiteral("libkelvrin.so");
#endif
}

QString sensorLibraryMissingMessage()
{
    return QStringLiteral("Die Datei \"%1\" wurde nicht gefunden!").arg(sensorLibraryFileName());
}

KelvrinLibrary::KelvrinLibrary(SharedLibrary library, const EntryPoints& entries)
    : library_(std::move(library)), entries_(entries)
{
}

std::unique_ptr<KelvrinLibrary> KelvrinLibrary::bind(SharedLibrary library)
{
    EntryPoints entries;
    entries.install = entryAs<InstallFn>(library.resolve("install"));
    // Kept in its general pointer type until the call, because SensorwertFn is known only in this
    // source file.
    entries.sensorwert = library.resolve("sensorwert");
    entries.close = entryAs<CloseFn>(library.resolve("USBClose"));
    entries.referenceRun = entryAs<ReferenceRunFn>(library.resolve("Ref_punkt_anfahren"));
    // All four or none: a bound object never has to test an entry before calling it.
    if (!entries.install || !entries.sensorwert || !entries.close || !entries.referenceRun)
        return nullptr;  // `library` unloads as it goes out of scope
    return std::unique_ptr<KelvrinLibrary>(new KelvrinLibrary(std::move(library), entries));
}

void KelvrinLibrary::install(DeviceSample& sample)
{
    // The first argument has no defined meaning; 0 is passed.
    entries_.install(0.0, kCallerIdentification, &sample.status, &installScratch_[0], &installScratch_[1],
                     &sample.productId, &installScratch_[2]);
}

void KelvrinLibrary::sensorwert(DeviceSample& sample)
{
    callSensorwert(entryAs<SensorwertFn>(entries_.sensorwert), sensorwertLocations(sample, sensorwertScratch_),
                   std::make_index_sequence<kSensorwertArguments>{});
}

void KelvrinLibrary::referenceRun(int axisNumber)
{
    // The entry takes the axis number as a double, so X goes out as 1.0.
    entries_.referenceRun(static_cast<double>(axisNumber));
}

void KelvrinLibrary::close()
{
    entries_.close();
}

LibraryLoadResult loadSensorLibrary(const QString& programFolder, const SensorLibrarySearch& search)
{
    LibraryLoadResult result;
    // Without USB support no folder is searched, and the Skipped state keeps startSensorLibrary
    // from showing a message.
    if (!usbSupportPresent(search.usbSupportMarker)) {
        result.state = LibraryLoadState::Skipped;
        result.detail = QStringLiteral("no USB support: %1 does not exist").arg(search.usbSupportMarker);
        return result;
    }
    const QStringList folders = trustedLibraryFolders(programFolder, search.systemFolders);
    SharedLibrary library = loadFromFolders(sensorLibraryFileName(), folders, &result.detail);
    if (!library.isLoaded()) {
        result.state = LibraryLoadState::Missing;
        return result;
    }
    // Read before the move below gives the library away; both detail texts after it need the path.
    const QString path = library.path();
    result.library = KelvrinLibrary::bind(std::move(library));
    if (!result.library) {
        result.state = LibraryLoadState::Dropped;
        result.detail = QStringLiteral("%1 lacks an entry point").arg(path);
        return result;
    }
    result.state = LibraryLoadState::Active;
    result.detail = path;
    return result;
}

std::unique_ptr<SensorLibrary> startSensorLibrary(const QString& programFolder, ReadoutCore& core, Dialogs& dialogs,
                                                  const SensorLibrarySearch& search)
{
    LibraryLoadResult result = loadSensorLibrary(programFolder, search);
    // Set on every outcome, so a failed load also clears an earlier true.
    core.state.libraryActive = result.state == LibraryLoadState::Active;
    // Only a file that was not found is reported; a library lacking an entry point leaves just the
    // inactive flag.
    if (result.state == LibraryLoadState::Missing)
        dialogs.error(sensorLibraryMissingMessage());
    // Runs before the caller gets the library, so status and product identifier are requested
    // ahead of any sensorwert call.
    if (result.library)
        result.library->install(core.sample);
    // A member of a local is not moved implicitly, and unique_ptr cannot be copied. The result is
    // null unless the state is Active.
    return std::move(result.library);
}

}  // namespace sorvana
