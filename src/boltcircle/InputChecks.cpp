/*
 * Checks the typed inputs of the bolt-hole circle and describes the reaction to a bad one as data;
 * nothing here shows a box or touches an edit. Each check reads the text, returns at the first
 * fault and writes its number to the caller only on success. checkRunInputs() chains the three
 * checks for a run and replaces the layout flags of the failing one. The tool number has separate
 * checks for typing and for leaving the edit.
 */
#include "boltcircle/InputChecks.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"


#include <cmath>

namespace sorvana {

namespace {

InputCheck failed(CircleInput input, const QString& message)
{
    InputCheck c;
    c.ok = false;
    c.input = input;
    c.message = message;
    return c;
}

}  // namespace

InputCheck checkDivision(const QString& holesText, const QString& offsetText, int* holes, double* offset)
{
    // The division is judged before the angle, so with both wrong only the division is reported.
    const auto n = parseWholeNumber(holesText);
    if (!n) {
        InputCheck c = failed(CircleInput::Locher, kTeilungMessage);
        c.textOnYes = QStringLiteral("4");
        c.focusOnYes = true;
        return c;
    }
    // Here the text stays as typed, as textOnYes is not set; only text that is no whole number is
    // replaced by 4.
    if (*n < 1) {
        InputCheck c = failed(CircleInput::Locher, kTeilungZeroMessage);
        c.focusOnYes = true;
        return c;
    }
    const auto phi0 = parseNumberExpression(offsetText);
    if (!phi0) {
        InputCheck c = failed(CircleInput::Winkelver, kWinkelverMessage);
        c.textOnYes = QStringLiteral("0");
        c.focusOnYes = true;
        return c;
    }
    // Written only after both texts have passed, so a failure leaves both numbers of the caller
    // untouched.
    if (holes)
        *holes = *n;
    if (offset)
        *offset = *phi0;
    return {};
}

InputCheck checkDiameter(const QString& diameterText, double* diameter)
{
    const auto d = parseNumberExpression(diameterText);
    if (!d) {
        InputCheck c = failed(CircleInput::Durchmesser, kDurchmesserMessage);
        c.textBefore = QStringLiteral("100");
        c.focusOnYes = true;
        c.runLayoutHidden = true;
        c.startOnYes = true;
        return c;
    }
    const double whole = std::trunc(*d);
    // Tested before the lower limit, so a number far below zero gets the range message, while -5
    // gets the one for zero below.
    if (whole > 2147483647.0 || whole < -2147483648.0) {
        InputCheck c = failed(CircleInput::Durchmesser, kDurchmesserRangeMessage);
        c.textOnYes = QStringLiteral("1");
        c.focusOnYes = true;
        return c;
    }
    // The whole part decides: 0.9 is refused as 0, while 1.5 passes and is handed on with its
    // decimals.
    if (whole < 1) {
        InputCheck c = failed(CircleInput::Durchmesser, kDurchmesserZeroMessage);
        c.focusOnYes = true;
        c.runLayoutHidden = true;
        c.startOnYes = true;
        return c;
    }
    if (diameter)
        *diameter = *d;
    return {};
}

InputCheck checkTolerance(const QString& toleranceText, double* tolerance)
{
    const auto tol = parseNumberExpression(toleranceText);
    if (!tol) {
        InputCheck c = failed(CircleInput::Tolaranz, kTolaranzMessage);
        c.textBefore = kDefaultTolerance;
        c.inputLayoutBefore = true;
        return c;
    }
    if (tolerance)
        *tolerance = *tol;
    return {};
}

InputCheck checkRunInputs(const QString& holesText, const QString& diameterText, const QString& offsetText,
                          const QString& toleranceText, CircleInputs* inputs)
{
    CircleInputs in;
    InputCheck c = checkDivision(holesText, offsetText, &in.holes, &in.offset);
    // A later check runs only while the earlier ones passed, so c holds the first failure.
    if (c.ok)
        c = checkDiameter(diameterText, &in.diameter);
    if (c.ok)
        c = checkTolerance(toleranceText, &in.tolerance);
    if (!c.ok) {
        // No run: the inputs come back for correcting, the focus on the failing one.
        c.inputLayoutBefore = true;
        // Overrides what the single check asked for: a bad diameter alone would show "Start" on
        // yes, before a run it does not.
        c.runLayoutHidden = true;
        c.startOnYes = false;
        return c;
    }
    // The numbers are collected in a local copy, so the caller gets all of them or none.
    if (inputs)
        *inputs = in;
    return c;
}

ToolNumberCheck checkToolNumberChange(const QString& text)
{
    ToolNumberCheck c;
    // An empty edit is normal while a number is being retyped, so no message comes here;
    // checkToolNumberExit() catches an edit left empty.
    if (text.isEmpty()) {
        c.pass = QStringLiteral("0");
        return c;
    }
    const auto n = parseWholeNumber(text);
    if (n && *n >= 0 && *n <= 10) {
        // The text is handed on as typed, not rewritten from the parsed number.
        c.pass = text;
        return c;
    }
    c.message = kToolNumberMessage;
    c.textOnYes = QStringLiteral("0");
    return c;
}

ToolNumberCheck checkToolNumberExit(const QString& text)
{
    // pass stays unset in both cases: leaving the edit hands nothing on to the main window.
    ToolNumberCheck c;
    if (text.isEmpty()) {
        c.message = kToolNumberMessage;
        c.focusOnYes = true;
    }
    return c;
}

}  // namespace sorvana
