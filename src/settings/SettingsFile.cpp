/*
 * Moves all settings between the file and a set of texts, without interpreting them. Section and
 * key names come from settingsKeyName for both directions, and separate lists give the order of
 * loading and saving.
 */
#include "settings/SettingsFile.h"

#include "platform/IniFile.h"

#include <QDir>

namespace sorvana {

namespace {

QString readKey(const IniFile& file, SettingsKey key)
{
    const SettingsKeyName name = settingsKeyName(key);
    // A missing key yields kMissingSetting, which callers can tell from a text that was read.
    return file.readString(name.section.toString(), name.key.toString(), kMissingSetting);
}

bool writeKey(IniFile& file, SettingsKey key, const QString& value)
{
    const SettingsKeyName name = settingsKeyName(key);
    return file.writeString(name.section.toString(), name.key.toString(), value);
}

}  // namespace

SettingsTexts readSettings(const IniFile& file)
{
    SettingsTexts texts;
    for (SettingsKey key : settingsLoadOrder())
        texts[key] = readKey(file, key);
    return texts;
}

std::optional<SettingsWriteFailure> writeSettings(IniFile& file, const SettingsTexts& texts)
{
    for (SettingsKey key : settingsSaveOrder()) {
        // Firma is written from the constant, whatever the texts hold for it.
        const QString& value = key == SettingsKey::Firma ? kCompanyName : texts[key];
        if (!writeKey(file, key, value))
            return SettingsWriteFailure{key, cannotWriteMessage(file.path())};
    }
    return std::nullopt;
}

QString cannotWriteMessage(const QString& filePath)
{
    // Shows the path in the platform's own form, with backslashes on Windows.
    return QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(filePath));
}

QString readComSetting(const IniFile& file)
{
    return readKey(file, SettingsKey::Com);
}

bool writeComPort(IniFile& file, std::int32_t port)
{
    return writeKey(file, SettingsKey::Com, QString::number(port));
}

}  // namespace sorvana
