#pragma once
// The rotary axis B in a small always-on-top window of its own, placed by the main
// window's layout over the Z length-compensation group.

#include "core/ReadoutCore.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace sorvana {

class Dialogs;
class RotaryWindowHost;

class TB_Achse_Form : public QWidget {
    Q_OBJECT
public:
    TB_Achse_Form(ReadoutCore& core, Dialogs& dialogs, RotaryWindowHost& host, QWidget* parent = nullptr);

    // Presentation, called by the readout cycle.
    // The angle in red, or grey while no device delivers; the error bar back to normal.
    // "B→" while the digits are the distance still to go.
    void showValue(const QString& text, ReadingColour colour = ReadingColour::Red, bool remaining = false);
    void showError(int code);              // a device error in place of the angle
    void setReferenceCaption(const QString& caption);
    void setReferenceEnabled(bool enabled);
    // The main window's layout gives the window the place of the Z length-compensation
    // group: its client area takes that size, and its controls scale with it.
    void fitClientTo(const QSize& size);

    // Handlers.
    void FormCreate();
    void Button3Click();
    void Nulpunktb_loeschenClick();
    void SetzenbClick();
    void Zaehlerb_NullenClick();
    void Referenzpunkt_bClick();
    void Setzen_BEnter();
    void Setzen_BExit();

    // The controls, found by the tests by these names as well.
    QLabel* Label18;
    QLabel* AnzeigeB;
    QLabel* Grad;
    QFrame* Fehler4;
    QPushButton* Button3;
    QPushButton* Nulpunktb_loeschen;
    QComboBox* Setzen_B;
    QPushButton* Setzenb;
    QPushButton* Zaehlerb_Nullen;
    QPushButton* Referenzpunkt_b;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void scaleToScreen();
    // Places and font sizes of the controls from their design, scaled by fx and fy.
    void scaleFromDesign(double fx, double fy);
    struct DesignPlace {
        QWidget* widget;
        QRect geometry;
        int pointSize;
    };
    std::vector<DesignPlace> design_;

    ReadoutCore& core_;
    Dialogs& dialogs_;
    RotaryWindowHost& host_;
};

}  // namespace sorvana
