#pragma once
// One line of the hole log: a hole of a pattern (bolt-hole circle, row, grid, B division)
// or a position of a plan, done by the operator, with where it should be, where the
// machine stood and whether that was within the tolerance. The hole log writes one per
// hole; the data output sends each.

#include "core/LengthUnit.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace sorvana {

// Where a hole of a plan ("Arbeitsplan") belongs: the plan's name, the part of the batch
// and the step, each counted from 1.
struct HolePlanContext {
    QString plan;
    int part = 0;
    int partCount = 0;
    int step = 0;
    int stepCount = 0;
    bool operator==(const HolePlanContext&) const = default;
};

// The axes a line gives target, actual and deviation of.
struct HoleAxes {
    bool x = false;
    bool y = false;
    bool b = false;
    bool operator==(const HoleAxes&) const = default;
};

struct HoleRecord {
    QDateTime time;       // when the hole was done, local time with its offset
    QString pattern;      // the pattern's name as the operator sees it ("Teilkreis", ...)
    int number = 0;       // the hole's number in its pattern, from 1
    // A B division gives target and actual B in degrees; every other pattern X and Y in `unit`.
    bool division = false;
    // A plan's position leads to any of X, Y and B: the axes it gives (the others stay
    // empty). None for the holes of a pattern, which give what `division` says.
    std::optional<HoleAxes> positionAxes;
    double targetX = 0, targetY = 0;
    double actualX = 0, actualY = 0;
    double deviationX = 0, deviationY = 0;  // actual less target
    double targetB = 0, actualB = 0, deviationB = 0;
    bool inTolerance = false;
    LengthUnit unit = LengthUnit::Millimetre;  // of X and Y; B is always in degrees
    // The plan the hole was done in; none outside a plan.
    std::optional<HolePlanContext> plan;
};

// The axes the line of `record` gives.
inline HoleAxes givenAxes(const HoleRecord& record)
{
    if (record.positionAxes)
        return *record.positionAxes;
    return record.division ? HoleAxes{false, false, true} : HoleAxes{true, true, false};
}

// Where the hole log hands its lines; the application answers with the data output.
class HolePublisher {
public:
    virtual ~HolePublisher() = default;
    // Never waits: false when the line was not taken (the output is off or its queue full).
    virtual bool publishHole(const HoleRecord& record) = 0;
};

}  // namespace sorvana
