/*
 * Turns a guide run into the picture's targets in one pass, then lets holes in the plane win over
 * divisions.
 */
#include "view/ViewPatterns.h"

namespace sorvana {

ViewPattern patternOfRun(const HoleRun& run, int currentHole, bool ended, QPointF centre)
{
    ViewPattern pattern;
    const QPointF offset = run.frame == GuideFrame::CircleCentre ? centre : QPointF();
    for (std::size_t i = 0; i < run.targets.size(); ++i) {
        const GuideTarget& t = run.targets[i];
        // The number comes from the index, so a target left out still uses up its number.
        const int number = static_cast<int>(i) + 1;
        // With currentHole 3 of 5, targets 1 and 2 are done, 3 is current and 4 and 5 stay
        // pending.
        const bool done = ended || number < currentHole;
        const bool current = !ended && number == currentHole;
        if (t.x && t.y)
            pattern.holes.push_back({number, *t.x + offset.x(), *t.y + offset.y(), std::nullopt, done, current});
        else if (t.b && !t.x && !t.y)
            pattern.divisions.push_back({number, *t.b, done, current});
    }
    // A run of positions in the plane shows the plane; B alone shows the dial.
    if (!pattern.holes.empty())
        pattern.divisions.clear();
    return pattern;
}

}  // namespace sorvana
