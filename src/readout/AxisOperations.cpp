/*
 * Carries out an axis's button actions by changing its set offset, or the stored circle centre,
 * and leaves the shown value to the next display step. Since `position` already contains the set
 * offset, preset, zero and halving correct the offset in force.
 */
#include "readout/AxisOperations.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

namespace sorvana {

namespace {
constexpr double kPresetLimit = 10000000.0;
}

QString presetAxis(ReadoutCore& core, AxisId axis, const QString& typed)
{
    const auto number = parseNumberExpression(typed);
    if (!number)
        return QStringLiteral("Keine Zahl bitte neu eingeben !");
    // The operator types in the unit shown; the bounds and the offset are in millimetres.
    const double millimetres = toMillimetres(*number, core.lengthUnit);
    if (millimetres >= kPresetLimit)
        return QStringLiteral("Zahl zu groß bitte neu eingeben !");
    if (millimetres <= -kPresetLimit)
        return QStringLiteral("Zahl zu klein bitte neu eingeben !");
    AxisReadout& r = core.axis(axis);
    // Position less offset is the value without any preset: at 12 shown with offset 2, typing 50
    // gives 50 - 10 = 40.
    r.setOffset = millimetres - (r.position - r.setOffset);
    return {};
}

void zeroAxis(ReadoutCore& core, AxisId axis)
{
    AxisReadout& r = core.axis(axis);
    if (r.position != 0)
        r.setOffset -= r.position;
}

void clearAxisOffset(ReadoutCore& core, AxisId axis)
{
    core.axis(axis).setOffset = 0;
}

void requestReference(ReadoutCore& core, AxisId axis)
{
    clearAxisOffset(core, axis);
    core.axis(axis).referenceRequested = true;
}

void zeroAtCircleCentre(ReadoutCore& core, AxisId axis)
{
    AxisReadout& r = core.axis(axis);
    r.circleCentre = r.scaledValue;
}

void halveAxis(ReadoutCore& core, AxisId axis)
{
    // `position` holds the value last shown, which includes the set offset.
    AxisReadout& r = core.axis(axis);
    // Shown 30 with offset 5 gives -10, so an unmoved axis next shows 15.
    r.setOffset -= r.position / 2;
}

}  // namespace sorvana
