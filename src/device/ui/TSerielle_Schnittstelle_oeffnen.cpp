#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace sorvana {

TSerielle_Schnittstelle_oeffnen::TSerielle_Schnittstelle_oeffnen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Serielle_Schnittstelle_oeffnen"));
    setWindowTitle(QStringLiteral("Serielle Schnittstelle öffnen"));
    resize(469, 220);

    Label1 = new QLabel(QStringLiteral("Welche Serielle Scnittstelle soll geöffnet werden ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 24, 420, 24);
    ComboBoxCom = new QComboBox(this);
    ComboBoxCom->setObjectName(QStringLiteral("ComboBoxCom"));
    ComboBoxCom->setEditable(true);
    ComboBoxCom->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxCom->setEditText(QStringLiteral("Schnittstelle auswählen"));
    ComboBoxCom->setGeometry(24, 72, 260, 28);
    ok = new QPushButton(QStringLiteral("Öffnen"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setEnabled(false);
    ok->setGeometry(300, 150, 140, 34);
}

}  // namespace sorvana
