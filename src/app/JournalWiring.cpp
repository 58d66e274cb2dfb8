/*
 * Connects the datum journal to the main window's menus, entries and signals. A datum change runs
 * inside recordTogether, which notes the axes' state beforehand and lets the journal compare
 * afterwards. Undo and redo share undoOrRedo, which also saves changed linear factors. The journal
 * is opened when the device start is due, and a reference mark found may lead to a question about
 * restoring a datum. These paths end in tell, which uses note_, so the constructor creates the
 * note before connecting anything.
 */
#include "app/JournalWiring.h"

#include "compensation/CompensationSettings.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "readout/AxisOperations.h"
#include "readout/ui/TAnzeige_1.h"
#include "ui/MenuItems.h"
#include "ui/StatusNote.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace sorvana {

JournalWiring::JournalWiring(DatumJournal& journal, ReadoutCore& core, TAnzeige_1& main, Dialogs& dialogs,
                             QString programFolder)
    : journal_(journal), core_(core), main_(main), dialogs_(dialogs), programFolder_(std::move(programFolder))
{
    buildMenu();
    note_ = new StatusNote(QStringLiteral("JournalHinweis"), QStringLiteral("Nullpunktjournal wird nicht geschrieben"));
    main_.addStatusWidget(note_);
    main_.setDatumRecorder(this);
    connect(&main_, &TAnzeige_1::deviceStartDue, this, &JournalWiring::openAtStart);
    connect(&main_, &TAnzeige_1::referenceMarkFound, this, &JournalWiring::offerLastRunDatum);
}

// The menu looked up as "Bearbeiten" must already exist and is not the one built here, whose
// object name is "Bearbeiten1"; its action marks the place for the new menu.
void JournalWiring::buildMenu()
{
    // After "Einstellungen", before "Werkzeuge".
    QMenu* datum = addSubmenu(main_.MainMenu1, "Bearbeiten1", QStringLiteral("Bearbeiten"), 0,
                              main_.menu("Bearbeiten")->menuAction());
    QAction* undo = addMenuItem(datum, "Rueckgaengig1", QStringLiteral("Rückgängig"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, &QAction::triggered, this, &JournalWiring::RueckgaengigClick);
    QAction* redo = addMenuItem(datum, "Wiederholen1", QStringLiteral("Wiederholen"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(redo, &QAction::triggered, this, &JournalWiring::WiederholenClick);

    // The value boxes offer halving on their context menu, the preset entries as the key "H".
    for (AxisId a : kLinearAxes) {
        ValueBox* box = main_.block(a).valueBox;
        // With this policy Qt builds the context menu from the widget's own actions, so adding the
        // action to the box is enough.
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* halve = new QAction(QStringLiteral("Halbieren"), box);
        halve->setObjectName(box->objectName() + QStringLiteral("_Halbieren"));
        box->addAction(halve);
        connect(halve, &QAction::triggered, this, [this, a] { halveClick(a); });
        QComboBox* entry = main_.block(a).presetEntry;
        entry->installEventFilter(this);
        // The press may reach the combo box or its line edit first, so both are watched. The combo
        // box must be editable, or lineEdit() is null.
        entry->lineEdit()->installEventFilter(this);
    }
}

bool JournalWiring::eventFilter(QObject* watched, QEvent* event)
{
    // "H" halves the entry's axis, once per press however long it is held; it is not typed.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+H or Ctrl+H is passed on untouched.
    if (key->key() != Qt::Key_H || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    for (AxisId a : kLinearAxes) {
        QComboBox* entry = main_.block(a).presetEntry;
        if (watched == entry || watched == entry->lineEdit()) {
            if (!key->isAutoRepeat())
                halveClick(a);
            // Repeats of a held key are swallowed too, or they would be typed into the entry.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void JournalWiring::recordDatumChange(AxisId axis, DatumKind kind, const std::function<void()>& operation)
{
    recordTogether({axis}, kind, operation);
}

void JournalWiring::recordTogether(const std::vector<AxisId>& axes, DatumKind kind, const std::function<void()>& operation)
{
    // The state has to be taken before the operation runs; afterwards the old values are gone from
    // the core.
    std::vector<std::pair<AxisId, DatumJournal::Before>> before;
    for (AxisId a : axes)
        before.emplace_back(a, DatumJournal::beforeOf(core_, a));
    // Runs once and before this method returns, so callers may capture locals by reference, as
    // halveClick does.
    operation();
    journal_.noteChanges(core_, kind, before);
    tell();
}

void JournalWiring::RueckgaengigClick()
{
    undoOrRedo(&DatumJournal::undo, QStringLiteral("Nichts rückgängig zu machen"));
}

void JournalWiring::WiederholenClick()
{
    undoOrRedo(&DatumJournal::redo, QStringLiteral("Nichts zu wiederholen"));
}

void JournalWiring::undoOrRedo(std::optional<QString> (DatumJournal::*step)(ReadoutCore&), const QString& nothing)
{
    // Indexed by channelOf, which must give 0 to 3 for the axes. Filled before the step, since the
    // journal's text does not tell which factors changed.
    std::array<double, 4> factors{};
    for (AxisId a : kAllAxes)
        factors[channelOf(a)] = core_.compensationOf(a).linearFactor;
    // An empty result means there was no step to take, and the status bar shows the given text
    // instead.
    const QString said = (journal_.*step)(core_).value_or(nothing);
    main_.setStatusText(said);
    for (AxisId a : kAllAxes) {
        const double factor = core_.compensationOf(a).linearFactor;
        // Exact comparison is enough, because an untouched factor is still the same double: 1.0
        // against 1.0 is skipped, 1.0 against 1.0002 is written.
        if (factor == factors[channelOf(a)])
            continue;
        IniFile settings(settingsFilePath(programFolder_));
        // A failed write is only reported: the core keeps the restored factor, the signal is still
        // sent and the remaining axes are handled.
        if (const auto failure = writeLinearFactor(settings, a, factor))
            dialogs_.error(*failure);
        emit linearFactorRestored(said);
    }
    tell();
}

void JournalWiring::halveClick(AxisId axis)
{
    // Cleared before the state is noted, so only halveAxis lies between the two states the journal
    // compares.
    main_.block(axis).valueBox->clear();
    recordDatumChange(axis, DatumKind::Halbieren, [&] { halveAxis(core_, axis); });
}

void JournalWiring::openAtStart()
{
    // The message from opening is separate from the pending one that tell fetches.
    if (const auto message = journal_.open(programFolder_))
        dialogs_.error(*message);
    tell();
}

void JournalWiring::offerLastRunDatum(AxisId foundAxis)
{
    // The axes whose counts come from the input whose mark was found (B shows Z's input
    // while the third axis is rotary).
    for (AxisId a : kAllAxes) {
        if (countSource(core_, a) != foundAxis)
            continue;
        // No question means there is nothing to offer for this axis. Otherwise the journal is told
        // of a yes and of a no alike.
        if (const auto question = journal_.restoreQuestion(a, core_)) {
            if (dialogs_.question(QStringLiteral("     Abfrage ??"), *question))
                journal_.applyRestore(a, core_);
            else
                journal_.declineRestore(a, core_);
        }
    }
    tell();
}

void JournalWiring::tell()
{
    // A journal that cannot be written says so once and keeps a note in the status bar
    // until writing works again; the readout goes on.
    if (const auto message = journal_.takeMessage())
        dialogs_.error(*message);
    // Set on every call, not only with a message: the message comes once, while the failure may
    // last or end later.
    note_->setVisible(journal_.writeFailing());
}

}  // namespace sorvana
