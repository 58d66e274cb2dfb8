/*
 * Reads and writes two single options of the settings file, the edge finder's diameter and the
 * feed display. Both writers go through one helper that touches just the given key and turns a
 * failure into the message to show.
 */
#include "settings/OptionSettings.h"

#include "platform/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

namespace sorvana {

namespace {

const QString kProbingSection = QStringLiteral("Antasten");
const QString kFinderKey = QStringLiteral("Kantentaster");
const QString kDisplaySection = QStringLiteral("Anzeige");
const QString kFeedKey = QStringLiteral("Vorschub");

std::optional<QString> write(IniFile& file, const QString& section, const QString& key, const QString& value)
{
    if (file.writeString(section, key, value))
        return std::nullopt;
    return cannotWriteMessage(file.path());
}

}  // namespace

QString readFinderDiameter(const IniFile& file)
{
    // Handed on as text without parsing, so the caller has to check that it is a number.
    return file.readString(kProbingSection, kFinderKey, QString());
}

std::optional<QString> writeFinderDiameter(IniFile& file, const QString& text)
{
    return write(file, kProbingSection, kFinderKey, text);
}

bool readFeedShown(const IniFile& file)
{
    // A text that loadedFlag gives no value for counts as off, like a missing key.
    return loadedFlag(file.readString(kDisplaySection, kFeedKey, QString())).value_or(false);
}

std::optional<QString> writeFeedShown(IniFile& file, bool shown)
{
    return write(file, kDisplaySection, kFeedKey, settingsBoolText(shown));
}

}  // namespace sorvana
