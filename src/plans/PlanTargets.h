#pragma once
// The targets of a step as the hole guide leads through them: a position is a run of one
// target, a pattern the run of its holes. Targets are relative to the datum, X and Y in mm
// and B in degrees within 0..360, each exact to the decimals the digits show (as a row or
// grid of the hole guide); the texts are what the digits show. Z is the Z the digits show
// with the step's tool in force.

#include "boltcircle/HolePatterns.h"
#include "plans/Plan.h"

#include <QString>

#include <optional>

namespace sorvana {

// How the digits show the targets: the unit of X, Y and Z and the decimals of each axis.
struct TargetDisplay {
    LengthUnit unit = LengthUnit::Millimetre;
    int xDecimals = 3;
    int yDecimals = 3;
    int zDecimals = 3;
    int bDecimals = 3;
    bool operator==(const TargetDisplay&) const = default;
};

// The name of a position's run, as the operator and the hole log see it.
inline const QString kPositionPattern = QStringLiteral("Position");

struct StepTargets {
    HoleRun run;
    // The Z of a position (the guide leads X, Y and B only): mm, and as the digits show it.
    std::optional<double> z;
    QString zText;
};

// The targets of `step`, whose lengths are in `planUnit`. A circle's holes lie as the
// bolt-hole circle's do (hole 1 on +Y from the centre at angle 0, then clockwise), around
// the centre given relative to the datum.
StepTargets stepTargets(const PlanStep& step, LengthUnit planUnit, const TargetDisplay& display);

}  // namespace sorvana
