/*
 * Builds the export window once and reuses it: ask() fills and shows it, and every way out only
 * hides it. The table kEntries drives both the building and the filling, with each row's enum
 * value serving as index into entries_ and labels_. On export, choicesShown() collects the raw
 * texts, checkGCodeChoices() judges them, and the window either stays open at the wrong entry or
 * hides and emits chosen().
 */
#include "plans/ui/TGCodeExport.h"

#include "plans/PlanKeys.h"
#include "platform/Dialogs.h"
#include "platform/widgets/OperatorScale.h"
#include "ui/Tastenfeld.h"
#include "ui/WidgetLook.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sorvana {

namespace {

// The name is read as Latin-1 and the label as UTF-8, so umlauts belong in the label alone.
struct EntryRow {
    GCodeEntry entry;
    const char* name;   // the entry's object name
    const char* label;  // "%1": the plan's unit
};
// Row order here is the order in the form, while the slot in entries_ comes from the enum value.
// Each entry needs exactly one row, or its slot stays null and ask() fails on it.
constexpr EntryRow kEntries[kGCodeEntryCount] = {
    {GCodeEntry::Feed, "Vorschub", "&Vorschub (%1/min)"},
    {GCodeEntry::SpindleSpeed, "Drehzahl", "&Drehzahl (1/min)"},
    {GCodeEntry::SafeHeight, "Sicherheitshoehe", "&Sicherheitshöhe Z (%1)"},
    {GCodeEntry::RPlane, "R_Ebene", "&R-Ebene (%1)"},
    {GCodeEntry::Depth, "Tiefe", "&Tiefe Z (%1)"},
    {GCodeEntry::Peck, "Zustellung", "&Zustellung G83 (%1)"},
};

}  // namespace

TGCodeExport::TGCodeExport(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("GCodeExport"));
    setWindowTitle(QStringLiteral("G-Code exportieren"));
    setProperty("helpKeyword", QStringLiteral("Arbeitsplan"));
    // Blocks the parent window while show() returns at once, so the result arrives through
    // chosen() and not as a return value.
    setWindowModality(Qt::WindowModal);
    setFont(controlFont(10));

    auto* form = new QFormLayout;
    for (const EntryRow& row : kEntries) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(row.name));
        markNumberEntry(e);
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label_") + e->objectName());
        // The buddy makes the label's & shortcut jump to the entry. The label text itself waits
        // for ask(), since it depends on the unit.
        l->setBuddy(e);
        form->addRow(l, e);
        entries_[static_cast<size_t>(row.entry)] = e;
        labels_[static_cast<size_t>(row.entry)] = l;
    }
    G81 = new QRadioButton(QStringLiteral("G8&1 Bohren"), this);
    G81->setObjectName(QStringLiteral("G81"));
    G83 = new QRadioButton(QStringLiteral("G8&3 Tieflochbohren"), this);
    G83->setObjectName(QStringLiteral("G83"));
    auto* cycles = new QHBoxLayout;
    cycles->addWidget(G81);
    cycles->addWidget(G83);
    auto* cycleLabel = new QLabel(QStringLiteral("Zyklus"), this);
    cycleLabel->setObjectName(QStringLiteral("Label_Zyklus"));
    // The enum value is taken as a form row, so the cycle choice lands directly above the peck
    // entry only while the table lists the entries in enum order.
    form->insertRow(static_cast<int>(GCodeEntry::Peck), cycleLabel, cycles);
    Werkzeugwechsel = new QCheckBox(QStringLiteral("Mit &Werkzeugwechsel (T M6, G43)"), this);
    Werkzeugwechsel->setObjectName(QStringLiteral("Werkzeugwechsel"));
    form->addRow(Werkzeugwechsel);

    Exportieren = makeButton(this, QStringLiteral("Exportieren"), QStringLiteral("&Exportieren"));
    Exportieren->setDefault(true);
    Abbrechen = makeButton(this, QStringLiteral("Abbrechen"), QStringLiteral("Abbrechen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Exportieren);
    buttons->addWidget(Abbrechen);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch();
    column->addLayout(buttons);

    connect(Exportieren, &QPushButton::clicked, this, &TGCodeExport::ExportierenClick);
    connect(Abbrechen, &QPushButton::clicked, this, &TGCodeExport::AbbrechenClick);
    // The two radio buttons share a parent and exclude each other, so G83 toggles on every change
    // of cycle and one connection is enough.
    connect(G83, &QRadioButton::toggled, this, &TGCodeExport::showPeck);
    scaleDesign(this, kDesign, operatorScale(this));
}

void TGCodeExport::ask(const GCodeChoices& choices, LengthUnit unit)
{
    for (const EntryRow& row : kEntries) {
        const auto i = static_cast<size_t>(row.entry);
        entries_[i]->setText(choices[row.entry]);
        const QString label = QString::fromUtf8(row.label);
        // arg() warns about a text without a marker, and the spindle speed has none. With the unit
        // text "mm", "&Vorschub (%1/min)" becomes "&Vorschub (mm/min)".
        labels_[i]->setText(label.contains(QLatin1String("%1")) ? label.arg(unitText(unit)) : label);
    }
    (choices.cycle == DrillCycle::G83 ? G83 : G81)->setChecked(true);
    Werkzeugwechsel->setChecked(choices.toolChanges);
    // Needed although toggled is connected: that signal fires only on a change. On a first call
    // with G81, G83 was already off, and the peck entry would stay enabled.
    showPeck();
    show();
    raise();
    activateWindow();
    entries_.front()->setFocus();
    entries_.front()->selectAll();
}

// Takes the texts unchecked, and relies on GCodeChoices storing its entries in the same index
// order as entries_.
GCodeChoices TGCodeExport::choicesShown() const
{
    GCodeChoices c;
    for (size_t i = 0; i < entries_.size(); ++i)
        c.entries[i] = entries_[i]->text();
    c.cycle = G83->isChecked() ? DrillCycle::G83 : DrillCycle::G81;
    c.toolChanges = Werkzeugwechsel->isChecked();
    return c;
}

// Disabling keeps the peck's text, so it is back when G83 is chosen again; choicesShown() reads it
// under G81 too.
void TGCodeExport::showPeck()
{
    const auto peck = static_cast<size_t>(GCodeEntry::Peck);
    entries_[peck]->setEnabled(G83->isChecked());
    labels_[peck]->setEnabled(G83->isChecked());
}

void TGCodeExport::ExportierenClick()
{
    const GCodeCheck check = checkGCodeChoices(choicesShown());
    // Arithmetic shows its result, as in every number entry of the program.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->text() != check.shown.entries[i])
            entries_[i]->setText(check.shown.entries[i]);
    // No options means an entry was refused; message and entry then tell which. The texts were
    // already written back above, so the operator sees the computed values in this case as well.
    if (!check.options) {
        dialogs_.error(check.message);
        QLineEdit* wrong = entries_[static_cast<size_t>(check.entry)];
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    // Hidden first, so hideEvent() has already asked for the parent's window to be activated when
    // the receivers of chosen() run.
    hide();
    emit chosen(check.shown, *check.options);
}

// Emits nothing. Texts typed so far stay in the widgets until the next ask() overwrites them.
void TGCodeExport::AbbrechenClick()
{
    hide();
}

// Hooked here because both buttons, Esc and the close box all end in hiding the window.
void TGCodeExport::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Back to the plan's window, which the operator came from.
    if (parentWidget() != nullptr)
        parentWidget()->window()->activateWindow();
}

}  // namespace sorvana
