#pragma once
// The main window's zero-point selection "Nullpunkt_NR": the checks of its text, the
// note panel beside it, and the shift that the selected zero point puts on X, Y and Z.
// Pure decisions; the main window shows the messages and applies the rest.

#include "core/ReadoutCore.h"
#include "zeropoints/ZeroPointTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace sorvana {

inline constexpr int kLowestZeroPoint = 0;
inline constexpr int kHighestZeroPoint = 10;

// The selection read as a whole number: optional sign and decimal digits, surrounding
// blanks ignored ("03" is 3). Nothing for any other text or one beyond 32 bits.
std::optional<int> selectionNumber(const QString& text);

enum class NotePanel { Keep, Hide, Show };

// Outcome of a change of the selection's text (Nullpunkt_NRChange).
struct SelectionChange {
    QStringList messages;                // error boxes, in order
    std::optional<QString> selectionText;  // the text the selection is set to ("0")
    NotePanel notePanel = NotePanel::Keep;
    QString note;  // the note shown, lines separated by CR LF (NotePanel::Show)
};
SelectionChange Nullpunkt_NRChange(const QString& text, const ZeroPointTable& table);

// Outcome of leaving the selection (Nullpunkt_NRExit): an empty text is refused.
struct SelectionExit {
    std::optional<QString> message;
    std::optional<QString> selectionText;
    bool focusBack = false;
};
SelectionExit Nullpunkt_NRExit(const QString& text);

// The messages, exactly as shown (CR breaks lines).
QString zeroPointNumberTooLargeMessage(const QString& typed);
QString zeroPointNumberMissingMessage();

// The selected row of the shift: the text must be exactly "1" .. "10".
std::optional<int> shiftRow(const QString& selectionText);

// The last coordinate of each row and axis that converted, for the refreshes in which
// the text does not (while the operator types "-" or ",").
class ZeroPointShiftMemory {
public:
    double& lastGood(int row, AxisId axis) { return values_.at(row - 1).at(channelOf(axis)); }

private:
    std::array<std::array<double, 3>, kZeroPointRows> values_{};
};

// The amount the display step subtracts from X, Y or Z for the selection: the row's
// coordinate converted anew (arithmetic as the result it shows once the field is left),
// or the last value that converted; 0 for no zero point and B.
double zeroPointShift(AxisId axis, const QString& selectionText, const ZeroPointTable& table,
                      ZeroPointShiftMemory& memory);

}  // namespace sorvana
