/*
 * Ties each SettingsKey to its section and key text in the settings file and gives the orders for
 * saving and loading. The enumerator's number is the link between them: it indexes the name table,
 * it is the place in the save order, and the per-axis functions add a channel to the first key of
 * a block. The name table and the blocks must therefore follow the enum's order exactly. The load
 * order is built by hand and leaves out the keys that are only written.
 */
#include "settings/SettingsKeys.h"

#include <QtGlobal>

namespace sorvana {

namespace {

constexpr QStringView kInfo = u"Info";
constexpr QStringView kVersions = u"Versionsinfo";
constexpr QStringView kPort = u"Schnittstelle";
constexpr QStringView kBAxis = u"B-Achse";
constexpr QStringView kDisplay = u"Anzeige";
constexpr QStringView kNames = u"Achsenname";
constexpr QStringView kDirection = u"Zählrichtung";
constexpr QStringView kShift = u"Referenzpunktverschiebung";
constexpr QStringView kPeriod = u"Periodenlänge";
constexpr QStringView kDecimals = u"Nachkommastelle";
constexpr QStringView kAxis = u"Achse";
constexpr QStringView kUnit = u"Einheit";
constexpr QStringView kOperation = u"Bedienung";
constexpr QStringView kHoles = u"Lochbild";

// Indexed by SettingsKey.
constexpr std::array<SettingsKeyName, kSettingsKeyCount> kNamesTable{{
    {kInfo, u"Firma"},
    {kVersions, u"Kommentar"},
    {kVersions, u"Dateiversion DLL"},
    {kVersions, u"Dateiversion EXE"},
    {kVersions, u"Produktversion EXE"},
    {kVersions, u"Copyright"},
    {kPort, u"COM"},
    {kPort, u"Info"},
    {kBAxis, u"B-Achse"},
    {kDisplay, u"Anzeige"},
    {kNames, u"1."}, {kNames, u"2."}, {kNames, u"3."},
    {kDirection, u"Normal X"}, {kDirection, u"Normal Y"}, {kDirection, u"Normal Z"}, {kDirection, u"Normal B"},
    {kDirection, u"Umkehr X"}, {kDirection, u"Umkehr Y"}, {kDirection, u"Umkehr Z"}, {kDirection, u"Umkehr B"},
    {kShift, u"Referenzpunktverschiebung X"}, {kShift, u"Referenzpunktverschiebung Y"},
    {kShift, u"Referenzpunktverschiebung Z"}, {kShift, u"Referenzpunktverschiebung B"},
    {kPeriod, u"Periodenlänge X"}, {kPeriod, u"Periodenlänge Y"},
    {kPeriod, u"Periodenlänge Z"}, {kPeriod, u"Periodenlänge B"},
    {kDecimals, u"Nachkommastelle X"}, {kDecimals, u"Nachkommastelle Y"},
    {kDecimals, u"Nachkommastelle Z"}, {kDecimals, u"Nachkommastelle B"},
    {kAxis, u"Dritte Achse auf Drehachse"},
    {kUnit, u"Zoll"},
    {kOperation, u"Tastenfeld"},
    {kHoles, u"Restweg"},
}};

// Needs the keys of a block declared next to each other in channel order: NormalX plus channel 2
// is NormalZ. Another key put inside a block would shift the axes behind it.
SettingsKey offset(SettingsKey first, AxisId axis)
{
    return static_cast<SettingsKey>(static_cast<int>(first) + channelOf(axis));
}

}  // namespace

SettingsKeyName settingsKeyName(SettingsKey key)
{
    // There is no range check, so the key must be a real enumerator. A table with one entry too
    // few would still compile and leave an empty name at its end.
    return kNamesTable[static_cast<size_t>(key)];
}

std::array<SettingsKey, kSettingsKeyCount> settingsSaveOrder()
{
    std::array<SettingsKey, kSettingsKeyCount> order{};
    for (int i = 0; i < kSettingsKeyCount; ++i)
        order[i] = static_cast<SettingsKey>(i);
    return order;
}

std::array<SettingsKey, kLoadedKeyCount> settingsLoadOrder()
{
    std::array<SettingsKey, kLoadedKeyCount> order{};
    size_t n = 0;
    order[n++] = SettingsKey::Com;
    order[n++] = SettingsKey::BAxis;
    order[n++] = SettingsKey::AxisCount;
    for (AxisId a : kLinearAxes)
        order[n++] = nameKey(a);
    // Five groups of four axes give 20 keys; with the 3 before the names, the 3 names and the 4
    // below, that makes the 30 of kLoadedKeyCount. A new key needs that constant raised too, or
    // the writes run past the array before the assert is reached.
    for (auto keyOf : {normalKey, reverseKey, referenceShiftKey, periodLengthKey, decimalsKey}) {
        for (AxisId a : kAllAxes)
            order[n++] = keyOf(a);
    }
    order[n++] = SettingsKey::ThirdAxisRotary;
    order[n++] = SettingsKey::Inches;
    order[n++] = SettingsKey::Keypad;
    order[n++] = SettingsKey::DistanceToGo;
    Q_ASSERT(n == order.size());
    return order;
}

SettingsKey nameKey(AxisId axis)
{
    Q_ASSERT(axis != AxisId::B);
    // Where asserts are compiled out, B gets Z's name key, because NameX plus 3 would be NormalX,
    // a count-direction key.
    return offset(SettingsKey::NameX, axis == AxisId::B ? AxisId::Z : axis);
}

SettingsKey normalKey(AxisId axis) { return offset(SettingsKey::NormalX, axis); }
SettingsKey reverseKey(AxisId axis) { return offset(SettingsKey::ReverseX, axis); }
SettingsKey referenceShiftKey(AxisId axis) { return offset(SettingsKey::ReferenceShiftX, axis); }
SettingsKey periodLengthKey(AxisId axis) { return offset(SettingsKey::PeriodLengthX, axis); }
SettingsKey decimalsKey(AxisId axis) { return offset(SettingsKey::DecimalsX, axis); }

}  // namespace sorvana
