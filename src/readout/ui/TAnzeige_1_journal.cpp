// The main window's journal of datum changes: undo and redo from the menu "Bearbeiten",
// halving an axis from its value box or its preset entry, and the question whether an
// axis takes back the datum of the last run once its reference mark is found.

#include "readout/ui/TAnzeige_1.h"

#include "platform/Dialogs.h"
#include "readout/AxisOperations.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace sorvana {

void TAnzeige_1::buildDatumMenu()
{
    auto* datum = new QMenu(QStringLiteral("Bearbeiten"), this);
    datum->setObjectName(QStringLiteral("Bearbeiten1"));
    datum->menuAction()->setObjectName(QStringLiteral("Bearbeiten1"));
    // After "Einstellungen", before "Werkzeuge".
    MainMenu1->insertMenu(menu("Bearbeiten")->menuAction(), datum);
    auto item = [&](const char* name, const QString& caption, const QKeySequence& keys, void (TAnzeige_1::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        datum->addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    item("Rueckgaengig1", QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TAnzeige_1::RueckgaengigClick);
    item("Wiederholen1", QStringLiteral("Wiederholen"), QKeySequence(Qt::CTRL | Qt::Key_Y), &TAnzeige_1::WiederholenClick);

    // The value boxes offer halving on their context menu.
    for (AxisId a : kLinearAxes) {
        ValueBox* box = block(a).valueBox;
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* halve = new QAction(QStringLiteral("Halbieren"), box);
        halve->setObjectName(box->objectName() + QStringLiteral("_Halbieren"));
        box->addAction(halve);
        connect(halve, &QAction::triggered, this, [this, a] { halveClick(a); });
    }
}

void TAnzeige_1::RueckgaengigClick()
{
    if (journal_ == nullptr)
        return;
    setStatusText(journal_->undo(core_).value_or(QStringLiteral("Nichts rückgängig zu machen")));
    showJournalMessage();
}

void TAnzeige_1::WiederholenClick()
{
    if (journal_ == nullptr)
        return;
    setStatusText(journal_->redo(core_).value_or(QStringLiteral("Nichts zu wiederholen")));
    showJournalMessage();
}

void TAnzeige_1::halveClick(AxisId axis)
{
    block(axis).valueBox->clear();
    changeDatum(axis, DatumKind::Halbieren, [&] { halveAxis(core_, axis); });
}

void TAnzeige_1::referenceFound(AxisId axis)
{
    if (journal_ == nullptr)
        return;
    // The axes whose counts come from the input whose mark was found (B shows Z's input
    // while the third axis is rotary).
    for (AxisId a : kAllAxes) {
        if (countSource(core_, a) != axis)
            continue;
        if (const auto question = journal_->restoreQuestion(a, core_)) {
            if (services_.dialogs.question(QStringLiteral("     Abfrage ??"), *question))
                journal_->applyRestore(a, core_);
            else
                journal_->declineRestore(a, core_);
        }
    }
    showJournalMessage();
}

void TAnzeige_1::setInches(bool on)
{
    const LengthUnit unit = on ? LengthUnit::Inch : LengthUnit::Millimetre;
    const bool changed = core_.lengthUnit != unit;
    core_.lengthUnit = unit;
    if (QAction* item = action("Zoll1"); item->isChecked() != on)
        item->setChecked(on);
    if (changed)
        emit lengthUnitChanged();
}

void TAnzeige_1::setKeypad(bool on)
{
    core_.keypadOn = on;
    if (QAction* item = action("Tastenfeld1"); item->isChecked() != on)
        item->setChecked(on);
}

void TAnzeige_1::showJournalMessage()
{
    // A journal that cannot be written says so once and keeps a note in the status bar
    // until writing works again; the readout goes on.
    if (journal_ == nullptr)
        return;
    if (const auto message = journal_->takeMessage())
        services_.dialogs.error(*message);
    JournalHinweis->setVisible(journal_->writeFailing());
}

}  // namespace sorvana
