#pragma once
// The recompute of the tool table ("Tooltabelle"): checks the forty entry texts, derives
// the compensation of the selected tool and says what the main window shows. It decides
// only; the main window applies the outcome (messages first, in order).

#include "core/ReadoutCore.h"
#include "tools/ToolTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace sorvana {

// Bounds of the tool number (Min and Max of its up-down buttons).
inline constexpr int kToolNumberMin = 0;
inline constexpr int kToolNumberMax = 10;
// Range of the four numbers of a row, both bounds included.
inline constexpr double kToolValueLimit = 9999.999;

QString noNumberMessage();                                   // "Keine Zahl bitte neu eingeben !"
QString diameterTooLargeMessage();                           // "Durchmesser zu Groß !"
QString lengthTooLargeMessage();                             // "Länge zu Groß !"
QString toolNumberTooLargeMessage(const QString& entered);   // "Wekzeug Nr. 11  ist zu Groß !..."
QString enterToolNumberMessage();                            // "Bitte Werkzeug Nr. eingeben !..."

// The tool number as a whole decimal number (sign allowed, blanks around ignored).
std::optional<int> parseToolNumber(const QString& text);
// finite and within -9999.999 .. 9999.999
bool toolValueInRange(double value);

// An entry and the text it gets.
struct ToolEntryText {
    ToolEntryRef entry;
    QString text;
    bool operator==(const ToolEntryText&) const = default;
};
using ToolNumbers = std::array<std::array<double, 4>, kToolCount>;  // per tool 1..10 and ToolField

// The check of the forty entries that every pass of the recompute makes: tool 1 to 10,
// diameters before lengths, each value before its fine correction. An entry stands for
// the number held with it while its text is that number's own display (as an open leaves
// it, so that the file's every digit is kept), else for the number of its text.
struct ToolEntriesCheck {
    QStringList messages;               // error boxes, in order
    std::vector<ToolEntryRef> resets;   // rejected: text "0", value 0; the last gets the focus
    std::vector<ToolEntryText> results; // accepted arithmetic: the text becomes its result
    ToolNumbers values{};               // every number as checked
};
ToolEntriesCheck checkToolEntries(const ToolTable& table);
// Takes a check into the table: the numbers, the results and the resets (which set
// toolDataChanged).
void applyToTable(const ToolEntriesCheck& check, ToolTable& table);

struct ToolRecompute {
    // Texts of the error boxes, in the order they are shown.
    QStringList messages;
    // The tool number becomes "0" (tool 0). The pass for tool 0 that this starts is part
    // of this outcome already: set the text without running the recompute again (running
    // it again after applyToTable finds nothing more to report).
    bool toolNumberToZero = false;
    // Entries whose text became "0" and value 0, in order.
    std::vector<ToolEntryRef> resets;
    // Entries whose arithmetic was accepted; their text becomes its result.
    std::vector<ToolEntryText> results;
    // Every number as checked; none when the tool number was empty (the table stays as
    // it was).
    std::optional<ToolNumbers> values;
    // Entry that gets the focus: the last one rejected, and only while the tool window
    // is shown.
    std::optional<ToolEntryRef> focus;
    // New compensation; none keeps the present one.
    std::optional<ToolCompensation> compensation;
    // MemTool: shown with these lines, or hidden when none.
    std::optional<QStringList> noteLines;
    // Text for the bolt-hole circle's tool number Werkzeug_Nr1; none leaves it.
    std::optional<QString> boltCircleToolText;
};

// One pass for the tool number text as it stands in Werkzeug_Nr.
ToolRecompute recomputeTools(const QString& toolNumberText, const ToolTable& table, bool toolWindowShown);

// Takes the checked numbers and the results into the table and resets the rejected
// entries to "0" (which sets toolDataChanged).
void applyToTable(const ToolRecompute& outcome, ToolTable& table);

// Leaving the tool number (Werkzeug_NrExit): for an empty text the message to show; the
// number then becomes "0" (running the recompute) and the field gets the focus back. A
// non-empty text is left alone (none).
std::optional<QString> toolNumberExit(const QString& toolNumberText);

}  // namespace sorvana
