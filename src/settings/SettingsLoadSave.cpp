/*
 * Turns the texts of the settings file into one SettingsLoadDecision, and the model back into the
 * texts of the next save. The load first copies the model's values into the decision, then lets
 * either the saved texts or the defaults overwrite them. The model is only read here; the caller
 * applies the result and shows the messages gathered from the number checks. The save goes the
 * other way and writes texts the load's readers understand, so the two sides have to change
 * together.
 */
#include "settings/SettingsLoadSave.h"

#include "settings/FieldChecks.h"
#include "settings/SettingsValues.h"

namespace sorvana {

namespace {

constexpr SettingField kFieldKinds[3] = {SettingField::ReferenceShift, SettingField::PeriodLength,
                                         SettingField::Decimals};

// The first index is the kind, the second the channel, so the values of SettingField have to be 0,
// 1 and 2.
QString& fieldText(SettingFieldTexts& texts, SettingField kind, AxisId axis)
{
    return texts[static_cast<size_t>(kind)][static_cast<size_t>(channelOf(axis))];
}

const QString& fieldText(const SettingFieldTexts& texts, SettingField kind, AxisId axis)
{
    return texts[static_cast<size_t>(kind)][static_cast<size_t>(channelOf(axis))];
}

// The defaults of a start without saved settings; the numbers stay as the model has them.
void decideDefaults(SettingsLoadDecision& d)
{
    // Indexed by SettingField, so the three must stand in the enum's order: shift, period length,
    // decimals.
    const QString defaults[3] = {kDefaultReferenceShiftText, kDefaultPeriodLengthText, kDefaultDecimalsText};
    for (SettingField kind : kFieldKinds)
        for (AxisId a : kAllAxes)
            fieldText(d.fieldTexts, kind, a) = defaults[static_cast<int>(kind)];
    // Besides the twelve texts only the axis count and the names get defaults. Port, units and
    // count directions keep what was copied from the model, and no check runs, so there are no
    // messages.
    d.axisCount = 3;
    for (AxisId a : kLinearAxes)
        d.names[channelOf(a)] = axisLetter(a);
}

// Expects d to hold the model's values already: where a reader returns nothing, they simply stay
// in place.
void decideSaved(SettingsLoadDecision& d, const SettingsTexts& texts, const QLocale& locale)
{
    // The fields take the file's texts whole (a number the settings window wrote from an
    // expression may be longer than anyone types); the numbers are parsed from them.
    for (SettingField kind : kFieldKinds)
        for (AxisId a : kAllAxes)
            fieldText(d.fieldTexts, kind, a) = texts[settingFieldKey(kind, a)];

    // A missing "COM" keeps the model's port, but a text that is present and no valid number sets
    // 0.
    if (const auto port = loadedComPort(texts))
        d.comPort = *port;
    d.bAxisWindowOn = bAxisWindowOn(texts);
    d.showBAxisWindow = d.bAxisWindowOn;
    d.thirdAxisRotary = thirdAxisRotaryOn(texts);
    d.lengthUnit = lengthUnitFromSettingText(texts[SettingsKey::Inches]);
    d.keypad = loadedFlag(texts[SettingsKey::Keypad]);
    // A missing or unknown text ends as false here, whereas the keypad above stays without a value
    // so that the machine can decide.
    d.distanceToGo = loadedFlag(texts[SettingsKey::DistanceToGo]).value_or(false);

    for (AxisId a : kAllAxes) {
        // Number and messages are taken separately: without a number the model's value stays,
        // while the field still shows the file's text.
        const FieldCheck c = loadPeriodLength(fieldText(d.fieldTexts, SettingField::PeriodLength, a), locale);
        if (c.store)
            d.periodLength[channelOf(a)] = *c.store;
        d.numberMessages << c.messages;
    }
    for (AxisId a : kAllAxes) {
        const FieldCheck c = loadDecimals(fieldText(d.fieldTexts, SettingField::Decimals, a), locale);
        if (c.store)
            d.decimals[channelOf(a)] = *c.store;
        d.numberMessages << c.messages;
    }

    if (const auto count = loadedAxisCount(texts))
        d.axisCount = *count;
    // A text of "Spindel" becomes "S"; an empty one stays empty.
    for (AxisId a : kLinearAxes)
        d.names[channelOf(a)] = texts[nameKey(a)].left(kAxisNameMaxLength);
    for (AxisId a : kAllAxes)
        if (const auto reversed = loadedReversed(texts, a))
            d.reversed[channelOf(a)] = *reversed;

    std::array<QString, 4> shifts;
    for (AxisId a : kAllAxes)
        shifts[channelOf(a)] = fieldText(d.fieldTexts, SettingField::ReferenceShift, a);
    // All four shifts go through one call. Its messages are kept apart from numberMessages because
    // they are shown later, after the count directions.
    const ReferenceShiftsLoad load = loadReferenceShifts(shifts, locale);
    for (AxisId a : kAllAxes)
        if (load.store[channelOf(a)])
            d.appliedReferenceShift[channelOf(a)] = *load.store[channelOf(a)];
    d.shiftMessages = load.messages;
}

}  // namespace

SettingsKey settingFieldKey(SettingField kind, AxisId axis)
{
    switch (kind) {
    case SettingField::ReferenceShift:
        return referenceShiftKey(axis);
    case SettingField::PeriodLength:
        return periodLengthKey(axis);
    case SettingField::Decimals:
        break;
    }
    // Stands behind the switch so that every path returns a key; Decimals arrives here through its
    // break.
    return decimalsKey(axis);
}

// Takes the texts, not the parsed numbers, so a save writes each field as it was typed.
SettingFieldTexts modelFieldTexts(const ReadoutCore& core)
{
    SettingFieldTexts texts;
    for (AxisId a : kAllAxes) {
        const AxisSettings& s = core.settingsOf(a);
        fieldText(texts, SettingField::ReferenceShift, a) = s.referenceShift;
        fieldText(texts, SettingField::PeriodLength, a) = s.periodLengthText;
        fieldText(texts, SettingField::Decimals, a) = s.decimalsText;
    }
    return texts;
}

SettingsLoadDecision decideSettingsLoad(const SettingsTexts& texts, const ReadoutCore& core, const QLocale& locale)
{
    // Whatever the file leaves alone keeps the model's value.
    SettingsLoadDecision d;
    d.comPort = core.ComClick;
    d.bAxisWindowOn = core.bAxisWindowOn;
    d.thirdAxisRotary = core.thirdAxisRotary;
    d.lengthUnit = core.lengthUnit;
    d.axisCount = core.axisCount;
    for (AxisId a : kAllAxes) {
        const int c = channelOf(a);
        d.periodLength[c] = core.settingsOf(a).periodLength;
        d.decimals[c] = core.settingsOf(a).decimals;
        d.reversed[c] = core.settingsOf(a).reversed;
        d.appliedReferenceShift[c] = core.axis(a).appliedReferenceShift;
    }
    for (AxisId a : kLinearAxes)
        d.names[channelOf(a)] = core.settingsOf(a).name;

    // "Anzeige" alone decides: a file that has other keys but lacks this one counts as never
    // saved, and its texts are not used.
    d.saved = settingsWereSaved(texts);
    if (d.saved)
        decideSaved(d, texts, locale);
    else
        decideDefaults(d);
    return d;
}

SettingsTexts collectSettingsForSave(const ReadoutCore& core, const SettingsSaveContext& context)
{
    SettingsTexts texts;
    texts[SettingsKey::Kommentar] = context.comments;
    texts[SettingsKey::DllFileVersion] = context.libraryVersion;
    texts[SettingsKey::ExeFileVersion] = context.fileVersion;
    texts[SettingsKey::ExeProductVersion] = context.productVersion;
    texts[SettingsKey::Copyright] = context.copyright;
    texts[SettingsKey::Com] = QString::number(core.ComClick);
    // The USB unit describes itself while it answers; otherwise the status bar tells.
    texts[SettingsKey::DeviceInfo] = core.sample.status == 1.0 ? core.state.deviceDescription : context.statusText;
    texts[SettingsKey::BAxis] = settingsBoolText(core.bAxisWindowOn);
    texts[SettingsKey::AxisCount] = QString::number(core.axisCount);
    for (AxisId a : kLinearAxes)
        texts[nameKey(a)] = core.settingsOf(a).name;
    for (AxisId a : kAllAxes) {
        // The two keys are written as opposites: a reversed axis gives "Normal" the text "false"
        // and "Umkehr" the text "true", from which loadedReversed gets the same direction back.
        texts[normalKey(a)] = settingsBoolText(!core.settingsOf(a).reversed);
        texts[reverseKey(a)] = settingsBoolText(core.settingsOf(a).reversed);
    }
    const SettingFieldTexts fields = modelFieldTexts(core);
    for (SettingField kind : kFieldKinds)
        for (AxisId a : kAllAxes)
            texts[settingFieldKey(kind, a)] = fieldText(fields, kind, a);
    texts[SettingsKey::ThirdAxisRotary] = settingsBoolText(core.thirdAxisRotary);
    texts[SettingsKey::Inches] = lengthUnitSettingText(core.lengthUnit);
    texts[SettingsKey::Keypad] = settingsBoolText(core.keypadOn);
    texts[SettingsKey::DistanceToGo] = settingsBoolText(core.distanceToGo);
    return texts;
}

}  // namespace sorvana
