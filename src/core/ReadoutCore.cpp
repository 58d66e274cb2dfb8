#include "core/ReadoutCore.h"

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
    return m == nullptr || m->hasReferenceMarks;
}

bool modelDeliversScaledValues(double productId)
{
    const DeviceModel* m = findDeviceModel(productId);
    return m != nullptr && m->deliversScaledValues;
}

}  // namespace sorvana
