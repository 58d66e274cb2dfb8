/*
 * Turns the B window's requests into changes of the readout core's B axis: a typed preset is
 * parsed and range-checked before the offset is touched, and the other requests go to the axis
 * operations with B filled in.
 */
#include "rotary/RotaryOperations.h"

#include "readout/AxisOperations.h"
#include "core/NumberText.h"

namespace sorvana {

namespace {
constexpr double kSmallest = -1e-18;
constexpr double kLargest = 360.0;
}  // namespace

QString presetRotary(ReadoutCore& core, const QString& typed)
{
    const auto number = parseNumber(typed);
    if (!number)
        return QStringLiteral("Keine Zahl bitte neu eingeben !");
    if (*number < kSmallest)
        return QStringLiteral("Zahl zu klein bitte neu eingeben !");
    if (*number > kLargest)
        return QStringLiteral("Zahl zu groß bitte neu eingeben !");
    AxisReadout& b = core.axis(AxisId::B);
    // Position less its old offset is the angle without a preset: position 30, offset 10 and typed
    // 90 give 90 - 20 = 70.
    b.setOffset = *number - (b.position - b.setOffset);
    return {};
}

void zeroRotary(ReadoutCore& core)
{
    zeroAxis(core, AxisId::B);
}

void clearRotary(ReadoutCore& core)
{
    clearAxisOffset(core, AxisId::B);
}

bool requestRotaryReference(ReadoutCore& core)
{
    requestReference(core, AxisId::B);
    return core.state.libraryActive;
}

}  // namespace sorvana
