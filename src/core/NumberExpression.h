#pragma once
// Arithmetic typed into a number entry: "12+6,35/2" instead of working it out by hand.

#include <QLocale>
#include <QString>

#include <optional>

namespace sorvana {

// Deepest nesting of parentheses and signs an entry may have; deeper text is no number.
inline constexpr int kMaxExpressionDepth = 256;

// The number an entry's text stands for. Every text that parseNumber accepts gives the
// same result; beyond that the text may combine numbers (each written as parseNumber
// reads it: the locale's decimal separator, optional exponent, no thousands separators)
// with + - * / and parentheses, signs before any operand, blanks between the parts.
// * and / bind tighter than + and -, operators of one rank go left to right. Malformed
// text, a division by zero, a result or step that is not finite, and nesting deeper than
// kMaxExpressionDepth are no number. The minus sign may also be the locale's own sign
// (U+2212 in some locales).
std::optional<double> parseNumberExpression(const QString& text, const QLocale& locale = QLocale());

// What an entry shows once its arithmetic is accepted: the result in the general number
// format, and the number that text stands for, which is the one used from then on. None
// for a plain number (it stays as typed) and for a text that gives no number.
struct ArithmeticResult {
    QString text;
    double value = 0;
};
std::optional<ArithmeticResult> arithmeticResult(const QString& text, const QLocale& locale = QLocale());
// The number an entry stands for once its arithmetic shows as its result: the number of
// that result, or of the plain number; none for a text that gives no number.
std::optional<double> shownNumber(const QString& text, const QLocale& locale = QLocale());

}  // namespace sorvana
