#include "boltcircle/ui/TTeilkreis.h"

namespace sorvana {

TTeilkreis::TTeilkreis(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Teilkreis"));
    setWindowTitle(QStringLiteral("Teilkreis"));
}

}  // namespace sorvana
