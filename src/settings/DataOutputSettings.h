#pragma once
// The section "[Datenausgabe]" of the settings file: where the measured values go to the
// shop floor (an MQTT broker). The Windows program does not know the section and keeps it
// untouched; a file without it means no data output and no network connection at all.

#include <QString>

#include <optional>

namespace sorvana {

class IniFile;

inline const QString kDataOutputSection = QStringLiteral("Datenausgabe");

// The keys as the file holds them, texts as typed (a missing key reads as empty).
struct DataOutputSettings {
    QString broker;        // "Broker": "host:port"; empty means off
    QString machine;       // "Maschine": the machine's name in the topics; empty: the computer's name
    bool tls = false;      // "TLS": exactly "true" switches it on
    QString caFile;        // "CA-Datei": the certificate authority the broker's certificate is checked against
    QString user;          // "Benutzer"
    QString passwordFile;  // "Passwortdatei": a file that holds the password (never the password itself)

    bool operator==(const DataOutputSettings&) const = default;
};

DataOutputSettings readDataOutputSettings(const IniFile& file);

// Writes the six keys of the section and nothing else; the message "In <file> kann nicht
// geschrieben werden" when a key could not be written (the keys before it stay written).
std::optional<QString> writeDataOutputSettings(IniFile& file, const DataOutputSettings& settings);

}  // namespace sorvana
