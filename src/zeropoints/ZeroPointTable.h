#pragma once
// The ten work zero points N1 to N10: X, Y and Z as the texts the operator entered, and
// a note per row. One table for the whole run.

#include "platform/TableFiles.h"
#include "core/ReadoutCore.h"

#include <QString>

#include <array>
#include <optional>

namespace sorvana {

inline constexpr int kZeroPointRows = 10;
// X1..X10, Y1..Y10, Z1..Z10: the numbers of a zero-point file.
inline constexpr int kZeroPointNumbers = 3 * kZeroPointRows;
using ZeroPointNumbers = std::array<double, kZeroPointNumbers>;

struct ZeroPointEntry {
    QString x = QStringLiteral("0");
    QString y = QStringLiteral("0");
    QString z = QStringLiteral("0");
    NoteText note;  // "N1" .. "N10" at start
};

class ZeroPointTable {
public:
    ZeroPointTable();

    // Rows are numbered 1 to 10.
    const ZeroPointEntry& entry(int row) const { return entries_.at(row - 1); }
    // The coordinate text of a row for X, Y or Z (B has none: empty).
    QString coordinate(int row, AxisId axis) const;
    // Sets a coordinate text; a text different from the one held marks the table changed.
    void setCoordinate(int row, AxisId axis, const QString& text);
    // Notes do not mark the table changed. setNoteText keeps the note's file encoding and
    // final line break.
    void setNote(int row, const NoteText& note) { entries_.at(row - 1).note = note; }
    void setNoteText(int row, const QString& text) { entries_.at(row - 1).note.text = text; }

    // The thirty coordinates as numbers in file order (arithmetic as its result);
    // nothing when a text is no number.
    std::optional<ZeroPointNumbers> numbers() const;
    // Index of a coordinate in file order (X1 = 0, Y1 = 10, Z10 = 29).
    static int numberIndex(int row, AxisId axis) { return channelOf(axis) * kZeroPointRows + row - 1; }

    // Set when a coordinate text changes; cleared by a completed save and by the exit prompt.
    bool zeroPointDataChanged = false;
    // The zero-point file the table was last opened from or saved to; empty while none.
    QString filePath;

private:
    QString& text(int row, AxisId axis);
    std::array<ZeroPointEntry, kZeroPointRows> entries_;
};

// "Keine Zahl bitte neu eingeben !": the message for a text that is no number.
QString notANumberMessage();

}  // namespace sorvana
