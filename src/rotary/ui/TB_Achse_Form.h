#pragma once
// The rotary axis B in a small always-on-top window of its own, placed by the main
// window's layout over the Z length-compensation group.

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace sorvana {

class TB_Achse_Form : public QWidget {
    Q_OBJECT
public:
    explicit TB_Achse_Form(QWidget* parent = nullptr);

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
};

}  // namespace sorvana
