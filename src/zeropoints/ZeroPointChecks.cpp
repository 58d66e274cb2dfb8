/*
 * Judges the coordinate texts of a table without changing it. Both table walks take X first, then
 * Y and Z, with rows 1 to 10 inside each, and hand back the fields whose text the caller has to
 * replace.
 */
#include "zeropoints/ZeroPointChecks.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

namespace sorvana {

QString zeroPointTooLargeMessage(AxisId axis)
{
    // Indexed by channelOf, so the letters must stand in its order.
    static const char* const letters[] = {"X", "Y", "Z", "B"};
    return QStringLiteral("Nullpunktverschiebung %1 zu Groß !").arg(QLatin1String(letters[channelOf(axis)]));
}

bool zeroPointInRange(double value)
{
    // Both limits themselves pass; a NaN compares false and so counts as out of range.
    return value <= kZeroPointLimit && value >= -kZeroPointLimit;
}

std::vector<ZeroPointFieldText> arithmeticResults(const ZeroPointTable& table)
{
    std::vector<ZeroPointFieldText> results;
    for (AxisId axis : kLinearAxes) {
        for (int row = 1; row <= kZeroPointRows; ++row) {
            const std::optional<ArithmeticResult> r = arithmeticResult(table.coordinate(row, axis));
            // A result beyond the limit is not returned, so the field keeps its arithmetic for
            // validateZeroPoints to judge.
            if (r && zeroPointInRange(r->value))
                results.push_back({row, axis, r->text});
        }
    }
    return results;
}

std::vector<ZeroPointFieldFailure> validateZeroPoints(const ZeroPointTable& table)
{
    std::vector<ZeroPointFieldFailure> failures;
    for (AxisId axis : kLinearAxes) {
        for (int row = 1; row <= kZeroPointRows; ++row) {
            const std::optional<double> v = shownNumber(table.coordinate(row, axis));
            if (!v)
                failures.push_back({row, axis, notANumberMessage()});
            else if (!zeroPointInRange(*v))
                failures.push_back({row, axis, zeroPointTooLargeMessage(axis)});
        }
    }
    return failures;
}

}  // namespace sorvana
