/*
 * Stamps a guide from a running counter whenever it reports takenUp, and answers colour and
 * distance from the guide on duty with the highest stamp, while update() reaches every guide still
 * alive.
 */
#include "boltcircle/GuideArbiter.h"

namespace sorvana {

void GuideArbiter::add(HoleGuide& guide)
{
    guides_.push_back({&guide, 0});
    HoleGuide* added = &guide;
    // The entry is looked up by its guide at each signal, because a later push_back may move the
    // entries in memory.
    connect(added, &HoleGuide::takenUp, this, [this, added] {
        for (Entry& e : guides_)
            if (e.guide == added)
                e.takenUp = ++clock_;
    });
}

HoleGuide* GuideArbiter::speaker() const
{
    const Entry* best = nullptr;
    // A destroyed guide leaves a null QPointer and is skipped.
    for (const Entry& e : guides_)
        if (e.guide != nullptr && e.guide->onDuty() && e.takenUp > 0 && (best == nullptr || e.takenUp > best->takenUp))
            best = &e;
    return best != nullptr ? best->guide.data() : nullptr;
}

void GuideArbiter::update(const GuideReadings& readings)
{
    for (Entry& e : guides_)
        if (e.guide != nullptr)
            e.guide->update(readings);
}

bool GuideArbiter::green(AxisId axis) const
{
    const HoleGuide* speaking = speaker();
    return speaking != nullptr && speaking->green(axis);
}

std::optional<double> GuideArbiter::remaining(AxisId axis) const
{
    const HoleGuide* speaking = speaker();
    if (speaking == nullptr)
        return std::nullopt;
    return speaking->remaining(axis);
}

}  // namespace sorvana
