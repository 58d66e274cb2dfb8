// The main window's tool and zero-point selectors: the recompute of the tool table,
// the zero-point selection and the shift it gives X, Y and Z. The logic decides;
// the window shows its messages, notes and focus.

#include "readout/ui/TAnzeige_1.h"

#include "platform/Dialogs.h"
#include "readout/ui/MainWindowPeers.h"
#include "tools/ToolRecompute.h"
#include "tools/ToolTable.h"
#include "ui/UpDown.h"
#include "zeropoints/ZeroPointTable.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

namespace sorvana {

// The tables are kept as plain pointers and must outlive their use here, or be replaced by null
// first. The cycle gets this window as its zero-point source only while there is a zero-point
// table.
void TAnzeige_1::setTables(ToolTable* tools, ZeroPointTable* zeroPoints)
{
    toolTable_ = tools;
    zeroPointTable_ = zeroPoints;
    cycle_.setZeroPointSource(zeroPoints != nullptr ? this : nullptr);
}

void TAnzeige_1::connectSelectors()
{
    // Both texts are set before the signals are connected, so these first zeros do not run the
    // selection handlers.
    Werkzeug_Nr->setText(QStringLiteral("0"));
    Nullpunkt_NR->setText(QStringLiteral("0"));
    MemTool->setReadOnly(true);
    MemNullpunkt->setReadOnly(true);
    MemTool->hide();
    MemNullpunkt->hide();
    connect(Werkzeug_Nr, &QLineEdit::textChanged, this, &TAnzeige_1::Tooltabelle);
    connect(Nullpunkt_NR, &QLineEdit::textChanged, this, &TAnzeige_1::Nullpunkt_NRChange);
}

void TAnzeige_1::showNote(QPlainTextEdit* panel, const QString& note)
{
    // A copy, because replace changes the string in place and the caller's note is const.
    QString lines = note;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    panel->setPlainText(lines);
    panel->show();
}

// ---- tools ----------------------------------------------------------------------

void TAnzeige_1::Tooltabelle()
{
    if (toolTable_ == nullptr)
        return;
    const bool toolWindowShown = peers_ != nullptr && peers_->toolWindowShown();
    // The recompute returns its results as an outcome, and the rest of this method applies them in
    // order: messages, table, number, compensation, note, bolt circle, focus.
    const ToolRecompute outcome = recomputeTools(Werkzeug_Nr->text(), *toolTable_, toolWindowShown);
    for (const QString& m : outcome.messages)
        services_.dialogs.error(m);
    applyToTable(outcome, *toolTable_);
    if (outcome.toolNumberToZero) {
        // The pass for tool 0 is part of this outcome already.
        const QSignalBlocker quiet(Werkzeug_Nr);
        Werkzeug_Nr->setText(QStringLiteral("0"));
    }
    // An empty optional means no change, so the compensation in force stays.
    if (outcome.compensation)
        core_.toolCompensation = *outcome.compensation;
    if (outcome.noteLines)
        showNote(MemTool, outcome.noteLines->join(QLatin1Char('\n')));
    else
        MemTool->hide();
    if (outcome.boltCircleToolText && peers_ != nullptr)
        peers_->setCircleToolNumber(*outcome.boltCircleToolText);
    // Comes last, so that none of the steps before, the message dialogs among them, can take the
    // focus away again.
    if (outcome.focus && peers_ != nullptr)
        peers_->focusToolEntry(*outcome.focus);
}

void TAnzeige_1::Werkzeug_NrExit()
{
    const std::optional<QString> message = toolNumberExit(Werkzeug_Nr->text());
    if (!message)
        return;
    services_.dialogs.error(*message);
    // If the text was not "0" already, this runs Tooltabelle through textChanged, so the tool data
    // follow the reset number.
    Werkzeug_Nr->setText(QStringLiteral("0"));
    Werkzeug_Nr->setFocus();
}

QString TAnzeige_1::toolNumberText() const
{
    return Werkzeug_Nr->text();
}

void TAnzeige_1::setToolNumberText(const QString& text)
{
    // Equal text is left alone: setText would still move the cursor to the end and drop the
    // selection and undo history.
    if (Werkzeug_Nr->text() != text)
        Werkzeug_Nr->setText(text);
}

void TAnzeige_1::setToolFileLabel(const QString& text)
{
    ToolDatei->setText(text);
}

// ---- zero points ----------------------------------------------------------------

void TAnzeige_1::Nullpunkt_NRChange()
{
    if (zeroPointTable_ == nullptr)
        return;
    // The qualifier is needed because the member of the same name hides the free function inside
    // this class.
    const SelectionChange change = sorvana::Nullpunkt_NRChange(Nullpunkt_NR->text(), *zeroPointTable_);
    for (const QString& m : change.messages)
        services_.dialogs.error(m);
    if (change.selectionText) {
        // Runs this handler again for "0", which hides the note.
        Nullpunkt_NR->setText(*change.selectionText);
        // The nested run for the new text has already dealt with the note panel; going on would
        // apply the outcome of the old number over it.
        return;
    }
    if (change.notePanel == NotePanel::Hide)
        MemNullpunkt->hide();
    else if (change.notePanel == NotePanel::Show)
        showNote(MemNullpunkt, change.note);
}

void TAnzeige_1::Nullpunkt_NRExit()
{
    const SelectionExit exit = sorvana::Nullpunkt_NRExit(Nullpunkt_NR->text());
    if (exit.message)
        services_.dialogs.error(*exit.message);
    // Goes before the focus step, as a changed text runs Nullpunkt_NRChange at once, and that can
    // open message dialogs.
    if (exit.selectionText)
        Nullpunkt_NR->setText(*exit.selectionText);
    if (exit.focusBack)
        Nullpunkt_NR->setFocus();
}

QString TAnzeige_1::zeroPointSelectionText() const
{
    return Nullpunkt_NR->text();
}

void TAnzeige_1::setZeroPointSelectionText(const QString& text)
{
    if (Nullpunkt_NR->text() != text)
        Nullpunkt_NR->setText(text);
}

void TAnzeige_1::setZeroPointFileLabel(const QString& text)
{
    NullpDatei->setText(text);
}

// Reads the selector's text on each call, so a new number counts from the next query on. Without a
// table the shift is 0.0. zeroPointMemory_ belongs to the window and so lasts from one call to the
// next.
double TAnzeige_1::zeroPointShift(AxisId axis)
{
    if (zeroPointTable_ == nullptr)
        return 0.0;
    return sorvana::zeroPointShift(axis, Nullpunkt_NR->text(), *zeroPointTable_, zeroPointMemory_);
}

// ---- shared with the table windows and the bolt-hole circle ----------------------

bool TAnzeige_1::switchRadiusCompensationOff()
{
    // Selects item 2, the "off" choice, for X and Y and tells whether either was on before; Z is
    // left as it is. With X on item 0 and Y already off, the result is true.
    bool wasOn = false;
    for (AxisId a : {AxisId::X, AxisId::Y}) {
        AxisBlock& b = block(a);
        // Must be read before the button is checked, or the answer would always be false. Checking
        // it fires toggled, which stores the mode in core_.
        wasOn = wasOn || !b.compensationItems[2]->isChecked();
        b.compensationItems[2]->setChecked(true);
    }
    return wasOn;
}

void TAnzeige_1::pauseReadout()
{
    Schleife->stop();
}

void TAnzeige_1::resumeReadout()
{
    // Pauses are not counted: one resume starts the loop again however many pauses came before.
    Schleife->start();
}

void TAnzeige_1::resumeReadoutIfConnected()
{
    // The enabled state of X's reference button serves as the sign of a connection, so code that
    // switches this button also decides whether the loop restarts here.
    if (blocks_[0].reference->isEnabled())
        Schleife->start();
}

}  // namespace sorvana
