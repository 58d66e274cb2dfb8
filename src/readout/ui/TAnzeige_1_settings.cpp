// The main window's settings commands: load and apply the settings file at start and
// after the settings window's save, and write it on the operator's command. What the
// load brings and what the save writes is decided in settings/SettingsLoadSave.h.

#include "readout/ui/TAnzeige_1.h"

#include "info/VersionTexts.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/InputDevices.h"
#include "readout/ui/MainWindowPeers.h"
#include "settings/AxisSettingsForm.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLoadSave.h"

#include <QAction>
#include <QLineEdit>

namespace sorvana {

// Loads the settings file and applies it to the form, core_ and the window in a fixed order.
// Without peers there is no form to fill, so nothing is loaded and settingsApplied is not emitted.
void TAnzeige_1::StartClick()
{
    if (peers_ == nullptr)
        return;
    AxisSettingsForm& settings = peers_->axisSettingsForm();
    // The numbers stored from the fields as they stand now (design texts at start).
    for (AxisId a : kAllAxes)
        settings.checkPeriodLength(a);
    for (AxisId a : kAllAxes)
        settings.checkDecimals(a);

    // Has to follow the two check loops, since the decision is given core_ with the numbers they
    // have just stored.
    const SettingsLoadDecision load = decideSettingsLoad(readSettings(settingsFile_), core_);
    // Opens the settings form before each message, so the field concerned can be reached once the
    // message is closed.
    auto report = [&](const QStringList& messages) {
        for (const QString& m : messages) {
            settings.showForm();
            services_.dialogs.error(m);
        }
    };

    // The loop index serves both as SettingField and as the first index of fieldTexts, so the two
    // orders must agree.
    for (int kind = 0; kind < 3; ++kind)
        for (AxisId a : kAllAxes)
            settings.setFieldText(SettingField(kind), a, load.fieldTexts[kind][channelOf(a)]);
    core_.ComClick = load.comPort;
    if (load.saved)
        settings.keepFieldTextsAsSaved();
    core_.bAxisWindowOn = load.bAxisWindowOn;
    action("B_Achse")->setChecked(load.bAxisWindowOn);
    // This only opens the window; a false value does not hide one that is already showing.
    if (load.showBAxisWindow)
        peers_->setBAxisWindowVisible(true);
    settings.setThirdAxisRotary(load.thirdAxisRotary);
    core_.lengthUnit = load.lengthUnit;
    // Without a keypad value from the load, the keypad is on exactly when
    // touchScreenWithoutKeyboard() says so.
    core_.keypadOn = load.keypad.value_or(touchScreenWithoutKeyboard());
    core_.distanceToGo = load.distanceToGo;
    for (AxisId a : kAllAxes) {
        core_.settingsOf(a).periodLength = load.periodLength[channelOf(a)];
        core_.settingsOf(a).decimals = load.decimals[channelOf(a)];
    }
    report(load.numberMessages);

    setAxisCount(load.axisCount);
    for (AxisId a : kLinearAxes) {
        // setText does not emit textEdited, so the one-character and upper-case rules of the
        // rename edit are not applied here. renameStep then spreads the name as after a rename by
        // hand.
        block(a).rename->setText(load.names[channelOf(a)]);
        renameStep(a);
    }
    relabelFromNames();
    for (AxisId a : kAllAxes)
        setCountDirection(a, load.reversed[channelOf(a)]);
    for (AxisId a : kAllAxes)
        core_.axis(a).appliedReferenceShift = load.appliedReferenceShift[channelOf(a)];
    report(load.shiftMessages);
    // Emitted last, so receivers find names, directions and shifts already in place.
    emit settingsApplied();
}

void TAnzeige_1::Speichern1Click()
{
    const VersionTexts version = programVersionTexts();
    // Filled by position, so the order must follow the members of SettingsSaveContext; swapped
    // texts of the same type would still compile.
    const SettingsSaveContext context{version.comments,       version.libraryVersion, version.fileVersion,
                                      version.productVersion, version.copyright,      statusText(0)};
    // writeSettings returns a value only on failure, so settingsSaved goes out only after a
    // successful write.
    if (const auto failure = writeSettings(settingsFile_, collectSettingsForSave(core_, context)))
        services_.dialogs.error(failure->message);
    else
        emit settingsSaved();
}

void TAnzeige_1::ReferenzpunktverschiebungClick()
{
    lowerBWindow(services_.stacking);
    if (peers_ != nullptr)
        peers_->axisSettingsForm().showForm();
}

}  // namespace sorvana
