#pragma once
// The settings load decided from the file's texts and the model, and the texts the save
// writes, collected from the model. The windows only apply what the load decides.

#include "core/ReadoutCore.h"
#include "settings/AxisSettingsForm.h"
#include "settings/SettingsFile.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace sorvana {

// An axis name is one character; the rename edits cut a longer one to it.
inline constexpr int kAxisNameMaxLength = 1;

// The twelve texts of the settings window, by SettingField and channel of the axis.
using SettingFieldTexts = std::array<std::array<QString, 4>, 3>;

// The key of one of the twelve setting texts.
SettingsKey settingFieldKey(SettingField kind, AxisId axis);

// The twelve texts as the model holds them.
SettingFieldTexts modelFieldTexts(const ReadoutCore& core);

// What the load leaves in every window and in the model, in the order the windows apply
// it. Every value is final: where the file leaves a setting alone, it is the model's.
struct SettingsLoadDecision {
    bool saved = false;  // "Anzeige" present: the file's settings; otherwise the defaults

    // The settings window's twelve texts; when saved, they also become its saved copy
    // (what "Abbrechen" restores).
    SettingFieldTexts fieldTexts;

    std::int32_t comPort = 0;     // ComClick
    bool bAxisWindowOn = true;    // menu item "B-Achse"
    bool showBAxisWindow = false; // saved with the B window on: it is shown
    bool thirdAxisRotary = false; // "3. Achse als Drehachse"
    LengthUnit lengthUnit = LengthUnit::Millimetre;  // "Zoll"
    std::optional<bool> keypad;   // "Tastenfeld"; none: the machine decides
    bool distanceToGo = false;    // "Restweg"

    std::array<double, 4> periodLength{};  // by channel
    std::array<double, 4> decimals{};
    // Each comes with the settings window made visible first, and at most one per field.
    QStringList numberMessages;

    int axisCount = 3;                  // the axis-count command "X", "X Y" or "X Y Z"
    std::array<QString, 3> names;       // into the rename edits, then the rename steps
    std::array<bool, 4> reversed{};     // the count-direction commands
    std::array<double, 4> appliedReferenceShift{};
    // After the count directions, again each with the settings window made visible.
    QStringList shiftMessages;

    // Whether the settings window is shown for the messages.
    bool showsSettingsWindow() const { return !numberMessages.isEmpty() || !shiftMessages.isEmpty(); }
};

// The load from the texts readSettings() returned. The model is read after the settings
// window's own checks of its current texts ran, so the numbers they stored stay in force
// when the file gives none.
SettingsLoadDecision decideSettingsLoad(const SettingsTexts& texts, const ReadoutCore& core,
                                        const QLocale& locale = QLocale());

// What the save needs besides the model: the program's version texts and, for the
// device "Info" when no USB unit answers, the first status-bar panel's text.
struct SettingsSaveContext {
    QString comments;
    QString libraryVersion;
    QString fileVersion;
    QString productVersion;
    QString copyright;
    QString statusText;
};

// Every text the save writes ("Firma" is the writer's), from the model as it stands.
SettingsTexts collectSettingsForSave(const ReadoutCore& core, const SettingsSaveContext& context);

}  // namespace sorvana
