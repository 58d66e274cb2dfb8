#pragma once
// Window "G-Code exportieren": what the machinist sets once for the G-code of a plan, in
// the plan's unit: feed, spindle speed, safe height, R plane, depth, the drilling cycle
// (G81, or G83 with its peck) and the tool changes. Its number entries take the keypad.
// "Exportieren" checks the entries in their order (GCodeOptions.h): the first that is
// wrong is said and gets the focus back; when all are good the window goes and says what
// was chosen. "Abbrechen" and the close box leave everything as it was.

#include "plans/GCodeOptions.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sorvana {

class Dialogs;

class TGCodeExport : public QDialog {
    Q_OBJECT
public:
    TGCodeExport(Dialogs& dialogs, QWidget* parent = nullptr);

    static constexpr QSize kDesign{380, 360};

    // Shows the window with `choices` for a plan in `unit`.
    void ask(const GCodeChoices& choices, LengthUnit unit);
    void ExportierenClick();
    void AbbrechenClick();

signals:
    void chosen(const GCodeChoices& choices, const GCodeOptions& options);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    GCodeChoices choicesShown() const;
    void showPeck();

    Dialogs& dialogs_;
    std::array<QLineEdit*, kGCodeEntryCount> entries_{};
    std::array<QLabel*, kGCodeEntryCount> labels_{};
    QRadioButton* G81 = nullptr;
    QRadioButton* G83 = nullptr;
    QCheckBox* Werkzeugwechsel = nullptr;
    QPushButton* Exportieren = nullptr;
    QPushButton* Abbrechen = nullptr;
};

}  // namespace sorvana
