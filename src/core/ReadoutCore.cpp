/*
 * Answers how an axis's device counts become a position: which axis supplies the counts, which
 * factor scales them, and whether and by how much a reference shift is added. The answers combine
 * the product identifier in the sample, the model table and the axis settings, and nothing is
 * cached, so a changed setting counts at the next call. referenceShiftInForce ties the shift rules
 * together by asking referenceApplies first and currentReferenceShift second.
 */
#include "core/ReadoutCore.h"

#include "core/NumberText.h"

#include <atomic>
#include <cmath>

namespace sorvana {

QString axisLetter(AxisId axis)
{
    static const char* const letters[] = {"X", "Y", "Z", "B"};
    return QString::fromLatin1(letters[channelOf(axis)]);
}

ReadoutCore::ReadoutCore()
{
    for (AxisId a : kAllAxes)
        settingsOf(a).name = axisLetter(a);
}

static_assert(std::atomic_ref<double>::required_alignment <= alignof(double));

double ReadoutCore::referenceState(AxisId a) const
{
    // atomic_ref needs a non-const object even for a load; nothing is written through this
    // reference.
    auto& element = const_cast<double&>(sample.channelReferenceState[channelOf(a)]);
    return std::atomic_ref<double>(element).load(std::memory_order_acquire);
}

void ReadoutCore::setReferenceState(AxisId a, double code)
{
    std::atomic_ref<double>(sample.channelReferenceState[channelOf(a)]).store(code, std::memory_order_release);
}

const DeviceModel* findDeviceModel(double productId)
{
    for (const DeviceModel& m : kDeviceModels)
        if (static_cast<double>(m.productId) == productId)
            return &m;
    return nullptr;
}

bool modelHasReferenceMarks(double productId)
{
    const DeviceModel* m = findDeviceModel(productId);
    // Before the identifier is filled in it is 0, which matches no row, so marks are assumed here
    // and no scaling below.
    return m == nullptr || m->hasReferenceMarks;
}

bool modelDeliversScaledValues(double productId)
{
    const DeviceModel* m = findDeviceModel(productId);
    return m != nullptr && m->deliversScaledValues;
}

AxisId countSource(const ReadoutCore& core, AxisId axis)
{
    return axis == AxisId::B && core.thirdAxisRotary ? AxisId::Z : axis;
}

double periodLengthInUse(const ReadoutCore& core, AxisId axis)
{
    if (modelDeliversScaledValues(core.sample.productId))
        return 1.0;
    // With a rotary third axis, B is scaled by Z's period length and its own setting is ignored.
    return core.settingsOf(countSource(core, axis)).periodLength;
}

bool referenceApplies(const ReadoutCore& core, AxisId axis, double state)
{
    // On 0x2A11 with state 0, Y gets its shift at once, while X still waits for 16.
    return state == kReferenceFound || (axis != AxisId::X && !modelHasReferenceMarks(core.sample.productId));
}

bool referenceApplies(const ReadoutCore& core, AxisId axis)
{
    return referenceApplies(core, axis, core.referenceState(axis));
}

double currentReferenceShift(const ReadoutCore& core, AxisId axis)
{
    if (const auto shift = parseNumber(core.settingsOf(axis).referenceShift))
        return *shift;
    return core.axis(axis).appliedReferenceShift;
}

double referenceShiftInForce(const ReadoutCore& core, AxisId axis)
{
    return referenceApplies(core, axis) ? currentReferenceShift(core, axis) : 0.0;
}

}  // namespace sorvana
