#include "info/ui/TInfo.h"

namespace sorvana {

TInfo::TInfo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Info"));
}

}  // namespace sorvana
