#pragma once
// Reading and writing the settings file as raw texts. What the texts mean is decided by
// SettingsValues.h; the texts go to the file exactly as they stand.

#include "settings/SettingsKeys.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sorvana {

class IniFile;

// What every read of the settings file gets for a missing key.
inline const QString kMissingSetting = QStringLiteral("Error");

// The maker's name, written to "Firma" by every save.
inline const QString kCompanyName = QStringLiteral("Tarvenik Messtechnik GmbH");

// One text per key of the file.
struct SettingsTexts {
    std::array<QString, kSettingsKeyCount> texts;

    QString& operator[](SettingsKey key) { return texts[static_cast<size_t>(key)]; }
    const QString& operator[](SettingsKey key) const { return texts[static_cast<size_t>(key)]; }
};

// Reads the keys of the load, in the load's order, each with the default "Error". The
// keys the load does not read ("Firma", the version texts, the device "Info") stay empty.
SettingsTexts readSettings(const IniFile& file);

struct SettingsWriteFailure {
    SettingsKey key;  // the first key that could not be written
    QString message;  // "In <file> kann nicht geschrieben werden"
};

// Writes every key in save order; "Firma" is always kCompanyName, whatever the texts
// hold. Stops at the first key that cannot be written; the keys before it stay written.
std::optional<SettingsWriteFailure> writeSettings(IniFile& file, const SettingsTexts& texts);

// The message for a settings file that cannot be written, the path in the system's form.
QString cannotWriteMessage(const QString& filePath);

// The key "COM" alone: the first readout cycle reads it, "Löschen" writes 0.
QString readComSetting(const IniFile& file);
bool writeComPort(IniFile& file, std::int32_t port);

}  // namespace sorvana
