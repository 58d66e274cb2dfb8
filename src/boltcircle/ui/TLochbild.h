#pragma once
// Window "Lochbild": leads the operator hole by hole through a row or a grid of holes
// relative to the current datum, or through the divisions of the rotary axis B. The
// same hole guide as the bolt-hole circle colours the readings green at the target, shows
// the distance still to go and writes every hole done into the hole log.

#include "boltcircle/HoleGuide.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sorvana {

class BoltCircleHost;
class Dialogs;

class TLochbild : public QWidget {
    Q_OBJECT
public:
    TLochbild(Dialogs& dialogs, BoltCircleHost& host, QWidget* parent = nullptr);

    HoleGuide& guide() { return guide_; }
    QImage picture() const { return picture_; }

    void StartClick();
    void WeiterClick();
    void EndeClick();
    // "Restweg" checked or not (the setting shared with the bolt-hole circle).
    void setDistanceToGo(bool on);
    // The digits' unit changed: the tolerance keeps its length, the targets follow.
    void showUnits();
    // The letters of the targets and the start carry the names of X and Y.
    void setAxisNames(const QString& x, const QString& y);
    // The angle of a row or grid, offered from elsewhere (the skew of a probed part): into
    // "Winkel"; the divisions of B give way to a row.
    void setRowAngle(double degrees);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current hole into the hole log; false, with nothing logged, while the host
    // refuses its readings.
    bool logCurrentHole();
    enum class Pattern { Row, Grid, Division };
    Pattern pattern() const;
    void showPatternInputs();
    // The inputs of the pattern chosen as a run; none (after the first failing input's
    // message, with the focus on it) when one fails its check.
    std::optional<HoleRun> runOfInputs();
    void showTargets();
    void drawPicture();
    void followActivation();
    void leaveGuide();
    PatternUnit patternUnit() const;
    void fitHeight();

    Dialogs& dialogs_;
    BoltCircleHost& host_;
    HoleGuide guide_;
    QImage picture_;
    bool placed_ = false;

    QRadioButton* Lochreihe = nullptr;
    QRadioButton* Lochfeld = nullptr;
    QRadioButton* TeilungB = nullptr;
    QLineEdit* StartX = nullptr;
    QLineEdit* StartY = nullptr;
    QLineEdit* Winkel = nullptr;
    QLineEdit* Abstand = nullptr;
    QLineEdit* Anzahl = nullptr;
    QLineEdit* Abstand2 = nullptr;
    QLineEdit* Anzahl2 = nullptr;
    QCheckBox* NurRand = nullptr;
    QLineEdit* Teilungen = nullptr;
    QLineEdit* Startwinkel = nullptr;
    QLineEdit* Toleranz = nullptr;
    QLabel* ToleranzEinheit = nullptr;
    QCheckBox* Restweg = nullptr;
    QLabel* ZielX = nullptr;
    QLabel* ZielY = nullptr;
    QLabel* ZielB = nullptr;
    QLabel* Loch = nullptr;
    QLabel* Bild = nullptr;
    QPushButton* Start = nullptr;
    QPushButton* Weiter = nullptr;
    QPushButton* Ende = nullptr;
    std::vector<QWidget*> rowInputs_;       // shown for a row and a grid
    std::vector<QWidget*> gridInputs_;      // shown for a grid only
    std::vector<QWidget*> divisionInputs_;  // shown for the B division only
};

}  // namespace sorvana
