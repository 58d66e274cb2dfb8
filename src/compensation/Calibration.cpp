/*
 * Works out an axis's linear factor from two touches on a gauge, or gives the reason in German why
 * it cannot. The checks in calibrate run in a fixed order, because each one makes the arithmetic
 * after it valid. The factor is rounded before it is used to work out what the gauge will read.
 * Nothing is kept between calls.
 */
#include "compensation/Calibration.h"

#include "compensation/ScaleCompensation.h"
#include "core/NumberText.h"

#include <cmath>

namespace sorvana {

namespace {

CalibrationOutcome refused(const QString& why)
{
    return {std::nullopt, why};
}

// Two decimals, halves away from zero, as the factor is shown and kept.
double roundedFactor(double factor)
{
    return std::round(factor * 100.0) / 100.0;
}

}  // namespace

CalibrationOutcome calibrate(const CalibrationInput& in)
{
    // NaN has to go first: the test for a negative diameter is false for it and would let it
    // through.
    for (double v : {in.firstFace, in.secondFace, in.nominal, in.diameter})
        if (!std::isfinite(v))
            return refused(QStringLiteral("Keine Zahl bitte neu eingeben !"));
    if (!(in.nominal > 0))
        return refused(QStringLiteral("Das Nennmaß des Endmaßes muss größer als 0 sein."));
    if (in.diameter < 0)
        return refused(QStringLiteral("Der Durchmesser des Tasters darf nicht negativ sein."));
    const bool outside = in.probing == Probing::Outside;
    // With a gauge of 100 mm and a probe of 10 mm the centres lie 110 mm apart outside and 90 mm
    // inside.
    const double trueTravel = outside ? in.nominal + in.diameter : in.nominal - in.diameter;
    if (!(trueTravel > 0))
        return refused(QStringLiteral("Der Taster (Durchmesser %1) passt nicht zwischen die Flächen eines Endmaßes von %2.")
                           .arg(calibrationLengthText(in.diameter), calibrationLengthText(in.nominal)));
    const double travel = std::fabs(in.secondFace - in.firstFace);
    const double measured = outside ? travel - in.diameter : travel + in.diameter;
    // Needed before the division below. The check on the measured length does not cover it:
    // inside, a travel of 0 with a 10 mm probe measures 10 mm.
    if (travel == 0)
        return refused(QStringLiteral("Beide Flächen wurden an derselben Stelle übernommen: der gemessene Weg ist 0. Bitte "
                                      "die zweite Fläche antasten und erneut übernehmen."));
    if (!(measured > 0))
        return refused(QStringLiteral("Die gemessene Länge ist %1 – eine Länge von 0 oder weniger kann nicht kalibriert "
                                      "werden. Bitte beide Flächen neu antasten und den Tasterdurchmesser prüfen.")
                           .arg(calibrationLengthText(measured)));
    // Example with diameter 0: 100 mm read as 99.976 mm gives 240.0576, kept as 240.06. A tiny
    // travel can overflow to infinity, hence the finite check.
    const double factor = roundedFactor((trueTravel / travel - 1.0) * 1e6);
    if (!std::isfinite(factor) || std::fabs(factor) > kLinearFactorLimit)
        return refused(QStringLiteral("Gemessen %1 für ein Endmaß von %2: das ergäbe einen Faktor außerhalb von ±10000 µm/m. "
                                      "Bitte Messung, Nennmaß und Antastung (außen/innen) prüfen.")
                           .arg(calibrationLengthText(measured), calibrationLengthText(in.nominal)));
    // Uses the rounded factor, so the reading shown is the one the kept factor gives; it can
    // differ minutely from the nominal length.
    const double compensatedTravel = linearlyCompensated(travel, factor);
    const double gaugeReads = outside ? compensatedTravel - in.diameter : compensatedTravel + in.diameter;
    // Rounding -0.001 gives a negative zero, which is replaced here by plain 0.
    return {Calibration{measured, factor == 0 ? 0.0 : factor, gaugeReads}, QString()};
}

std::optional<QString> calibrationAxisRefusal(AxisId axis, bool thirdAxisRotary, const QString& name)
{
    if (axis != AxisId::Z || !thirdAxisRotary)
        return std::nullopt;
    return QStringLiteral("%1 ist jetzt die Drehachse B (3. Achse als Drehachse) und kann nicht als Länge kalibriert "
                          "werden.")
        .arg(name);
}

QString calibrationLengthText(double millimetres)
{
    return formatFixed(millimetres, 3) + QStringLiteral(" mm");
}

}  // namespace sorvana
