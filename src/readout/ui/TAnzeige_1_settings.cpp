// The main window's settings commands: load and apply the settings file at start and
// after the settings window's save, and write it on the operator's command.

#include "readout/ui/TAnzeige_1.h"

#include "info/VersionTexts.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "readout/ui/MainWindowPeers.h"
#include "settings/AxisSettingsForm.h"
#include "settings/FieldChecks.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace sorvana {

namespace {

constexpr SettingField kFieldKinds[3] = {SettingField::ReferenceShift, SettingField::PeriodLength, SettingField::Decimals};

SettingsKey fieldKey(SettingField kind, AxisId axis)
{
    switch (kind) {
    case SettingField::ReferenceShift:
        return referenceShiftKey(axis);
    case SettingField::PeriodLength:
        return periodLengthKey(axis);
    case SettingField::Decimals:
        break;
    }
    return decimalsKey(axis);
}

}  // namespace

void TAnzeige_1::StartClick()
{
    if (peers_ == nullptr)
        return;
    AxisSettingsForm* settings = &peers_->axisSettingsForm();
    // The numbers stored from the fields as they stand now (design texts at start).
    for (AxisId a : kAllAxes)
        settings->checkPeriodLength(a);
    for (AxisId a : kAllAxes)
        settings->checkDecimals(a);

    const SettingsTexts texts = readSettings(settingsFile_);
    for (SettingField kind : kFieldKinds)
        for (AxisId a : kAllAxes)
            settings->setFieldText(kind, a, texts[fieldKey(kind, a)]);
    const bool saved = settingsWereSaved(texts);

    auto report = [&](const QStringList& messages) {
        if (messages.isEmpty())
            return;
        settings->showForm();
        for (const QString& m : messages)
            services_.dialogs.error(m);
    };

    if (saved) {
        if (const auto port = loadedComPort(texts))
            core_.ComClick = *port;
        settings->keepFieldTextsAsSaved();
        bWindowOn_ = bAxisWindowOn(texts);
        action("B_Achse")->setChecked(bWindowOn_);
        if (bWindowOn_)
            peers_->setBAxisWindowVisible(true);
        settings->setThirdAxisRotary(thirdAxisRotaryOn(texts));
        for (AxisId a : kAllAxes) {
            const FieldCheck c = loadPeriodLength(settings->fieldText(SettingField::PeriodLength, a));
            if (c.store)
                core_.settingsOf(a).periodLength = *c.store;
            report(c.messages);
        }
        for (AxisId a : kAllAxes) {
            const FieldCheck c = loadDecimals(settings->fieldText(SettingField::Decimals, a));
            if (c.store)
                core_.settingsOf(a).decimals = *c.store;
            report(c.messages);
        }
    }

    if (saved) {
        if (const auto count = loadedAxisCount(texts)) {
            setAxisCount(*count);
            loadedAxisCountText_ = QString::number(*count);
        }
        for (AxisId a : kLinearAxes) {
            block(a).rename->setText(texts[nameKey(a)]);
            renameStep(a);
        }
        relabelFromNames();
        for (AxisId a : kAllAxes)
            if (const auto reversed = loadedReversed(texts, a))
                setCountDirection(a, *reversed);
        std::array<QString, 4> shifts;
        for (AxisId a : kAllAxes)
            shifts[channelOf(a)] = settings->fieldText(SettingField::ReferenceShift, a);
        const ReferenceShiftsLoad load = loadReferenceShifts(shifts);
        for (AxisId a : kAllAxes)
            if (load.store[channelOf(a)])
                core_.axis(a).appliedReferenceShift = *load.store[channelOf(a)];
        report(load.messages);
    } else {
        const QString defaults[3] = {kDefaultReferenceShiftText, kDefaultPeriodLengthText, kDefaultDecimalsText};
        for (int g = 0; g < 3; ++g)
            for (AxisId a : kAllAxes)
                settings->setFieldText(kFieldKinds[g], a, defaults[g]);
        setAxisCount(3);
        for (AxisId a : kLinearAxes) {
            block(a).rename->setText(axisLetter(a));
            renameStep(a);
        }
    }
}

void TAnzeige_1::Speichern1Click()
{
    if (peers_ == nullptr)
        return;
    AxisSettingsForm* settings = &peers_->axisSettingsForm();
    SettingsTexts texts;
    texts[SettingsKey::BAxis] = settingsBoolText(bWindowOn_);
    if (action("X1")->isChecked())
        loadedAxisCountText_ = QStringLiteral("1");
    else if (action("XY1")->isChecked())
        loadedAxisCountText_ = QStringLiteral("2");
    else if (action("XYZ1")->isChecked())
        loadedAxisCountText_ = QStringLiteral("3");
    texts[SettingsKey::AxisCount] = loadedAxisCountText_;
    for (AxisId a : kLinearAxes)
        texts[nameKey(a)] = block(a).rename->text();
    static const char* const reversedItems[] = {"Umkehrx", "Umkehry", "Umkehrz", "umkehrb"};
    static const char* const normalItems[] = {"Normalx", "Normaly", "Normalz", "Normalb"};
    for (AxisId a : kAllAxes) {
        texts[normalKey(a)] = settingsBoolText(action(normalItems[channelOf(a)])->isChecked());
        texts[reverseKey(a)] = settingsBoolText(action(reversedItems[channelOf(a)])->isChecked());
    }
    const VersionTexts version = programVersionTexts();
    texts[SettingsKey::Kommentar] = version.comments;
    texts[SettingsKey::DllFileVersion] = version.libraryVersion;
    texts[SettingsKey::ExeFileVersion] = version.fileVersion;
    texts[SettingsKey::ExeProductVersion] = version.productVersion;
    texts[SettingsKey::Copyright] = version.copyright;
    texts[SettingsKey::Com] = QString::number(core_.ComClick);
    texts[SettingsKey::DeviceInfo] = core_.sample.status == 1.0 ? core_.state.deviceDescription : statusText(0);
    for (SettingField kind : kFieldKinds)
        for (AxisId a : kAllAxes)
            texts[fieldKey(kind, a)] = settings->fieldText(kind, a);
    texts[SettingsKey::ThirdAxisRotary] = settingsBoolText(settings->thirdAxisRotary());

    if (const auto failure = writeSettings(settingsFile_, texts))
        services_.dialogs.error(failure->message);
}

void TAnzeige_1::ReferenzpunktverschiebungClick()
{
    lowerBWindow(services_.stacking);
    if (peers_ != nullptr)
        peers_->axisSettingsForm().showForm();
}

}  // namespace sorvana
