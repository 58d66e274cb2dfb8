#pragma once
// One line of the hole log: a hole of a pattern (bolt-hole circle, row, grid, B division)
// done by the operator, with where it should be, where the machine stood and whether that
// was within the tolerance. The hole log writes one per hole; the data output sends each.

#include "core/LengthUnit.h"

#include <QDateTime>
#include <QString>

namespace sorvana {

struct HoleRecord {
    QDateTime time;       // when the hole was done, local time with its offset
    QString pattern;      // the pattern's name as the operator sees it ("Teilkreis", ...)
    int number = 0;       // the hole's number in its pattern, from 1
    // A B division gives target and actual B in degrees; every other pattern X and Y in `unit`.
    bool division = false;
    double targetX = 0, targetY = 0;
    double actualX = 0, actualY = 0;
    double deviationX = 0, deviationY = 0;  // actual less target
    double targetB = 0, actualB = 0, deviationB = 0;
    bool inTolerance = false;
    LengthUnit unit = LengthUnit::Millimetre;  // of X and Y; B is always in degrees
};

// Where the hole log hands its lines; the application answers with the data output.
class HolePublisher {
public:
    virtual ~HolePublisher() = default;
    // Never waits: false when the line was not taken (the output is off or its queue full).
    virtual bool publishHole(const HoleRecord& record) = 0;
};

}  // namespace sorvana
