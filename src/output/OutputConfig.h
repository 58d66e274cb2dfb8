#pragma once
// What the settings of "[Datenausgabe]" mean: off, a broker to connect to with the topics
// of this machine, or settings that are refused with a German message. Also the topic
// names, whose machine level can never add levels or wildcards.

#include "settings/DataOutputSettings.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvana {

inline constexpr int kDefaultBrokerPort = 1883;
inline constexpr int kDefaultTlsBrokerPort = 8883;
inline const QString kTopicRoot = QStringLiteral("sorvana");
// A longer machine name is cut in its topic level (and in the messages).
inline constexpr int kMachineNameMaxLength = 100;

struct BrokerAddress {
    QString host;
    int port = kDefaultBrokerPort;
    QString text() const;  // "host:port", "[::1]:1883"
};

// "host", "host:port", "[v6-address]" or "[v6-address]:port" (blanks around ignored);
// nothing for any other text.
std::optional<BrokerAddress> parseBroker(const QString& text, int defaultPort);

// The machine's name: the setting, or the computer's name when the setting is empty.
QString machineName(const QString& setting, const QString& hostName);

// The name as one topic level: "/", "+", "#", control characters and lone surrogates each
// become "_"; an empty name becomes "_".
QString machineTopicLevel(const QString& name);

// "sorvana/<level>/<leaf>" as UTF-8.
QByteArray outputTopic(const QString& machineLevel, const char* leaf);

struct OutputConfig {
    BrokerAddress broker;
    QString machine;       // as it stands in the messages
    QString machineLevel;  // as it stands in the topics
    bool tls = false;
    QString caFile;
    QString user;
    std::optional<QByteArray> password;  // read from the password file; never shown

    QByteArray topic(const char* leaf) const { return outputTopic(machineLevel, leaf); }
};

struct OutputDecision {
    enum class Kind { Off, Connect, Refused } kind = Kind::Off;
    OutputConfig config;  // Connect
    QString message;      // Refused
};

// Reads the password file (through the platform's check of who can read it) when one is named.
OutputDecision decideOutput(const DataOutputSettings& settings, const QString& hostName);

// The messages of refused settings.
QString invalidBrokerMessage(const QString& broker);
QString missingCaFileMessage();
QString unreadableCaFileMessage(const QString& path);
QString missingUserMessage();

}  // namespace sorvana
