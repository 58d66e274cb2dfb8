/*
 * Turns axis positions into the numbers and texts shown, and error codes into messages. The two
 * display steps work in place on the core's AxisReadout and add the set offset to its position, so
 * each needs a fresh position per cycle; run twice, they would add it twice. The functions for a
 * scale reading compute the same way without changing the core.
 */
#include "readout/AxisDisplay.h"

#include "compensation/ScaleCompensation.h"
#include "core/NumberText.h"

#include <cmath>

namespace sorvana {

namespace {

struct ErrorTexts {
    int code;
    const char* linear;
    const char* rotary;
    int rotaryFontSize;  // 0: unchanged
};

// A code that is not listed, such as 4, gives an empty text and no font size.
constexpr ErrorTexts kErrorTexts[] = {
    {1, "  Spannungsfehler! ", "Spannungsfehler! ", 30},
    {2, "  Prüfsummenfehler! ", "Prüfsummenfehler! ", 0},
    {3, "  Geschwindigkeitsfehler! ", "Geschwindigkeitsfehler! ", 18},
    {5, "  Sensor bereit Fehler! ", "Sensor bereit Fehler! ", 20},
    {7, "  Fehler 5V! ", "Fehler 5V! ", 20},
};

const ErrorTexts* findError(int code)
{
    for (const ErrorTexts& e : kErrorTexts)
        if (e.code == code)
            return &e;
    return nullptr;
}

}  // namespace

// With position 10, compensation 3 and zero point 2, Plus gives 11, Minus 5 and Off 8.
double adjustedPosition(double position, const DisplayAdjustment& adjustment)
{
    if (adjustment.mode == CompensationMode::Plus)
        position += adjustment.compensation;
    else if (adjustment.mode == CompensationMode::Minus)
        position -= adjustment.compensation;
    return position - adjustment.zeroPoint;
}

const QString& linearDisplayStep(ReadoutCore& core, AxisId axis, const DisplayAdjustment& adjustment)
{
    AxisReadout& r = core.axis(axis);
    // Kept before position is overwritten with the shown value below.
    r.capturedPosition = r.position;
    DisplayAdjustment atSpindle = adjustment;
    // The spindle's own position leaves out the compensation but keeps zero point and set offset.
    atSpindle.mode = CompensationMode::Off;
    r.spindlePosition = adjustedPosition(r.position, atSpindle) + r.setOffset;
    // While a circle centre is in force its relative position is left alone; Z has none.
    if (axis != AxisId::Z && !r.circleCentre)
        r.centreRelativePosition = r.spindlePosition;
    r.position = adjustedPosition(r.position, adjustment);
    r.position += r.setOffset;
    r.displayText = formatLength(r.position, core.lengthUnit, core.settingsOf(axis).decimals);
    return r.displayText;
}

double compensatedReading(const ReadoutCore& core, AxisId axis, double scaleReading, bool tableInForce)
{
    const AxisCompensation& c = core.compensationOf(axis);
    // The direction is turned before the table lookup, so a reversed axis reading 5 is looked up
    // at -5.
    const double p = core.settingsOf(axis).reversed ? -scaleReading : scaleReading;
    const double tableError = tableInForce ? tableErrorAt(c.table, p, false) : 0.0;
    return compensatedPosition(p, c.linearFactor, tableError);
}

double spindleReadingAt(const ReadoutCore& core, AxisId axis, double scaleReading, double zeroPointShift)
{
    // The cycle's way from the scale to the spindle, with what is in force now.
    const bool tableInForce
        = !core.compensationOf(axis).table.empty() && core.referenceState(countSource(core, axis)) == kReferenceFound;
    return compensatedReading(core, axis, scaleReading, tableInForce) + referenceShiftInForce(core, axis) - zeroPointShift
           + core.axis(axis).setOffset;
}

double wrapDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    constexpr double turn = 360.0;
    constexpr double top = 359.999;
    // Whole turns off first, exactly for every finite value, so a huge value cannot keep
    // the window thread busy; the two loops then settle the shown range.
    degrees = std::fmod(degrees, turn);
    while (degrees < 0)
        degrees += turn;
    // The upper limit lies just under a full turn, so 359.9995 becomes -0.0005 and the result can
    // fall slightly below 0.
    while (degrees > top)
        degrees -= turn;
    return degrees;
}

QString rotaryDisplayStep(ReadoutCore& core)
{
    AxisReadout& b = core.axis(AxisId::B);
    // The wrapped value is stored, not only shown.
    b.position = wrapDegrees(b.position + b.setOffset);
    return formatFixed(b.position, core.settingsOf(AxisId::B).decimals);
}

QString valueBoxText(const QString& displayText)
{
    return QString(16, QLatin1Char(' ')) + displayText;
}

QString linearErrorText(int code)
{
    const ErrorTexts* e = findError(code);
    return e ? QString::fromUtf8(e->linear) : QString();
}

QString rotaryErrorText(int code)
{
    const ErrorTexts* e = findError(code);
    return e ? QString::fromUtf8(e->rotary) : QString();
}

std::optional<int> rotaryErrorFontSize(int code)
{
    const ErrorTexts* e = findError(code);
    if (e == nullptr || e->rotaryFontSize == 0)
        return std::nullopt;
    return e->rotaryFontSize;
}

QString longestLinearErrorText()
{
    QString longest;
    for (const ErrorTexts& e : kErrorTexts) {
        const QString t = QString::fromUtf8(e.linear);
        // Length counts characters, not pixels; the earlier text wins a tie.
        if (t.size() > longest.size())
            longest = t;
    }
    return longest;
}

}  // namespace sorvana
