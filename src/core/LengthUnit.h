#pragma once
// The unit X, Y and Z are shown in. Everything the program keeps (positions, offsets,
// tables and their files) stays in millimetres; only what the operator sees and types
// is in the shown unit. B is always in degrees and never goes through here.

#include <QLocale>
#include <QString>

namespace sorvana {

enum class LengthUnit { Millimetre, Inch };

inline constexpr double kMillimetresPerInch = 25.4;

// Decimals of a length shown in `unit`: the axis's decimals setting as decimalsCount
// reads it (halves to even, 0..18), one more in inches, never more than 18.
int shownDecimals(LengthUnit unit, double decimalsSetting);

// A length in millimetres in the shown unit. Inches are the decimal value of the
// millimetres (as their shortest text reads) divided by 25.4, rounded once to the
// nearest double, so that a value exactly halfway at the shown decimals rounds as the
// printed figures say (142,367 mm = 5,605 in, shown as 5,61 with 2 decimals).
double toShownUnit(double millimetres, LengthUnit unit);

// A length typed in the shown unit in millimetres (the inverse of toShownUnit): inches
// times 25.4, worked out on the decimal figures and rounded once, so that 1 in is the
// same 25,4 mm as typed in millimetres and the value shows again as it was typed.
double toMillimetres(double shownValue, LengthUnit unit);

// The text of a length in millimetres as shown in `unit` (formatFixed with shownDecimals).
QString formatLength(double millimetres, LengthUnit unit, double decimalsSetting, const QLocale& locale = QLocale());

// The unit as the settings file keeps it: "true" for inches, "false" for millimetres.
// Anything else, a missing key included, is millimetres.
QString lengthUnitSettingText(LengthUnit unit);
LengthUnit lengthUnitFromSettingText(const QString& text);

}  // namespace sorvana
