#pragma once
// Sections and keys of the settings file "Sorvana_Fräsen.ini".

#include "core/ReadoutCore.h"

#include <QStringView>

#include <array>

namespace sorvana {

// Every key of the file, in the order in which the save writes them (a new file has
// exactly this order).
enum class SettingsKey {
    Firma,
    Kommentar,
    DllFileVersion,
    ExeFileVersion,
    ExeProductVersion,
    Copyright,
    Com,
    DeviceInfo,
    BAxis,
    AxisCount,
    NameX, NameY, NameZ,
    NormalX, NormalY, NormalZ, NormalB,
    ReverseX, ReverseY, ReverseZ, ReverseB,
    ReferenceShiftX, ReferenceShiftY, ReferenceShiftZ, ReferenceShiftB,
    PeriodLengthX, PeriodLengthY, PeriodLengthZ, PeriodLengthB,
    DecimalsX, DecimalsY, DecimalsZ, DecimalsB,
    ThirdAxisRotary,
    // Added by this program: X, Y, Z in inches. The Windows program ignores it, and a
    // file without it means millimetres.
    Inches,
    // Added by this program: number entries take the on-screen keypad. Without it the
    // program decides by the machine (a touchscreen and no keyboard).
    Keypad,
    // Added by this program: the hole guides show the distance still to go.
    DistanceToGo,
};

inline constexpr int kSettingsKeyCount = static_cast<int>(SettingsKey::DistanceToGo) + 1;

struct SettingsKeyName {
    QStringView section;
    QStringView key;
};

// Section and key of a setting as they stand in the file.
SettingsKeyName settingsKeyName(SettingsKey key);

// All keys in save order.
std::array<SettingsKey, kSettingsKeyCount> settingsSaveOrder();

// The keys the load reads, in the order it reads them: "COM", "B-Achse", "Anzeige",
// the three names, the eight count-direction keys, the four reference shifts, period
// lengths and decimals, "Dritte Achse auf Drehachse", "Zoll", "Tastenfeld", "Restweg".
inline constexpr int kLoadedKeyCount = 30;
std::array<SettingsKey, kLoadedKeyCount> settingsLoadOrder();

// Per-axis keys. nameKey accepts X, Y and Z only: the B axis has no name key.
SettingsKey nameKey(AxisId axis);
SettingsKey normalKey(AxisId axis);
SettingsKey reverseKey(AxisId axis);
SettingsKey referenceShiftKey(AxisId axis);
SettingsKey periodLengthKey(AxisId axis);
SettingsKey decimalsKey(AxisId axis);

}  // namespace sorvana
