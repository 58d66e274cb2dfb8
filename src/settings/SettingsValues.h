#pragma once
// What the texts of the settings file mean for the load, and the texts the save writes.

#include "core/ReadoutCore.h"
#include "settings/SettingsFile.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace sorvana {

// Texts of the setting fields when no settings were ever saved (and at start).
inline const QString kDefaultReferenceShiftText = QStringLiteral("0");
inline const QString kDefaultPeriodLengthText = QStringLiteral("1");
inline const QString kDefaultDecimalsText = QStringLiteral("3");

// "Anzeige" is present: settings were saved before. Otherwise the load uses the defaults.
bool settingsWereSaved(const SettingsTexts& texts);

// The port number of a "COM" text: a whole decimal number from 0 to 2147483647 (an
// optional "+" allowed). Anything else, "Error" included, is 0, no port.
std::int32_t comPortNumber(const QString& comText);

// The port the load sets: nothing when "COM" is missing (the port stays as it is),
// otherwise comPortNumber.
std::optional<std::int32_t> loadedComPort(const SettingsTexts& texts);

// The B-axis window is on unless "B-Achse" is exactly "false" (a missing key means on).
bool bAxisWindowOn(const SettingsTexts& texts);

// "Dritte Achse auf Drehachse" is exactly "true".
bool thirdAxisRotaryOn(const SettingsTexts& texts);

// The count direction the load leaves: reversed when "Umkehr <axis>" is exactly "true",
// else normal when "Normal <axis>" is exactly "true", else nothing (unchanged).
std::optional<bool> loadedReversed(const SettingsTexts& texts, AxisId axis);

// The axis count of "Anzeige": exactly "1", "2" or "3"; anything else leaves it unchanged.
std::optional<int> loadedAxisCount(const SettingsTexts& texts);

// "true" or "false" exactly; anything else, a missing key included, is nothing.
std::optional<bool> loadedFlag(const QString& text);

// "true" or "false", as the save writes a check mark.
QString settingsBoolText(bool value);

}  // namespace sorvana
