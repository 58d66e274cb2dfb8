/*
 * Turns the text of the selection into decisions: which message to show, what the note panel does
 * and which shift applies. Changing and leaving the selection read it through selectionNumber or
 * test it for empty, while the shift uses the stricter shiftRow. Nothing here is remembered except
 * the last converted coordinates, which the caller keeps in a ZeroPointShiftMemory.
 */
#include "zeropoints/ZeroPointSelection.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <limits>

namespace sorvana {

namespace {

const QString kCr = QStringLiteral("\r");

QString rangeLine()
{
    return QStringLiteral("zwischen  Nr.     ") + QString::number(kLowestZeroPoint) + QStringLiteral("   bis   ")
        + QString::number(kHighestZeroPoint);
}

}  // namespace

std::optional<int> selectionNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    // An empty text and a lone sign both end here.
    if (i == t.size())
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // ok is false beyond 64 bits; a number between 32 and 64 bits is caught by the range test that
    // follows.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

QString zeroPointNumberTooLargeMessage(const QString& typed)
{
    return QStringLiteral("Nullpunkt Nr. ") + typed + QStringLiteral("  ist zu Groß !") + kCr + kCr
        + QStringLiteral("Bitte neue Nullpunkt Nr. eingeben") + kCr + kCr + rangeLine();
}

QString zeroPointNumberMissingMessage()
{
    return QStringLiteral("Bitte Nullpunkt Nr. eingeben !") + kCr + kCr + rangeLine();
}

SelectionChange Nullpunkt_NRChange(const QString& text, const ZeroPointTable& table)
{
    SelectionChange out;
    int number = 0;
    if (!text.isEmpty()) {
        const std::optional<int> n = selectionNumber(text);
        if (!n) {
            out.messages << notANumberMessage();
            out.selectionText = QStringLiteral("0");
        } else {
            number = *n;
        }
    }
    // Resetting number as well lets the panel follow the new text: "12" gives the message, the
    // text "0" and a hidden panel.
    if (number > kHighestZeroPoint) {
        out.messages << zeroPointNumberTooLargeMessage(text);
        out.selectionText = QStringLiteral("0");
        number = 0;
    }
    // An empty text also arrives here as 0 and hides the panel without a message; Nullpunkt_NRExit
    // reports it. A negative number matches neither branch and leaves the panel as it is.
    if (number == 0) {
        out.notePanel = NotePanel::Hide;
    } else if (number >= 1) {
        out.notePanel = NotePanel::Show;
        out.note = table.entry(number).note.text;
    }
    return out;
}

SelectionExit Nullpunkt_NRExit(const QString& text)
{
    SelectionExit out;
    if (text.isEmpty()) {
        out.message = zeroPointNumberMissingMessage();
        out.selectionText = QStringLiteral("0");
        out.focusBack = true;
    }
    return out;
}

std::optional<int> shiftRow(const QString& selectionText)
{
    // Compares texts, not numbers: "03" shows the note of row 3 but gives no shift.
    for (int row = 1; row <= kZeroPointRows; ++row)
        if (selectionText == QString::number(row))
            return row;
    return std::nullopt;
}

double zeroPointShift(AxisId axis, const QString& selectionText, const ZeroPointTable& table,
                      ZeroPointShiftMemory& memory)
{
    const std::optional<int> row = shiftRow(selectionText);
    if (!row || axis == AxisId::B)
        return 0;
    // A reference into memory, so a converted value is kept for later calls; it is 0 until one has
    // converted.
    double& last = memory.lastGood(*row, axis);
    if (const std::optional<double> v = shownNumber(table.coordinate(*row, axis)))
        last = *v;
    return last;
}

}  // namespace sorvana
