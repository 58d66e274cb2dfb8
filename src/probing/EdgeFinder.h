#pragma once
// The edge finder: its diameter as the operator types it, the side it came from, and the
// edge one touch gives. The finder's centre stops a radius short of the edge, so the edge
// lies a radius further on in the direction it moved.

#include "core/LengthUnit.h"
#include "probing/ProbeTypes.h"

#include <QLocale>
#include <QString>

namespace sorvana {

inline constexpr double kMaxFinderDiameter = 50.0;  // mm

inline const QString kNoNumberMessage = QStringLiteral("Keine Zahl bitte neu eingeben !");
inline const QString kFinderDiameterMessage =
    QStringLiteral("Der Durchmesser des Kantentasters muss größer als 0 und höchstens 50 mm sein");

// The diameter typed in the shown unit (arithmetic allowed) in mm; refused when the text
// is no number or the diameter is not above 0 and at most 50 mm.
Outcome<double> checkFinderDiameter(const QString& text, LengthUnit unit, const QLocale& locale = QLocale());

// "von −X" (U+2212) or "von +X" with the axis's name (the window's side buttons); empty
// for an unknown side.
QString sideText(ApproachSide side, const QString& axisName);
// "angefahren von −X" or "angefahren von +X"; "Anfahrrichtung unbekannt" while nobody knows.
QString approachText(ApproachSide side, const QString& axisName);

// The other side (the window's turn button); unknown stays unknown.
ApproachSide oppositeSide(ApproachSide side);

// The edge on one axis: captured + d/2 from the minus side, captured − d/2 from the plus
// side; none while the side is unknown.
std::optional<double> edgePosition(double captured, double diameter, ApproachSide side);

}  // namespace sorvana
