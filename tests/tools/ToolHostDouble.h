/*
 * Stands in for the main window behind the tool window: it holds the tool number, compensation,
 * label and note values that a test reads back. A changed tool number or a direct call leads to
 * recompute(), which runs the real recomputeTools() and spreads its outcome over the table, these
 * fields, the scripted dialogs and the window's focus. Calls are logged in order in calls.
 */
#pragma once
// The main window's side of the tool window, as the program wires it: the recompute with
// its messages, resets and focus; the tool number, the file label and the note box; and a
// record of every call.

#include "support/ScriptedDialogs.h"
#include "tools/ToolRecompute.h"
#include "tools/ui/TTooldaten.h"
#include "tools/ui/ToolWindowHost.h"

#include <QStringList>

namespace sorvana::test {

class ToolHostDouble : public ToolWindowHost {
public:
    // Table and dialogs are held by reference and must outlive this object.
    ToolHostDouble(ToolTable& table, ScriptedDialogs& dialogs) : table_(table), dialogs_(dialogs) {}
    // Separate from the constructor, so the host can exist before its window. The window is not
    // owned; without one, recompute() reports it as not shown and sets no focus.
    void attach(TTooldaten* window) { window_ = window; }

    void recompute() override
    {
        calls << QStringLiteral("recompute");
        const bool shown = window_ != nullptr && window_->isVisible();
        const ToolRecompute outcome = recomputeTools(toolText, table_, shown);
        // The messages go out before the outcome is applied, so an action scripted for an open box
        // still sees the old tool number and compensation.
        for (const QString& m : outcome.messages)
            dialogs_.error(m);
        applyToTable(outcome, table_);
        // Set directly, not through setSelectedToolText(), which would start another recompute
        // from within this one.
        if (outcome.toolNumberToZero)
            toolText = QStringLiteral("0");
        // An outcome without a compensation keeps the previous one, whereas noteLines below is
        // overwritten even when it is empty.
        if (outcome.compensation)
            compensation = *outcome.compensation;
        noteLines = outcome.noteLines;
        if (outcome.boltCircleToolText)
            boltCircleText = *outcome.boltCircleToolText;
        if (outcome.focus && window_ != nullptr)
            window_->focusEntry(*outcome.focus);
    }
    QString selectedToolText() const override { return toolText; }
    void setSelectedToolText(const QString& text) override
    {
        // Logged before the comparison: setting the same number again shows up in calls but
        // triggers no recompute.
        calls << QStringLiteral("setSelectedToolText ") + text;
        if (text == toolText)
            return;
        // Must be stored first, because recompute() reads the number from toolText.
        toolText = text;
        recompute();
    }
    void setToolFileLabel(const QString& text) override
    {
        calls << QStringLiteral("setToolFileLabel ") + text;
        toolFileLabel = text;
    }
    void showMainWindow() override { calls << QStringLiteral("showMainWindow"); }
    void pauseReadout() override { calls << QStringLiteral("pauseReadout"); }
    void resumeReadoutIfConnected() override { calls << QStringLiteral("resumeReadoutIfConnected"); }

    QString toolText = QStringLiteral("0");
    QString toolFileLabel = QStringLiteral("Keine");
    ToolCompensation compensation;
    std::optional<QStringList> noteLines;
    QString boltCircleText = QStringLiteral("0");
    QStringList calls;

private:
    ToolTable& table_;
    ScriptedDialogs& dialogs_;
    TTooldaten* window_ = nullptr;
};

}  // namespace sorvana::test
