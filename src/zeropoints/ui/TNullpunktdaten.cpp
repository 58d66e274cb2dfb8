#include "zeropoints/ui/TNullpunktdaten.h"

namespace sorvana {

TNullpunktdaten::TNullpunktdaten(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Nullpunktdaten"));
    setWindowTitle(QStringLiteral("Nullpunktdaten"));
}

}  // namespace sorvana
