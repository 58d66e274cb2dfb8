#pragma once
// What the readout showed after one cycle, as the window thread hands it to the network
// thread: the texts as drawn (no arithmetic on the window thread), the unit, whether a
// device delivers, the tool and zero point in force, and when it was shown.

#include "core/LengthUnit.h"

#include <QString>

#include <array>
#include <optional>

namespace sorvana {

struct ShownAxis {
    QString text;       // the position as shown without Restweg (X, Y, Z with the blanks before their digits)
    int errorCode = 0;  // not 0: a device error stands in place of the value
    QString remainingText;  // the distance still to go while the digits show it; empty otherwise
    bool operator==(const ShownAxis&) const = default;
};

struct PositionSnapshot {
    std::array<ShownAxis, 4> axes;  // X, Y, Z, B
    LengthUnit unit = LengthUnit::Millimetre;
    bool live = false;              // a device delivers: the digits are not grey
    std::optional<int> tool;        // the tool number in force; none while the entry holds no number
    int zeroPoint = 0;              // the zero point in force, 0 for none
    QString feed = QStringLiteral("0");  // the feed as shown, in `unit` per minute ("500", "19,7"); "0" standing
    QString decimalPoint = QStringLiteral(".");  // of the texts
    qint64 shownAtMs = 0;           // milliseconds since the epoch

    // The same reading: everything but the time.
    bool sameReading(const PositionSnapshot& other) const
    {
        return axes == other.axes && unit == other.unit && live == other.live && tool == other.tool
               && zeroPoint == other.zeroPoint && feed == other.feed && decimalPoint == other.decimalPoint;
    }
};

}  // namespace sorvana
