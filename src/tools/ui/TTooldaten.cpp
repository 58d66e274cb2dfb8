#include "tools/ui/TTooldaten.h"

namespace sorvana {

TTooldaten::TTooldaten(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Tooldaten"));
    setWindowTitle(QStringLiteral("Tooldaten"));
}

}  // namespace sorvana
