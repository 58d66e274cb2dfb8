#pragma once
// Whether the readings of the newest readout cycle may be taken: captured by a probing
// touch, taught into a plan, logged as a hole. The cycle alone decides what the digits
// show; this says, from what it decided, whether the digits are measured values.

#include "core/ReadoutCore.h"

#include <QString>

#include <optional>
#include <span>

namespace sorvana {

inline const QString kNoReadingsMessage = QStringLiteral("Keine Messwerte: die Anzeige ist grau");

// "Keine Messwerte: X zeigt einen Gerätefehler" with the axis's name in force.
QString axisInErrorMessage(const ReadoutCore& core, AxisId axis);

// None while the device delivers and none of `axes` shows a device error; otherwise the
// message that says why nothing is taken (grey digits first, then the first axis in error).
std::optional<QString> readingsRefusal(const ReadoutCore& core, std::span<const AxisId> axes);
inline std::optional<QString> readingsRefusal(const ReadoutCore& core, std::initializer_list<AxisId> axes)
{
    return readingsRefusal(core, std::span<const AxisId>(axes.begin(), axes.size()));
}

}  // namespace sorvana
