/*
 * Checks the entry texts of the tool table and derives the compensation of the selected tool,
 * without changing the table or showing anything itself. recomputeTools settles the tool number
 * first, then runs checkToolEntries and packs messages, resets, results and numbers into one
 * outcome. checkToolEntries can also be called by itself, where no tool number is to be judged.
 * Nothing reaches the table until a caller hands the outcome to applyToTable. No state is kept
 * between calls, so the same table and number text give the same outcome.
 */
#include "tools/ToolRecompute.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"


#include <cmath>
#include <limits>
#include <utility>

namespace sorvana {

namespace {

const QString kCrCr = QStringLiteral("\r\r");

QString boundsText()
{
    return QStringLiteral("zwischen  Nr.     %1   bis   %2").arg(kToolNumberMin).arg(kToolNumberMax);
}

// The check of the diameters or of the lengths of every tool.
struct ColumnPair {
    ToolField value;
    ToolField fine;
    QString tooLarge;
};

// What an entry stands for, before the range check.
struct EntryReading {
    std::optional<double> value;
    std::optional<QString> resultText;  // arithmetic: the text of its result
};

// Tries three readings in turn: the number held, arithmetic, a plain number. The held number comes
// first because its display may carry fewer digits than the number itself, and parsing the text
// would lose them. An empty value means that the text is no number.
EntryReading readEntry(const ToolTable& table, ToolEntryRef ref)
{
    const QString& text = table.text(ref.tool, ref.field);
    const double held = table.value(ref.tool, ref.field);
    if (std::isfinite(held) && text == formatGeneral(held))
        return {held, std::nullopt};
    if (const std::optional<ArithmeticResult> result = arithmeticResult(text))
        return {result->value, result->text};
    return {parseNumber(text), std::nullopt};
}

// The rows count from 0 and the tools from 1, so tool 10 is row 9. The tool must be 1 to 10;
// nothing is checked here.
double& numberOf(ToolNumbers& values, ToolEntryRef ref)
{
    return values[static_cast<size_t>(ref.tool - 1)][static_cast<int>(ref.field)];
}

// Each text that differs from the one in the table sets toolDataChanged and is announced at once.
// An entry is in only one of the two lists, as a rejection drops its result.
void applyTexts(const std::vector<ToolEntryText>& results, const std::vector<ToolEntryRef>& resets, ToolTable& table)
{
    for (const ToolEntryText& r : results)
        table.setText(r.entry.tool, r.entry.field, r.text);
    for (const ToolEntryRef& r : resets)
        table.setText(r.tool, r.field, QStringLiteral("0"));
}

void applyValues(const ToolNumbers& values, ToolTable& table)
{
    for (int t = 1; t <= kToolCount; ++t)
        for (ToolField f : kToolFields)
            table.setValue(t, f, values[static_cast<size_t>(t - 1)][static_cast<int>(f)]);
}

}  // namespace

QString noNumberMessage()
{
    return QStringLiteral("Keine Zahl bitte neu eingeben !");
}

QString diameterTooLargeMessage()
{
    return QStringLiteral("Durchmesser zu Groß !");
}

QString lengthTooLargeMessage()
{
    return QStringLiteral("Länge zu Groß !");
}

QString toolNumberTooLargeMessage(const QString& entered)
{
    return QStringLiteral("Wekzeug Nr. ") + entered + QStringLiteral("  ist zu Groß !") + kCrCr
           + QStringLiteral("Bitte neue Werkzeug Nr. eingeben") + kCrCr + boundsText();
}

QString enterToolNumberMessage()
{
    return QStringLiteral("Bitte Werkzeug Nr. eingeben !") + kCrCr + boundsText();
}

std::optional<int> parseToolNumber(const QString& text)
{
    return parseWholeNumber(text);
}

bool toolValueInRange(double value)
{
    return std::isfinite(value) && value >= -kToolValueLimit && value <= kToolValueLimit;
}

// A bad tool number does not end the pass: it continues as tool 0, so the entries are still
// checked and their messages follow the one about the number. Only an empty text returns early.
ToolRecompute recomputeTools(const QString& toolNumberText, const ToolTable& table, bool toolWindowShown)
{
    ToolRecompute out;
    if (toolNumberText.isEmpty())
        return out;  // MemTool hidden, everything else stays

    const std::optional<int> number = parseToolNumber(toolNumberText);
    int selected = 0;
    if (!number) {
        out.messages << noNumberMessage();
        out.toolNumberToZero = true;
    } else if (*number > kToolNumberMax) {
        out.messages << toolNumberTooLargeMessage(toolNumberText);
        out.toolNumberToZero = true;
    } else if (*number < kToolNumberMin) {
        // A minus sign typed in front of the digits: no tool has that number.
        out.messages << enterToolNumberMessage();
        out.toolNumberToZero = true;
    } else {
        selected = *number;
    }
    // Setting the number to "0" runs the pass for tool 0, which also hands "0" on.
    out.boltCircleToolText = out.toolNumberToZero ? QStringLiteral("0") : toolNumberText;

    ToolEntriesCheck check = checkToolEntries(table);
    out.messages << check.messages;
    out.resets = std::move(check.resets);
    out.results = std::move(check.results);
    out.values = check.values;
    // Lengths are checked after diameters, so a rejected length gets the focus even when a
    // diameter of a later tool was rejected too.
    if (!out.resets.empty() && toolWindowShown)
        out.focus = out.resets.back();
    // Tool 0 keeps both at 0. A diameter of 10 with a fine correction of 0.02 gives a radius
    // compensation of 5.01; a length of 50 with -0.1 gives 49.9.
    ToolCompensation compensation;
    if (selected != 0) {
        const auto& row = check.values[static_cast<size_t>(selected - 1)];
        auto at = [&row](ToolField f) { return row[static_cast<int>(f)]; };
        compensation.radiusCompensation = (at(ToolField::Diameter) + at(ToolField::DiameterFine)) / 2;
        compensation.lengthCompensation = at(ToolField::Length) + at(ToolField::LengthFine);
        out.noteLines = table.note(selected).text.split(QStringLiteral("\r\n"));
    }
    out.compensation = compensation;
    return out;
}

ToolEntriesCheck checkToolEntries(const ToolTable& table)
{
    ToolEntriesCheck out;
    const ColumnPair columns[] = {
        {ToolField::Diameter, ToolField::DiameterFine, diameterTooLargeMessage()},
        {ToolField::Length, ToolField::LengthFine, lengthTooLargeMessage()},
    };
    for (const ColumnPair& column : columns) {
        for (int t = 1; t <= kToolCount; ++t) {
            const ToolEntryRef pair[] = {{t, column.value}, {t, column.fine}};
            std::optional<QString> results[2];
            // The 0 stored here passes the range check below, so an entry that is no number is
            // reported once and not again as too large. Dropping the result keeps the text "0"
            // from competing with it: "5000+5000" yields 10000, is rejected and leaves no result.
            auto reject = [&](int i, const QString& message) {
                out.messages << message;
                out.resets.push_back(pair[i]);
                numberOf(out.values, pair[i]) = 0;
                results[i].reset();
            };
            // Both entries of the pair are read before either range is checked, so a fine
            // correction that is no number is reported before a value that is too large.
            for (int i = 0; i < 2; ++i) {
                const EntryReading reading = readEntry(table, pair[i]);
                results[i] = reading.resultText;
                if (reading.value)
                    numberOf(out.values, pair[i]) = *reading.value;
                else
                    reject(i, noNumberMessage());
            }
            for (int i = 0; i < 2; ++i) {
                if (!toolValueInRange(numberOf(out.values, pair[i])))
                    reject(i, column.tooLarge);
            }
            for (int i = 0; i < 2; ++i) {
                if (results[i])
                    out.results.push_back({pair[i], *results[i]});
            }
        }
    }
    return out;
}

void applyToTable(const ToolEntriesCheck& check, ToolTable& table)
{
    // Numbers go in before texts, because a changed text is announced at once and a listener that
    // reads the number then must find the new one.
    applyValues(check.values, table);
    applyTexts(check.results, check.resets, table);
}

void applyToTable(const ToolRecompute& outcome, ToolTable& table)
{
    // After an empty tool number there are no values and both lists are empty, so the table stays
    // untouched.
    if (outcome.values)
        applyValues(*outcome.values, table);
    applyTexts(outcome.results, outcome.resets, table);
}

std::optional<QString> toolNumberExit(const QString& toolNumberText)
{
    if (!toolNumberText.isEmpty())
        return std::nullopt;
    return enterToolNumberMessage();
}

}  // namespace sorvana
