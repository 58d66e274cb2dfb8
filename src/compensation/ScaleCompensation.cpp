#include "compensation/ScaleCompensation.h"

#include <algorithm>
#include <cmath>

namespace sorvana {

namespace {

constexpr double kTurn = 360.0;

// Linear between a and b at x (a.position < b.position).
double between(const ErrorTablePoint& a, const ErrorTablePoint& b, double x)
{
    const double share = (x - a.position) / (b.position - a.position);
    return a.error + share * (b.error - a.error);
}

double linearAxisError(const std::vector<ErrorTablePoint>& table, double x)
{
    if (x <= table.front().position)
        return table.front().error;
    if (x >= table.back().position)
        return table.back().error;
    // The first point beyond x; the one before it is at or before x.
    const auto next = std::upper_bound(table.begin(), table.end(), x,
                                       [](double v, const ErrorTablePoint& p) { return v < p.position; });
    return between(*(next - 1), *next, x);
}

double rotaryAxisError(const std::vector<ErrorTablePoint>& table, double degrees)
{
    double x = std::fmod(degrees, kTurn);
    if (x < 0)
        x += kTurn;
    if (x >= kTurn)  // a tiny negative value comes back as 360 itself
        x = 0;
    const ErrorTablePoint& first = table.front();
    const ErrorTablePoint& last = table.back();
    if (table.size() == 1)
        return first.error;
    // The way round from the last point to the first one, one turn on.
    const ErrorTablePoint wrapped{first.position + kTurn, first.error};
    if (x < first.position) {
        const ErrorTablePoint lastBefore{last.position - kTurn, last.error};
        if (lastBefore.position >= first.position)  // the table spans a whole turn
            return first.error;
        return between(lastBefore, first, x);
    }
    if (x >= last.position) {
        if (wrapped.position <= last.position)
            return last.error;
        return between(last, wrapped, x);
    }
    return linearAxisError(table, x);
}

}  // namespace

double linearlyCompensated(double scalePosition, double factor)
{
    if (factor == 0)
        return scalePosition;
    return scalePosition + scalePosition * factor * 1e-6;
}

double tableErrorAt(const std::vector<ErrorTablePoint>& table, double position, bool rotary)
{
    if (table.empty() || !std::isfinite(position))
        return 0;
    return rotary ? rotaryAxisError(table, position) : linearAxisError(table, position);
}

double offsetKeepingDatum(const ReadoutCore& core, AxisId axis, double newFactor)
{
    const AxisReadout& r = core.axis(axis);
    const AxisCompensation& c = core.compensationOf(axis);
    const bool rotary = axis == AxisId::B;
    const double tableNow = r.tableInForce ? r.tableError : 0.0;
    // What the scale shows now before the reference shift, and that less the spindle's
    // reading: the same at the datum, where the spindle reads 0.
    const double atDatum = compensatedPosition(r.scalePosition, c.linearFactor, tableNow) - r.spindlePosition;
    // The scale's reading there: p (1 + k) - e(p) = atDatum, by a few steps from p = atDatum
    // (the table's error changes little over the distance of one step).
    const double scale = 1.0 + c.linearFactor * 1e-6;
    double p = atDatum;
    for (int i = 0; i < 4; ++i)
        p = (atDatum + (r.tableInForce ? tableErrorAt(c.table, p, rotary) : 0.0)) / scale;
    const double error = r.tableInForce ? tableErrorAt(c.table, p, rotary) : 0.0;
    return r.setOffset + compensatedPosition(p, c.linearFactor, error) - compensatedPosition(p, newFactor, error);
}

double compensatedPosition(double scalePosition, double factor, double tableError)
{
    return linearlyCompensated(scalePosition, factor) - tableError;
}

}  // namespace sorvana
