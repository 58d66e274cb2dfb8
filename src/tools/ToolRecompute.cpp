#include "tools/ToolRecompute.h"

#include "core/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace sorvana {

namespace {

const QString kCrCr = QStringLiteral("\r\r");

QString boundsText()
{
    return QStringLiteral("zwischen  Nr.     %1   bis   %2").arg(kToolNumberMin).arg(kToolNumberMax);
}

// The check of the diameters or of the lengths of every tool, and the compensation
// value of the selected tool from them.
struct ColumnPair {
    ToolField value;
    ToolField fine;
    QString tooLarge;
};

// One pass over the table for a selected tool 0..10.
void checkTable(int selected, const ToolTable& table, ToolRecompute& out)
{
    std::array<std::array<double, 4>, kToolCount> values{};
    std::optional<ToolEntryRef> lastRejected;
    ToolCompensation compensation;
    const ColumnPair columns[] = {
        {ToolField::Diameter, ToolField::DiameterFine, diameterTooLargeMessage()},
        {ToolField::Length, ToolField::LengthFine, lengthTooLargeMessage()},
    };
    for (const ColumnPair& column : columns) {
        for (int t = 1; t <= kToolCount; ++t) {
            auto& row = values[static_cast<size_t>(t - 1)];
            auto reject = [&](ToolField f, const QString& message) {
                out.messages << message;
                out.resets.push_back({t, f});
                row[static_cast<int>(f)] = 0;
                lastRejected = ToolEntryRef{t, f};
            };
            for (ToolField f : {column.value, column.fine}) {
                const std::optional<double> v = parseNumber(table.text(t, f));
                if (v)
                    row[static_cast<int>(f)] = *v;
                else
                    reject(f, noNumberMessage());
            }
            for (ToolField f : {column.value, column.fine}) {
                if (!toolValueInRange(row[static_cast<int>(f)]))
                    reject(f, column.tooLarge);
            }
            if (t == selected) {
                const double sum = row[static_cast<int>(column.value)] + row[static_cast<int>(column.fine)];
                if (column.value == ToolField::Diameter)
                    compensation.radiusCompensation = sum / 2;
                else
                    compensation.lengthCompensation = sum;
            }
        }
    }
    out.values = values;
    if (lastRejected)
        out.focus = lastRejected;
    out.compensation = compensation;
    if (selected == 0) {
        out.noteLines.reset();
    } else {
        out.noteLines = table.note(selected).text.split(QStringLiteral("\r\n"));
    }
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
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = trimmed.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(n);
}

bool toolValueInRange(double value)
{
    return std::isfinite(value) && value >= -kToolValueLimit && value <= kToolValueLimit;
}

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
    checkTable(selected, table, out);
    if (!toolWindowShown)
        out.focus.reset();
    return out;
}

void applyToTable(const ToolRecompute& outcome, ToolTable& table)
{
    if (outcome.values) {
        for (int t = 1; t <= kToolCount; ++t)
            for (ToolField f : kToolFields)
                table.setValue(t, f, (*outcome.values)[static_cast<size_t>(t - 1)][static_cast<int>(f)]);
    }
    for (const ToolEntryRef& r : outcome.resets)
        table.setText(r.tool, r.field, QStringLiteral("0"));
}

std::optional<QString> toolNumberExit(const QString& toolNumberText)
{
    if (!toolNumberText.isEmpty())
        return std::nullopt;
    return enterToolNumberMessage();
}

}  // namespace sorvana
