/*
 * Turns the typed finder diameter into checked millimetres, names the approach side for the
 * operator, and shifts a captured position by the finder's radius to give the edge. The functions
 * keep no state, and an unknown side yields no edge instead of a guessed one.
 */
#include "probing/EdgeFinder.h"

#include "core/NumberExpression.h"

namespace sorvana {

Outcome<double> checkFinderDiameter(const QString& text, LengthUnit unit, const QLocale& locale)
{
    const std::optional<double> typed = parseNumberExpression(text, locale);
    if (!typed)
        return Outcome<double>::refused(kNoNumberMessage);
    const double mm = toMillimetres(*typed, unit);
    // The limit applies after conversion, so 2 inches (50.8 mm) is refused; NaN fails the
    // comparison too.
    if (!(mm > 0 && mm <= kMaxFinderDiameter))
        return Outcome<double>::refused(kFinderDiameterMessage);
    return {mm, QString()};
}

QString sideText(ApproachSide side, const QString& axisName)
{
    switch (side) {
    case ApproachSide::FromMinus:
        return QStringLiteral("von \u2212") + axisName;
    case ApproachSide::FromPlus:
        return QStringLiteral("von +") + axisName;
    case ApproachSide::Unknown:
        break;
    }
    return QString();
}

QString approachText(ApproachSide side, const QString& axisName)
{
    // sideText is empty for an unknown side and would leave the phrase unfinished.
    if (side == ApproachSide::Unknown)
        return QStringLiteral("Anfahrrichtung unbekannt");
    return QStringLiteral("angefahren ") + sideText(side, axisName);
}

ApproachSide oppositeSide(ApproachSide side)
{
    switch (side) {
    case ApproachSide::FromMinus:
        return ApproachSide::FromPlus;
    case ApproachSide::FromPlus:
        return ApproachSide::FromMinus;
    case ApproachSide::Unknown:
        break;
    }
    return ApproachSide::Unknown;
}

std::optional<double> edgePosition(double captured, double diameter, ApproachSide side)
{
    // Captured at 10 with a diameter of 6, the edge is at 13 from the minus side and at 7 from the
    // plus side.
    const double r = diameter / 2;
    switch (side) {
    case ApproachSide::FromMinus:
        return captured + r;
    case ApproachSide::FromPlus:
        return captured - r;
    case ApproachSide::Unknown:
        break;
    }
    return std::nullopt;
}

}  // namespace sorvana
