#pragma once
// What the picture of the work ("Ansicht") is told: the targets of the guide that speaks,
// what is in force (unit, axis names, tool, tolerance) and the reading of every cycle.
// Lengths in mm, B in degrees. Positions as the digits show them, relative to the datum
// with the count directions applied: the picture puts +X to the right and +Y away from
// the operator (up on the screen), whichever way the scales count.

#include "core/LengthUnit.h"

#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

// One hole or position of a pattern or plan.
struct ViewTarget {
    int number = 0;                  // as the guide counts, from 1
    double x = 0;
    double y = 0;
    std::optional<double> diameter;  // where the step or the tool knows it; else a mark
    bool done = false;               // done in this run (logged with "Weiter")
    bool current = false;            // the guide's current target
    bool operator==(const ViewTarget&) const = default;
};

// One division of B: the picture is a dial.
struct DialMark {
    int number = 0;
    double angle = 0;  // degrees
    bool done = false;
    bool current = false;
    bool operator==(const DialMark&) const = default;
};

// The targets of the guide that speaks: holes in the plane, or the divisions of B (then
// the picture is a dial and the holes are not shown).
struct ViewPattern {
    std::vector<ViewTarget> holes;
    std::vector<DialMark> divisions;
    bool operator==(const ViewPattern&) const = default;
};

// What is in force: it changes when the operator changes it, not with every reading.
struct ViewSetup {
    LengthUnit unit = LengthUnit::Millimetre;  // of the scale bar and the distances written
    double xDecimals = 3;                      // the axes' decimals settings
    double yDecimals = 3;
    double bDecimals = 3;
    QString xName = QStringLiteral("X");       // the axis names in force
    QString yName = QStringLiteral("Y");
    QString bName = QStringLiteral("B");
    std::optional<double> toolDiameter;        // mm, of the tool in force
    double tolerance = 0.02;                   // mm, the guide's tolerance of X and Y
    double angleTolerance = 0.02;              // degrees, of B
    bool operator==(const ViewSetup&) const = default;
};

// Every cycle: where the spindle stands and whether the digits are green. The picture
// never judges the tolerance itself: `inTolerance` is the digits' colour, as the guide
// that speaks decided it.
struct ViewReading {
    double x = 0;
    double y = 0;
    double b = 0;
    bool inTolerance = false;
    bool operator==(const ViewReading&) const = default;
};

}  // namespace sorvana
