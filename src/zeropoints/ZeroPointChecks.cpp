#include "zeropoints/ZeroPointChecks.h"

#include "core/NumberText.h"

namespace sorvana {

QString zeroPointTooLargeMessage(AxisId axis)
{
    static const char* const letters[] = {"X", "Y", "Z", "B"};
    return QStringLiteral("Nullpunktverschiebung %1 zu Groß !").arg(QLatin1String(letters[channelOf(axis)]));
}

std::vector<ZeroPointFieldFailure> validateZeroPoints(const ZeroPointTable& table)
{
    std::vector<ZeroPointFieldFailure> failures;
    for (AxisId axis : kLinearAxes) {
        for (int row = 1; row <= kZeroPointRows; ++row) {
            const std::optional<double> v = parseNumber(table.coordinate(row, axis));
            if (!v)
                failures.push_back({row, axis, notANumberMessage()});
            else if (*v > kZeroPointLimit || *v < -kZeroPointLimit)
                failures.push_back({row, axis, zeroPointTooLargeMessage(axis)});
        }
    }
    return failures;
}

}  // namespace sorvana
