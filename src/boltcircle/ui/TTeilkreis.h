#pragma once
// Window "Teilkreis": leads the operator hole by hole around a bolt-hole circle. It
// shows the target of the current hole relative to the circle centre and a picture of
// the circle; its guide tells the readout cycle when X and Y are within tolerance.

#include "boltcircle/HoleGuide.h"
#include "boltcircle/HoleTargets.h"
#include "boltcircle/InputChecks.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvana {

class BoltCircleHost;
class Dialogs;
class UpDown;
class WindowStacking;

class TTeilkreis : public QWidget {
    Q_OBJECT
public:
    TTeilkreis(Dialogs& dialogs, WindowStacking& stacking, BoltCircleHost& host, QWidget* parent = nullptr);

    // State the readout cycle asks for the colours of X and Y.
    HoleGuide& guide() { return guide_; }
    // The main window's tool number changed; an equal text changes nothing.
    void setToolNumber(const QString& text);
    // The letters beside the targets carry the names of X and Y.
    void setAxisNames(const QString& x, const QString& y);
    // The picture as shown.
    QImage picture() const { return picture_; }

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void Button1Click();
    void LocherExit();
    void DurchmesserExit();
    void TolaranzExit();
    void Start10Click();
    void WeiterClick();
    // "Restweg" checked or not (the setting it is remembered in).
    void setDistanceToGo(bool on);
    void EinstellungenClick();
    void EndeClick();
    void Werkzeug_Nr1Change();
    void Werkzeug_Nr1Exit();
    void Werkzeug_Nr1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The current hole into the hole log; false, with nothing logged, while the host
    // refuses its readings.
    bool logCurrentHole();
    void build();
    void scaleToScreen();
    QLineEdit* editOf(CircleInput input) const;
    // Shows a failed check's message and does what the answer asks for.
    void apply(const InputCheck& check);
    bool ask(const QString& text);
    void showInputLayout();
    void showRunLayout();
    void showTargets();
    void showFirstOpening();
    // The inputs that take arithmetic show their result once they are left.
    void showResult(QLineEdit* edit);
    // Whether the window is the active one follows the window that has the focus.
    void followActivation();
    void toleranceRejected();
    void fillPictureRed();
    void drawHoles(int holes, double offset);
    void drawCurrentHole(int hole);

    Dialogs& dialogs_;
    WindowStacking& stacking_;
    BoltCircleHost& host_;
    HoleGuide guide_;
    CircleInputs inputs_;           // the circle of the run under way (for the picture)
    QImage picture_;
    PictureGeometry pictureGeometry_;
    int dialogDepth_ = 0;           // our own message boxes are not leaving the window
    bool takingToolNumber_ = false; // the tool number comes from the main window
    bool placedWithFrame_ = false;

    QLineEdit* Locher = nullptr;
    QLineEdit* Durchmesser = nullptr;
    QLineEdit* Winkel = nullptr;
    QLineEdit* Winkelver = nullptr;
    QLineEdit* Tolaranz = nullptr;
    QLineEdit* Werkzeug_Nr1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Start10 = nullptr;
    QPushButton* Weiter = nullptr;
    QPushButton* Einstellungen = nullptr;
    QPushButton* Ende = nullptr;
    QLabel* X_Anzeige = nullptr;
    QLabel* Y_Anzeige = nullptr;
    QLabel* bear_Loch = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Einheit = nullptr;  // says that the circle works in mm while the digits show inches
    QCheckBox* Restweg = nullptr;  // the digits show the distance still to go
};

}  // namespace sorvana
