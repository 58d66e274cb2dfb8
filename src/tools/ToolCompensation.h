#pragma once

namespace sorvana {

// Radius and length compensation of the selected tool, in mm. Both 0 for tool 0 and at
// start; they change only in the recompute of the tool table.
struct ToolCompensation {
    double radiusCompensation = 0;  // (diameter + diameterFine) / 2
    double lengthCompensation = 0;  // length + lengthFine
    bool operator==(const ToolCompensation&) const = default;
};

}  // namespace sorvana
