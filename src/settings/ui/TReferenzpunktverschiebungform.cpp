#include "settings/ui/TReferenzpunktverschiebungform.h"

namespace sorvana {

TReferenzpunktverschiebungform::TReferenzpunktverschiebungform(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Referenzpunktverschiebungform"));
    setWindowTitle(QStringLiteral("Einstellungen"));
}

}  // namespace sorvana
