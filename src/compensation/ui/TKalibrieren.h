#pragma once
// Window "Kalibrieren": the linear factor of X, Y or Z from a gauge block. The operator
// chooses the axis, touches the gauge's first face and takes the position, touches the
// second face and takes it, and types the gauge's length and the probe's diameter and
// whether the faces were touched from outside or inside. The window shows the length
// measured, the new factor and what the gauge reads with it; "Übernehmen" makes it the
// axis's factor and writes that one key of the settings file at once.
//
// The positions taken are the scale's own readings, without any compensation, so a
// calibration gives the same factor whatever factor is in force. While the third input is
// the rotary axis B, Z is refused with that reason. Undo of "Kalibrieren" (the journal)
// gives back the old factor with the old datum; the window then says what came back.

#include "compensation/Calibration.h"
#include "compensation/CalibrationHost.h"
#include "core/ReadoutCore.h"
#include "platform/IniFile.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sorvana {

class Dialogs;
class WindowStacking;

class TKalibrieren : public QWidget {
    Q_OBJECT
public:
    // `programFolder`: where the settings file is.
    TKalibrieren(ReadoutCore& core, CalibrationHost& host, Dialogs& dialogs, WindowStacking& stacking,
                 const QString& programFolder, QWidget* parent = nullptr);

    // Design client size on a 1024 x 768 screen.
    static constexpr int kDesignWidth = 760;
    static constexpr int kDesignHeight = 640;

    AxisId axis() const { return axis_; }
    // The axes carry the names in force.
    void setAxisNames(const std::array<QString, 3>& names);
    // Undo or redo of the journal gave an axis another factor: the window shows the factor
    // in force and says what came back (`said`, as the status bar says it).
    void factorRestored(const QString& said);

    // Handlers.
    void axisClick(AxisId axis);
    void ErsteFlaecheClick();
    void ZweiteFlaecheClick();
    void UebernehmenClick();
    void SchliessenClick();
    void entryExit(QLineEdit* entry);

    std::array<QRadioButton*, 3> AchseItems{};  // AchseX, AchseY, AchseZ
    QPushButton* ErsteFlaeche = nullptr;
    QLabel* ErsteFlaecheWert = nullptr;
    QPushButton* ZweiteFlaeche = nullptr;
    QLabel* ZweiteFlaecheWert = nullptr;
    QLineEdit* Nennmass = nullptr;
    QLineEdit* Tasterdurchmesser = nullptr;
    QRadioButton* Aussen = nullptr;
    QRadioButton* Innen = nullptr;
    QLabel* BisherigerFaktor = nullptr;
    QLabel* GemesseneLaenge = nullptr;
    QLabel* NeuerFaktor = nullptr;
    QLabel* EndmassZeigt = nullptr;
    QLabel* Hinweis = nullptr;
    QPushButton* Uebernehmen = nullptr;
    QPushButton* Schliessen = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // The calibration from what the window holds now, or why there is none yet.
    CalibrationOutcome outcome() const;
    // Takes the scale's position of the axis as a face, unless the axis cannot be calibrated.
    void takeFace(std::optional<double>& face, QLabel* shown);
    void showOutcome();
    void forgetFaces();

    QString nameOf(AxisId axis) const;

    ReadoutCore& core_;
    CalibrationHost& host_;
    Dialogs& dialogs_;
    WindowStacking& stacking_;
    IniFile settingsFile_;
    AxisId axis_ = AxisId::X;
    std::optional<double> first_;
    std::optional<double> second_;
    std::array<QString, 3> names_{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
};

}  // namespace sorvana
