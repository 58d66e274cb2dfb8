/*
 * Turns the text of a setting field into a number to store and messages to show. The check
 * functions serve typed input and accept arithmetic, while the load functions take plain numbers
 * only and check less. Storing and complaining are independent: a result may carry both a number
 * and a message, so callers must look at each.
 */
#include "settings/FieldChecks.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

namespace sorvana {

namespace {

constexpr double kShiftLimit = 100000;
// Slightly below 0 because the comparison is strict: 0 itself has to pass. At the other end
// 359.999 passes and 360 does not.
constexpr double kRotaryShiftLow = -0.00001;
constexpr double kRotaryShiftHigh = 360;
constexpr double kShiftBound = 99999999;
constexpr double kPeriodLengthHigh = 100;
constexpr double kDecimalsHigh = 5;
constexpr double kLoadedDecimalsBound = 10000;

bool shiftInRange(AxisId axis, double value)
{
    if (axis == AxisId::B)
        return value > kRotaryShiftLow && value < kRotaryShiftHigh;
    return value > -kShiftLimit && value < kShiftLimit;
}

// Stores the number of the text, or reports that it is none.
FieldCheck parseField(const QString& text, const QLocale& locale)
{
    FieldCheck result;
    result.store = parseNumber(text, locale);
    if (!result.store)
        result.messages << kFieldNoNumber;
    return result;
}

// A field the operator typed into: a number, or arithmetic that gives one (shown as its
// result from then on).
std::optional<double> parseTyped(const QString& text, const QLocale& locale, FieldCheck& result)
{
    // The field shows the result from then on: the number used is the one it shows.
    if (const auto arithmetic = arithmeticResult(text, locale)) {
        // Set even when the caller then rejects the value as out of range.
        result.resultText = arithmetic->text;
        return arithmetic->value;
    }
    return parseNumber(text, locale);
}

FieldCheck checkTypedField(const QString& text, const QLocale& locale)
{
    FieldCheck result;
    result.store = parseTyped(text, locale, result);
    if (!result.store)
        result.messages << kFieldNoNumber;
    return result;
}

}  // namespace

FieldCheck checkReferenceShift(AxisId axis, const QString& text, double storedShift, const QLocale& locale)
{
    FieldCheck result;
    // Stays the old shift unless the typed one is accepted.
    double inForce = storedShift;
    if (const auto value = parseTyped(text, locale, result); !value) {
        result.messages << kFieldNoNumber;
    } else if (shiftInRange(axis, *value)) {
        result.store = *value;
        inForce = *value;
    } else {
        result.messages << (axis == AxisId::B ? kFieldRotaryRange : kFieldTooLarge);
    }
    // An accepted shift lies far inside this bound, so only a stored one can exceed it. With
    // 200000000 stored, typing "abc" gives two messages: no number, then too large.
    if (inForce > kShiftBound)
        result.messages << kFieldTooLarge;
    else if (inForce < -kShiftBound)
        result.messages << kFieldTooSmall;
    return result;
}

FieldCheck checkPeriodLength(const QString& text, const QLocale& locale)
{
    FieldCheck result = checkTypedField(text, locale);
    // The number stays in the result despite the message: 100 is reported and still stored.
    // Written as a negated range so that a NaN is reported too.
    if (result.store && !(*result.store > 0 && *result.store < kPeriodLengthHigh))
        result.messages << kFieldTooLarge;
    return result;
}

FieldCheck checkDecimals(const QString& text, const QLocale& locale)
{
    FieldCheck result = checkTypedField(text, locale);
    // 4.9 passes, while 5 and -1 are reported but stored.
    if (result.store && (*result.store < 0 || !(*result.store < kDecimalsHigh)))
        result.messages << kFieldDecimalsRange;
    return result;
}

FieldCheck loadPeriodLength(const QString& text, const QLocale& locale)
{
    return parseField(text, locale);
}

FieldCheck loadDecimals(const QString& text, const QLocale& locale)
{
    FieldCheck result = parseField(text, locale);
    if (result.store && (*result.store <= -kLoadedDecimalsBound || *result.store >= kLoadedDecimalsBound))
        result.messages << kFieldTooLarge;
    return result;
}

ReferenceShiftsLoad loadReferenceShifts(const std::array<QString, 4>& texts, const QLocale& locale)
{
    ReferenceShiftsLoad result;
    for (size_t i = 0; i < texts.size(); ++i) {
        result.store[i] = parseNumber(texts[i], locale);
        if (!result.store[i]) {
            result.messages << kFieldNoNumber;
            // With the texts "1", "x", "3", "4" only the first entry is filled; the last two are
            // not even parsed, and one message results.
            break;
        }
    }
    return result;
}

}  // namespace sorvana
