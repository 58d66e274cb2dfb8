/*
 * Maps the data output section of the settings file to a DataOutputSettings value and back.
 * Reading and writing share the key names below, so a name changed here changes for both, and
 * existing files would then read as empty for that key.
 */
#include "settings/DataOutputSettings.h"

#include "platform/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

namespace sorvana {

namespace {

const QString kBroker = QStringLiteral("Broker");
const QString kMachine = QStringLiteral("Maschine");
const QString kTls = QStringLiteral("TLS");
const QString kCaFile = QStringLiteral("CA-Datei");
const QString kUser = QStringLiteral("Benutzer");
const QString kPasswordFile = QStringLiteral("Passwortdatei");

}  // namespace

DataOutputSettings readDataOutputSettings(const IniFile& file)
{
    auto read = [&](const QString& key) { return file.readString(kDataOutputSection, key, QString()); };
    DataOutputSettings s;
    s.broker = read(kBroker);
    s.machine = read(kMachine);
    // Compared exactly: "True", "1" or a missing key leave TLS off.
    s.tls = read(kTls) == QLatin1String("true");
    s.caFile = read(kCaFile);
    s.user = read(kUser);
    s.passwordFile = read(kPasswordFile);
    return s;
}

std::optional<QString> writeDataOutputSettings(IniFile& file, const DataOutputSettings& settings)
{
    // The pairs refer to the key constants and hold copies of the values; their order is the order
    // of writing.
    const std::pair<const QString&, QString> keys[] = {
        {kBroker, settings.broker},
        {kMachine, settings.machine},
        {kTls, settingsBoolText(settings.tls)},
        {kCaFile, settings.caFile},
        {kUser, settings.user},
        {kPasswordFile, settings.passwordFile},
    };
    // The first failed write ends the loop, so the later keys are not attempted.
    for (const auto& [key, value] : keys)
        if (!file.writeString(kDataOutputSection, key, value))
            return cannotWriteMessage(file.path());
    return std::nullopt;
}

}  // namespace sorvana
