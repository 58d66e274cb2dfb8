/*
 * Refuses readings with a message for the operator, testing delivery before the axes in the order
 * given; with no axes only delivery counts, and a nameless axis goes by its letter.
 */
#include "core/ReadingCheck.h"

namespace sorvana {

QString axisInErrorMessage(const ReadoutCore& core, AxisId axis)
{
    const QString& name = core.settingsOf(axis).name;
    return QStringLiteral("Keine Messwerte: %1 zeigt einen Gerätefehler").arg(name.isEmpty() ? axisLetter(axis) : name);
}

std::optional<QString> readingsRefusal(const ReadoutCore& core, std::span<const AxisId> axes)
{
    if (!core.state.delivering)
        return kNoReadingsMessage;
    for (AxisId axis : axes) {
        if (core.axis(axis).shownErrorCode != 0)
            return axisInErrorMessage(core, axis);
    }
    return std::nullopt;
}

}  // namespace sorvana
