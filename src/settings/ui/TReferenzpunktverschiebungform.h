#pragma once
// Window "Einstellungen": reference shift, period length and decimals of X, Y, Z and B,
// and the switch "3. Achse als Drehachse". Its twelve fields also hold these settings as
// text between the settings load and the save; each field checks its text when the focus
// leaves it and stores the number it parses.

#include "readout/ReadoutCore.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvana {

class Dialogs;
class WindowStacking;
class TAnzeige_1;
struct FieldCheck;

enum class SettingField { ReferenceShift = 0, PeriodLength = 1, Decimals = 2 };

class TReferenzpunktverschiebungform : public QWidget {
    Q_OBJECT
public:
    TReferenzpunktverschiebungform(ReadoutCore& core, Dialogs& dialogs, WindowStacking& stacking,
                                   QWidget* parent = nullptr);

    void setMainWindow(TAnzeige_1* main) { main_ = main; }

    QLineEdit* field(SettingField kind, AxisId axis) const { return fields_[int(kind)][channelOf(axis)]; }
    // The period lengths with their labels, for a device that scales its values itself.
    void disablePeriodLengths();
    // The texts "Abbrechen" puts back: set at creation, by the settings load and by the save.
    void keepFieldTextsAsSaved();

    // Field checks: each reads its field, shows its messages and stores its number.
    void checkReferenceShift(AxisId axis);
    void checkPeriodLength(AxisId axis);
    void checkDecimals(AxisId axis);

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
    TAnzeige_1* main_ = nullptr;
    std::array<std::array<QLineEdit*, 4>, 3> fields_{};
    std::array<std::array<QLabel*, 4>, 3> rowLabels_{};
    std::array<std::array<QString, 4>, 3> savedTexts_{};
};

}  // namespace sorvana
