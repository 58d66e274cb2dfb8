#pragma once
// Window "Einstellungen": reference shift, period length and decimals of X, Y, Z and B,
// and the switch "3. Achse als Drehachse". Its twelve fields also hold these settings as
// text between the settings load and the save; each field checks its text when the focus
// leaves it and stores the number it parses.

#include "core/ReadoutCore.h"
#include "settings/AxisSettingsForm.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvana {

class Dialogs;
class WindowStacking;
struct FieldCheck;

// What the window's buttons ask of the rest of the program.
class AxisSettingsHost {
public:
    virtual ~AxisSettingsHost() = default;
    // "Speichern": write the settings file, then load and apply it again.
    virtual void saveAndReloadSettings() = 0;
    virtual void bringMainWindowToFront() = 0;
};

class TReferenzpunktverschiebungform : public QWidget, public AxisSettingsForm {
    Q_OBJECT
public:
    TReferenzpunktverschiebungform(ReadoutCore& core, Dialogs& dialogs, WindowStacking& stacking,
                                   QWidget* parent = nullptr);

    void setHost(AxisSettingsHost* host) { host_ = host; }

    // AxisSettingsForm
    QString fieldText(SettingField kind, AxisId axis) const override;
    void setFieldText(SettingField kind, AxisId axis, const QString& text) override;
    void checkPeriodLength(AxisId axis) override;
    void checkDecimals(AxisId axis) override;
    void keepFieldTextsAsSaved() override;
    bool thirdAxisRotary() const override;
    void setThirdAxisRotary(bool on) override;
    void disablePeriodLengths() override;
    void setAxisNames(const std::array<QString, 3>& names) override;
    void showForm() override;

    void checkReferenceShift(AxisId axis);

    void SpeichernClick();
    void abbrechenClick();
    void FormDeactivate();

    QCheckBox* dritte_Achse_als_Drehachse = nullptr;
    QPushButton* Speichern = nullptr;
    QPushButton* Abbrechen = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    // Stores the checked number, shows the check's messages and gives the field the focus back.
    void apply(const FieldCheck& check, double& stored, QLineEdit* edit);

    ReadoutCore& core_;
    Dialogs& dialogs_;
    WindowStacking& stacking_;
    QLineEdit* field(SettingField kind, AxisId axis) const { return fields_[int(kind)][channelOf(axis)]; }

    AxisSettingsHost* host_ = nullptr;
    std::array<std::array<QLineEdit*, 4>, 3> fields_{};
    std::array<std::array<QLabel*, 4>, 3> rowLabels_{};
    std::array<std::array<QString, 4>, 3> savedTexts_{};
};

}  // namespace sorvana
