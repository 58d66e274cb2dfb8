#include "rotary/ui/TB_Achse_Form.h"

#include "ui/WidgetLook.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace sorvana {

TB_Achse_Form::TB_Achse_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("B_Achse_Form"));
    setWindowTitle(QStringLiteral("B-Achse"));
    // Client 521 x 158 at 120 pixels per inch.
    setFixedSize(417, 126);

    auto* panel5 = new QWidget(this);
    panel5->setObjectName(QStringLiteral("Panel5"));
    panel5->setGeometry(0, 0, 417, 70);
    auto* rowPanel = new QWidget(this);
    rowPanel->setObjectName(QStringLiteral("Anzeige_z"));
    rowPanel->setGeometry(0, 70, 417, 42);

    Label18 = makeLabel(panel5, QStringLiteral("Label18"), QStringLiteral("B"), digitFont(36), Qt::red);
    Label18->setGeometry(6, 2, 40, 64);
    AnzeigeB = makeLabel(panel5, QStringLiteral("AnzeigeB"), QStringLiteral("360,0000"), digitFont(36), Qt::red);
    AnzeigeB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AnzeigeB->setGeometry(46, 2, 336, 64);
    Grad = makeLabel(panel5, QStringLiteral("Grad"), QStringLiteral("°"), digitFont(36), Qt::red);
    Grad->setGeometry(384, 2, 30, 64);

    Button3 = makeButton(rowPanel, QStringLiteral("Button3"), QStringLiteral("&B"));
    Button3->setGeometry(6, 8, 20, 26);
    Nulpunktb_loeschen = makeButton(rowPanel, QStringLiteral("Nulpunktb_loeschen"), QStringLiteral("CE"));
    Nulpunktb_loeschen->setGeometry(30, 8, 44, 26);
    Setzen_B = makeEntry(rowPanel, QStringLiteral("Setzen_B"));
    Setzen_B->setGeometry(78, 8, 92, 26);
    Setzenb = makeButton(rowPanel, QStringLiteral("Setzenb"), QStringLiteral("Setzen"));
    Setzenb->setGeometry(174, 8, 62, 26);
    Zaehlerb_Nullen = makeButton(rowPanel, QStringLiteral("Zaehlerb_Nullen"), QStringLiteral("Nullen"));
    Zaehlerb_Nullen->setGeometry(240, 8, 62, 26);
    Referenzpunkt_b = makeButton(rowPanel, QStringLiteral("Referenzpunkt_b"), QStringLiteral("Ref"));
    Referenzpunkt_b->setGeometry(306, 8, 105, 26);
    Referenzpunkt_b->setEnabled(false);

    Fehler4 = makeErrorBar(this, QStringLiteral("Fehler4"));
    Fehler4->setGeometry(6, 114, 405, 8);
}

}  // namespace sorvana
