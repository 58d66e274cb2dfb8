#pragma once
// Numbers typed by the operator or read from settings, and numbers written back as text.

#include <QLocale>
#include <QString>

#include <optional>

namespace sorvana {

// Text to number with the locale's decimal separator: optional sign, digits, optional
// exponent, surrounding blanks ignored, no thousands separators. Anything else, and a
// number too large for a double, is no number.
std::optional<double> parseNumber(const QString& text, const QLocale& locale = QLocale());

// A whole decimal number as the operator types it: optional sign, digits, blanks around
// ignored; it must fit an int.
std::optional<int> parseWholeNumber(const QString& text);

// Fixed notation with `decimals` places (the setting rounded halves-to-even and held to
// 0..18); the value rounded halves away from zero; no thousands separator.
QString formatFixed(double value, double decimals, const QLocale& locale = QLocale());

// A linear factor of error compensation as the operator reads it: "150,02 µm/m".
QString linearFactorShown(double micrometresPerMetre, const QLocale& locale = QLocale());

// Shortest text with at most 15 significant digits, trailing zeros dropped; fixed
// notation for 0.00001 <= |v| < 1e15, exponent notation otherwise. Every finite value
// gives a text that parseNumber reads back (the largest doubles as 1,79769313486231E+308).
QString formatGeneral(double value, const QLocale& locale = QLocale());

// Nearest whole number, halves to the even one.
long long nearestEven(double value);

// Decimals count of a setting: rounded halves to even, held to 0..18.
int decimalsCount(double decimalsSetting);

}  // namespace sorvana
