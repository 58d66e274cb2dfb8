#pragma once
// What the window "Datenausgabe" asks of the program: the settings as the file holds them,
// taking over edited ones (written and applied), and the connection's state.

#include "settings/DataOutputSettings.h"

#include <QString>

#include <optional>

namespace sorvana {

class DataOutputHost {
public:
    virtual ~DataOutputHost() = default;
    // The keys of "[Datenausgabe]" as the settings file holds them now.
    virtual DataOutputSettings dataOutputSettings() const = 0;
    // Writes the keys of "[Datenausgabe]" alone and connects anew; the message when the
    // file cannot be written or the settings are refused.
    virtual std::optional<QString> takeOverDataOutputSettings(const DataOutputSettings& settings) = 0;
    // The connection's state as the window shows it.
    virtual QString dataOutputStatusText() const = 0;
    // The machine's name when the setting is empty: the computer's name.
    virtual QString computerName() const = 0;
};

}  // namespace sorvana
