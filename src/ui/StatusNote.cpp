/*
 * Builds a red label that starts hidden, so its owner must show it.
 */
#include "ui/StatusNote.h"

#include "ui/WidgetLook.h"

namespace sorvana {

StatusNote::StatusNote(const QString& objectName, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(objectName);
    setTextColour(this, Qt::red);
    hide();
}

}  // namespace sorvana
