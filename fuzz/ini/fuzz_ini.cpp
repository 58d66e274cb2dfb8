// The fuzz input is a settings file. Every key the load reads is read and interpreted,
// then one key is written, and the file must then read as before except for that key.
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "settings/FieldChecks.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace sorvana;

// Memory-backed when the system has it, so that the many writes stay cheap.
QString folderTemplate()
{
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // QTemporaryDir replaces the X's with a unique ending, so fuzzers running side by side don't
    // share a file.
    return base + QStringLiteral("/fuzz_ini-XXXXXX");
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

// The results are dropped: any text from the file has to pass through these calls without a fault.
void interpret(const SettingsTexts& texts)
{
    (void)settingsWereSaved(texts);
    (void)loadedComPort(texts);
    (void)bAxisWindowOn(texts);
    (void)thirdAxisRotaryOn(texts);
    (void)loadedAxisCount(texts);
    std::array<QString, 4> shifts;
    for (AxisId axis : kAllAxes) {
        (void)loadedReversed(texts, axis);
        (void)checkReferenceShift(axis, texts[referenceShiftKey(axis)], 0);
        (void)checkPeriodLength(texts[periodLengthKey(axis)]);
        (void)checkDecimals(texts[decimalsKey(axis)]);
        (void)loadPeriodLength(texts[periodLengthKey(axis)]);
        (void)loadDecimals(texts[decimalsKey(axis)]);
        // Filled by channel rather than in loop order, because the shifts are loaded together
        // after the loop.
        shifts[channelOf(axis)] = texts[referenceShiftKey(axis)];
    }
    (void)loadReferenceShifts(shifts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder serves the whole run and is removed at normal exit; after an abort no destructor
    // runs, so it stays behind with the failing file.
    static QTemporaryDir dir(folderTemplate());
    static const QString path = settingsFilePath(dir.path());
    {
        // The inner scope closes the file, flushing it to disk before IniFile reads it. Truncating
        // drops the rest of a longer previous input.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input file");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    IniFile ini(path);
    const SettingsTexts before = readSettings(ini);
    interpret(before);

    // The file's first byte also picks the key, so the same input repeats the same write. An empty
    // input has no byte to read and takes key 0.
    const auto written = static_cast<SettingsKey>(size > 0 ? data[0] % kSettingsKeyCount : 0);
    const SettingsKeyName name = settingsKeyName(written);
    const QString value = QStringLiteral("Prüfwert 1");
    const bool ok = ini.writeString(name.section.toString(), name.key.toString(), value);
    // A file above the limit must refuse the write; one of exactly the limit must still accept it.
    if (size > static_cast<std::size_t>(IniFile::kMaxFileSize)) {
        if (ok)
            fail("an oversized file was replaced");
        return 0;
    }
    if (!ok)
        fail("the write failed");
    if (ini.readString(name.section.toString(), name.key.toString(), kMissingSetting) != value)
        fail("the written value does not read back");
    const SettingsTexts after = readSettings(ini);
    for (SettingsKey key : settingsLoadOrder()) {
        // The written key is left out, since its text is meant to change.
        if (key != written && after[key] != before[key])
            fail("the write changed another key");
    }
    return 0;
}
