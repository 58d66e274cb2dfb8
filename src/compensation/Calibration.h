#pragma once
// The arithmetic of calibrating an axis with a gauge block (or a setting ring, or a slot
// of known width): the operator touches two faces of the gauge with a probe or an edge
// finder of diameter d, and the positions the scale gave at the two touches are taken
// without any compensation.
//
// Outside (over the gauge, touching its two outer faces from outside): the probe's centre
// stands d/2 outside each face, so the centres lie L + d apart for a gauge of length L.
// Inside (between two faces, touching them from inside): the centre stands d/2 inside each
// face, so the centres lie L - d apart.
//
// The scale read t = |p2 - p1| for that travel. The gauge measures
//   outside  t - d,   inside  t + d,
// and the factor that makes the scale read the true travel is
//   k = (true travel / t - 1) x 10^6 µm/m,   true travel = L + d (outside), L - d (inside).
// With k in force the gauge reads t x (1 + k x 10^-6) - d (outside), + d (inside), which is
// L. The diameter is a true length and is not scaled: so the factor comes from the travel,
// not from the gauge's measured length alone (with d = 0 the two agree).

#include "core/ReadoutCore.h"

#include <QString>

#include <optional>

namespace sorvana {

enum class Probing { Outside, Inside };

struct CalibrationInput {
    double firstFace = 0;   // the scale's positions at the two touches, mm
    double secondFace = 0;
    double nominal = 0;     // the gauge's length L, mm
    double diameter = 0;    // the probe's diameter d, mm (0 for a dial gauge's point)
    Probing probing = Probing::Outside;
};

struct Calibration {
    double measured = 0;    // the gauge's length as the scale gave it, uncompensated
    double factor = 0;      // the new factor, µm/m, rounded to two decimals (as it is kept)
    double gaugeReads = 0;  // the gauge's length as it reads with that factor
};

// The calibration, or the reason it is refused (in German, for the operator): a length
// that is not positive, a probe that does not fit, a measurement of no length or one that
// gives a factor beyond ±10000 µm/m.
struct CalibrationOutcome {
    std::optional<Calibration> calibration;
    QString refusal;
};

CalibrationOutcome calibrate(const CalibrationInput& input);

// Why `axis` (shown as `name`) cannot be calibrated as a length now, in German; none when
// it can. Z cannot while the third input is the rotary axis B: its scale gives degrees.
std::optional<QString> calibrationAxisRefusal(AxisId axis, bool thirdAxisRotary, const QString& name);

// A length as the calibration shows it: "99,976 mm".
QString calibrationLengthText(double millimetres);

}  // namespace sorvana
