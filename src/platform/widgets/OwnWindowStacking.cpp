#include "platform/widgets/OwnWindowStacking.h"

#include <QGuiApplication>
#include <QWindow>

namespace sorvana {

void OwnWindowStacking::setTopmost(const QString& title, bool topmost)
{
    // Changing the flag on the platform window keeps its place, size and activation.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title() == title)
            w->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

}  // namespace sorvana
