// The editing of the window "Arbeitsplan": the plan's name, unit and table files, the
// steps in a table, the values of the chosen step below it, teach-in, insert, delete and
// move. Every entry goes through PlanDocument, which checks it; a bad one is said and the
// entry shows the plan's value again.

#include "plans/ui/TArbeitsplan.h"

#include "core/NumberExpression.h"
#include "plans/PlanHost.h"
#include "plans/PlanKeys.h"
#include "platform/Dialogs.h"
#include "platform/widgets/OperatorScale.h"
#include "ui/Tastenfeld.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvana {

namespace {


// The order here is the order of the entries in "Art": buildStepForm fills the box from this
// array, the box's handler turns the chosen index back into a kind with it, and showStepForm looks
// a kind's index up in it. A kind left out here could not be chosen.
const StepKind kKinds[] = {StepKind::Position, StepKind::Circle, StepKind::Row, StepKind::Grid, StepKind::Division};

// The step form: each value's entry and its place in the form's grid (row, column of its
// label; two values a row). Art and Toleranz stand in row 0, the note in row 1.
struct FormField {
    StepField field;
    const char* name;
    int row;
    // Column of the label; the entry goes into the next one. 0 and 2 therefore give two label and
    // entry pairs side by side.
    int column;
};
// The name serves as the entry's object name and as the first text of its label. labelAxes later
// replaces the texts of X, Y and Z, and showStepForm that of the angle. Row 8 is taken by "Nur
// Rahmen", so a further row here has to move that box down.
constexpr FormField kFormFields[] = {
    {StepField::Tool, "Werkzeug", 2, 0},          {StepField::ZeroPoint, "Nullpunkt", 2, 2},
    {StepField::X, "X", 3, 0},                    {StepField::Y, "Y", 3, 2},
    {StepField::Z, "Z", 4, 0},                    {StepField::B, "B", 4, 2},
    {StepField::Diameter, "Durchmesser", 5, 0},   {StepField::Angle, "Winkel", 5, 2},
    {StepField::Spacing, "Abstand", 6, 0},        {StepField::Count, "Anzahl", 6, 2},
    {StepField::RowSpacing, "Reihenabstand", 7, 0}, {StepField::RowCount, "Reihen", 7, 2},
};

// The values every step has, whatever its kind.
bool everyStepHas(StepField field)
{
    // These four are shown without asking findField, which showStepForm uses for the other fields.
    return field == StepField::Note || field == StepField::Tool || field == StepField::ZeroPoint
           || field == StepField::Tolerance;
}

// Without the editable flag the cell can be chosen but not typed into; values change through the
// form below. The caller hands the item to the table, which then owns it and deletes the one it
// replaces.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

// The window is the first parent; the entry moves to its pane when it is put into that pane's
// layout. The event filter lets the window see the entry's events before the entry does.
QLineEdit* TArbeitsplan::addEntry(const char* name, bool number)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (number)
        markNumberEntry(e);
    e->installEventFilter(this);
    return e;
}

// The buddy needs its object name before this call, since the label's name is made from it:
// "Einheit" gives "Label_Einheit". An "&" in the text gives the key that moves the focus to the
// buddy.
QLabel* TArbeitsplan::buddyLabel(const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("Label_") + buddy->objectName());
    l->setBuddy(buddy);
    return l;
}

// The layout may still be empty: the pane takes it over here, and widgets added to it later become
// the pane's children.
QWidget* TArbeitsplan::newPane(const char* name, QLayout* layout)
{
    auto* pane = new QWidget(this);
    pane->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(0, 0, 0, 0);
    pane->setLayout(layout);
    return pane;
}

QWidget* TArbeitsplan::buildEditPage()
{
    auto* column = new QVBoxLayout;
    QWidget* page = newPane("Bearbeiten", column);
    auto label = [this](const QString& text, QWidget* buddy) { return buddyLabel(text, buddy); };

    // The plan's name, unit and table files.
    auto* head = new QGridLayout;
    Name = addEntry("Name", false);
    Einheit = new QComboBox(page);
    Einheit->setObjectName(QStringLiteral("Einheit"));
    Einheit->addItems({unitText(LengthUnit::Millimetre), unitText(LengthUnit::Inch)});
    auto* unit = new QHBoxLayout;
    unit->addWidget(label(QStringLiteral("Einheit"), Einheit));
    unit->addWidget(Einheit);
    head->addWidget(label(QStringLiteral("Na&me"), Name), 0, 0);
    head->addWidget(Name, 0, 1);
    head->addLayout(unit, 0, 2);
    Werkzeugdatei = addEntry("Werkzeugdatei", false);
    Nullpunktdatei = addEntry("Nullpunktdatei", false);
    int row = 1;
    for (QLineEdit* file : {Werkzeugdatei, Nullpunktdatei}) {
        // Worked out here and captured by value, because the loop variable is gone by the time the
        // button is clicked.
        const bool tools = file == Werkzeugdatei;
        QPushButton* choose = makeButton(page, file->objectName() + QStringLiteral("Waehlen"), QStringLiteral("…"));
        connect(choose, &QPushButton::clicked, this, [this, tools] { chooseTableFile(tools); });
        head->addWidget(label(file->objectName(), file), row, 0);
        head->addWidget(file, row, 1);
        head->addWidget(choose, row, 2);
        ++row;
    }
    column->addLayout(head);
    // activated comes from the operator's choice, not from setCurrentIndex, so showPlan can set
    // the box without starting a conversion.
    connect(Einheit, &QComboBox::activated, this, [this](int index) {
        // An entry still being typed belongs to the old unit and has to be in the plan before the
        // values are converted. If it is refused, showPlan puts the box back to the plan's unit.
        if (!commitFocusedEntry())
            return showPlan(currentStep());
        // Index 1 is inch because addItems above puts millimetres first; showPlan relies on the
        // same order.
        say(document_.convertUnit(index == 1 ? LengthUnit::Inch : LengthUnit::Millimetre));
        showPlan(currentStep());
    });

    // The steps, and what is done with them.
    Schritte = new QTableWidget(0, 6, page);
    Schritte->setObjectName(QStringLiteral("Schritte"));
    Schritte->setHorizontalHeaderLabels({QStringLiteral("Hinweis"), QStringLiteral("Werkzeug"), QStringLiteral("Nullpunkt"),
                                         QStringLiteral("Art"), QStringLiteral("Werte"), QStringLiteral("Toleranz")});
    Schritte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Schritte->setSelectionBehavior(QAbstractItemView::SelectRows);
    Schritte->setSelectionMode(QAbstractItemView::SingleSelection);
    // The note and the values take the room there is, on more lines where they need them.
    Schritte->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Schritte->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Schritte->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    Schritte->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Schritte->setWordWrap(true);
    Schritte->setTextElideMode(Qt::ElideNone);
    // Filling the table also moves the current cell. While showing_ is set those signals are
    // passed over, and showPlan fills the form once at its end.
    connect(Schritte, &QTableWidget::currentCellChanged, this, [this] {
        if (!showing_)
            showStepForm();
    });
    Schritte->setMinimumHeight(qRound(100 * operatorScale(this)));
    column->addWidget(Schritte, 1);
    auto* stepButtons = new QGridLayout;
    stepButtons->addWidget(addButton("PositionUebernehmen", QStringLiteral("&Position übernehmen"),
                                     &TArbeitsplan::PositionUebernehmenClick),
                           0, 0, 1, 2);
    stepButtons->addWidget(addButton("Einfuegen", QStringLiteral("E&infügen"), &TArbeitsplan::EinfuegenClick), 0, 2);
    stepButtons->addWidget(addButton("Loeschen", QStringLiteral("&Löschen"), &TArbeitsplan::LoeschenClick), 1, 0);
    stepButtons->addWidget(addButton("NachOben", QStringLiteral("Nach &oben"), &TArbeitsplan::NachObenClick), 1, 1);
    stepButtons->addWidget(addButton("NachUnten", QStringLiteral("Nach &unten"), &TArbeitsplan::NachUntenClick), 1, 2);
    column->addLayout(stepButtons);
    column->addWidget(buildStepForm());

    // The file and the exports.
    auto* files = new QGridLayout;
    files->addWidget(addButton("Neu", QStringLiteral("&Neu"), &TArbeitsplan::NeuClick), 0, 0);
    files->addWidget(addButton("Oeffnen", QStringLiteral("Ö&ffnen"), &TArbeitsplan::OeffnenClick), 0, 1);
    files->addWidget(addButton("Speichern", QStringLiteral("&Speichern"), &TArbeitsplan::SpeichernClick), 0, 2);
    files->addWidget(addButton("SpeichernUnter", QStringLiteral("Speichern un&ter"), &TArbeitsplan::SpeichernUnterClick), 1, 0);
    files->addWidget(addButton("CsvExportieren", QStringLiteral("&CSV exportieren"), &TArbeitsplan::CsvExportierenClick), 1, 1);
    files->addWidget(addButton("GCodeExportieren", QStringLiteral("&G-Code exportieren"), &TArbeitsplan::GCodeExportierenClick),
                     1, 2);
    column->addLayout(files);
    return page;
}

QWidget* TArbeitsplan::buildStepForm()
{
    auto* grid = new QGridLayout;
    QWidget* form = newPane("Schrittwerte", grid);

    Art = new QComboBox(form);
    Art->setObjectName(QStringLiteral("Art"));
    for (StepKind kind : kKinds)
        Art->addItem(kindKeyword(kind));
    grid->addWidget(buddyLabel(QStringLiteral("A&rt"), Art), 0, 0);
    grid->addWidget(Art, 0, 1);
    // The commit stands first in the condition, so a focused entry is taken even when no step is
    // chosen. If the entry is refused or there is no step, showStepForm sets the box back to the
    // kind it had.
    connect(Art, &QComboBox::activated, this, [this](int index) {
        const int step = currentStep();
        if (!commitFocusedEntry() || step < 0)
            return showStepForm();
        document_.setStepKind(step, kKinds[index]);
        showStepRow(step);
        showStepForm();
    });

    // Enters each control in both directions: commitEntry finds the field of an entry through
    // fields_, and showStepForm finds the label and entry of a field through fieldControls_. An
    // entry missing from fields_ would never reach the plan.
    auto add = [&](StepField field, const char* name, bool number, int row, int column, int span) {
        QLineEdit* e = addEntry(name, number);
        fields_.insert(e, field);
        QLabel* label = buddyLabel(QString::fromLatin1(name), e);
        grid->addWidget(label, row, column);
        grid->addWidget(e, row, column + 1, 1, span);
        fieldControls_[field] = {label, e};
    };
    add(StepField::Tolerance, "Toleranz", true, 0, 2, 1);
    add(StepField::Note, "Hinweis", false, 1, 0, 3);
    // The key mark is set afterwards because the name passed to add is also the object name, which
    // must stay free of "&".
    fieldControls_[StepField::Note].label->setText(QStringLiteral("&Hinweis"));
    for (const FormField& f : kFormFields)
        add(f.field, f.name, true, f.row, f.column, 1);
    Rahmen = new QCheckBox(QStringLiteral("Nur Rahmen"), form);
    Rahmen->setObjectName(QStringLiteral("Rahmen"));
    grid->addWidget(Rahmen, 8, 1, 1, 3);
    // The check box carries its own text, so there is no label; showStepForm tests for null
    // because of this entry.
    fieldControls_[StepField::FrameOnly] = {nullptr, Rahmen};
    // clicked is not sent by setChecked, so showStepForm can set the box without writing to the
    // plan.
    connect(Rahmen, &QCheckBox::clicked, this, [this](bool on) {
        const int step = currentStep();
        if (step >= 0 && commitFocusedEntry()) {
            say(document_.setField(step, StepField::FrameOnly, on ? QStringLiteral("ja") : QStringLiteral("nein")));
            showStepRow(step);
        }
        // Runs after a refusal too: the click has already turned the box over, and this sets it
        // back to what the plan holds.
        showStepForm();
    });
    return form;
}

// ---- what the window shows ------------------------------------------------------------------

int TArbeitsplan::currentStep() const
{
    // The table can be behind the document for a moment, as in LoeschenClick between removing the
    // step and showPlan. A row past the last step therefore counts as no step, like the -1 of an
    // empty choice.
    const int row = Schritte->currentRow();
    return row >= 0 && row < document_.stepCount() ? row : -1;
}

// Fills the whole editing page from the document and chooses a step. The number of rows is set
// before showStepRow puts cells into them, and showing_ stays set until the choice is made, so
// that no signal reads a half-filled table.
void TArbeitsplan::showPlan(int selectStep)
{
    showing_ = true;
    const Plan& plan = document_.plan();
    Name->setText(plan.name);
    Einheit->setCurrentIndex(plan.unit == LengthUnit::Inch ? 1 : 0);
    Werkzeugdatei->setText(plan.toolFile);
    Nullpunktdatei->setText(plan.zeroPointFile);
    Schritte->setRowCount(document_.stepCount());
    for (int i = 0; i < document_.stepCount(); ++i)
        showStepRow(i);
    // A number past the end falls back to the last step: 5 with two steps left gives 1. An empty
    // plan gives -1, which clears the choice.
    const int select = std::min(selectStep, document_.stepCount() - 1);
    if (select >= 0)
        Schritte->setCurrentCell(select, 0);
    else
        Schritte->setCurrentCell(-1, -1);
    showing_ = false;
    // Called directly because the table sends no signal when the chosen cell stays the same,
    // although the step in it may be another one.
    showStepForm();
}

// The texts stand in the order of the column headings set in buildEditPage, and the row must
// already exist in the table. The cells are made anew each time, so one changed value refreshes
// the whole row.
void TArbeitsplan::showStepRow(int index)
{
    const PlanStep& step = document_.step(index);
    const QString texts[] = {step.note,
                             document_.fieldText(index, StepField::Tool),
                             document_.fieldText(index, StepField::ZeroPoint),
                             kindKeyword(step.kind),
                             stepValuesText(step, names_),
                             document_.fieldText(index, StepField::Tolerance)};
    for (int column = 0; column < 6; ++column)
        Schritte->setItem(index, column, cell(texts[column]));
}

void TArbeitsplan::showStepForm()
{
    // The earlier value is kept and put back at the end, so a call made while the window is
    // already being filled does not clear the flag too soon.
    const bool wasShowing = std::exchange(showing_, true);
    const int index = currentStep();
    // Without a chosen step the form takes its layout from a default step, with the kind and the
    // entries disabled.
    const PlanStep step = index >= 0 ? document_.step(index) : PlanStep{};
    Art->setCurrentIndex(static_cast<int>(std::find(std::begin(kKinds), std::end(kKinds), step.kind) - std::begin(kKinds)));
    Art->setEnabled(index >= 0);
    for (auto& [field, controls] : fieldControls_) {
        // A null from findField means that the kind does not have this field. Its controls are
        // hidden, not removed, so they return when the kind changes.
        const bool shown = everyStepHas(field) || findField(step.kind, field) != nullptr;
        if (controls.label != nullptr)
            controls.label->setVisible(shown);
        controls.entry->setVisible(shown);
        controls.entry->setEnabled(index >= 0);
        if (auto* e = qobject_cast<QLineEdit*>(controls.entry))
            e->setText(document_.fieldText(index, field));
    }
    labelAxes();
    // A division's angle is its start angle.
    if (const FieldSpec* angle = findField(step.kind, StepField::Angle))
        fieldControls_[StepField::Angle].label->setText(QString::fromUtf16(angle->key));
    Rahmen->setChecked(step.frameOnly);
    // The tolerance's unit: the plan's, or degrees.
    fieldControls_[StepField::Tolerance].label->setText(
        QStringLiteral("Toleranz ") + (toleranceInDegrees(step) ? QStringLiteral("Grad") : unitText(document_.plan().unit)));
    showing_ = wasShowing;
}

// ---- the operator's entries -------------------------------------------------------------------

bool TArbeitsplan::commitEntry(QLineEdit* entry)
{
    // Takes an entry's text into the plan and shows what the plan then holds. False means that the
    // text was refused and the focus is back on the entry; callers must then stop. Text the window
    // sets itself is not an entry by the operator.
    if (showing_)
        return true;
    if (entry == Teile) {
        // The number of parts is not part of the plan: a calculation is replaced by its result,
        // and text that gives none stays as typed. Whether it is a usable count is checked in
        // AbarbeitenClick.
        if (const auto result = arithmeticResult(Teile->text()))
            Teile->setText(result->text);
        return true;
    }
    std::optional<QString> problem;
    QString shown;
    const int step = currentStep();
    if (entry == Name || entry == Werkzeugdatei || entry == Nullpunktdatei) {
        const Plan& plan = document_.plan();
        // A reference into the plan, not a copy: shown is read from it after the setter has run
        // and so gets the new name if it was accepted and the old one if not. This needs plan() to
        // hand out the plan itself.
        const QString& now = entry == Name ? plan.name : entry == Werkzeugdatei ? plan.toolFile : plan.zeroPointFile;
        if (entry->text() != now)
            problem = entry == Name            ? document_.setName(entry->text())
                      : entry == Werkzeugdatei ? document_.setToolFile(entry->text())
                                               : document_.setZeroPointFile(entry->text());
        shown = now;
    } else if (fields_.contains(entry) && step >= 0) {
        const StepField field = fields_.value(entry);
        // Text that still matches the plan is not set again, so passing through an entry without
        // typing does not write its displayed value back.
        if (entry->text() != document_.fieldText(step, field))
            problem = document_.setField(step, field, entry->text());
        shown = document_.fieldText(step, field);
        showStepRow(step);
    } else {
        return true;
    }
    // Put back before the message opens: should the box taking the focus lead to another commit,
    // the entry already matches the plan and the same error is not raised twice.
    entry->setText(shown);
    if (!problem)
        return true;
    dialogs_.error(*problem);
    entry->setFocus();
    entry->selectAll();
    return false;
}

// True when there is nothing to take over or the entry was accepted. The focus widget is that of
// the whole program, so an entry in another window is left alone. The handlers call this first, so
// that they work on the plan as it stands in the entries.
bool TArbeitsplan::commitFocusedEntry()
{
    auto* entry = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return entry == nullptr || entry->window() != this || commitEntry(entry);
}

void TArbeitsplan::chooseTableFile(bool tools)
{
    if (!commitFocusedEntry())
        return;
    const FileDialogSpec spec = tools ? FileDialogSpec{dialogFolder(), QStringLiteral("Tooldaten|*.tol"), QStringLiteral("tol")}
                                      : FileDialogSpec{dialogFolder(), QStringLiteral("Nullpunktdaten|*.nul"), QStringLiteral("nul")};
    const std::optional<QString> path = dialogs_.openFileName(spec);
    if (!path)
        return;
    // Named from the plan's folder; a plan without file yet keeps the whole path until it
    // is saved.
    const QString named = document_.path().isEmpty() ? *path : relativePlanPath(document_.path(), *path);
    say(tools ? document_.setToolFile(named) : document_.setZeroPointFile(named));
    showPlan(currentStep());
}

// ---- the steps ------------------------------------------------------------------------------

void TArbeitsplan::PositionUebernehmenClick()
{
    if (!commitFocusedEntry())
        return;
    // Read once, so the axes checked for refusal and the values put into the step come from the
    // same position.
    const TaughtPosition at = host_.shownPosition();
    // Asked before the document is touched: refused readings leave the plan without a new step.
    if (const auto refusal = host_.readingsRefusal(taughtAxes(at))) {
        dialogs_.error(*refusal);
        return;
    }
    if (const auto problem = document_.appendTaughtPosition(at)) {
        dialogs_.error(*problem);
        return;
    }
    showPlan(document_.stepCount() - 1);
    Schritte->scrollToItem(Schritte->item(document_.stepCount() - 1, 0));
}

void TArbeitsplan::EinfuegenClick()
{
    if (!commitFocusedEntry())
        return;
    // The new step goes in front of the chosen one, or to the end when none is chosen. With index
    // 1 chosen, the new step gets index 1 and the old one moves to 2; showPlan(at) then chooses
    // the new one.
    const int at = currentStep() >= 0 ? currentStep() : document_.stepCount();
    if (const auto problem = document_.insertStep(at, defaultStep(StepKind::Position))) {
        dialogs_.error(*problem);
        return;
    }
    showPlan(at);
    fieldControls_[StepField::Note].entry->setFocus();
}

void TArbeitsplan::LoeschenClick()
{
    const int step = currentStep();
    if (!commitFocusedEntry() || step < 0)
        return;
    document_.removeStep(step);
    // The step that moved up into the gap is chosen, or the new last one: removing index 2 of
    // three steps leaves two and chooses 1. Removing the only step gives -1, no choice.
    showPlan(std::min(step, document_.stepCount() - 1));
}

void TArbeitsplan::NachObenClick()
{
    // The step can be -1 here; moveStepUp decides whether there is a move, and when it returns
    // false the table stays as it is. After a move the choice goes along with the step, so
    // repeated clicks carry it further.
    const int step = currentStep();
    if (commitFocusedEntry() && document_.moveStepUp(step))
        showPlan(step - 1);
}

void TArbeitsplan::NachUntenClick()
{
    const int step = currentStep();
    if (commitFocusedEntry() && document_.moveStepDown(step))
        showPlan(step + 1);
}

// The rows are written again because the text under "Werte" is made with the axis names. The
// editing and the run page must both be built before this call, since labelAxes writes to labels
// of both.
void TArbeitsplan::setAxisNames(const std::array<QString, 3>& names)
{
    names_ = names;
    for (int i = 0; i < document_.stepCount(); ++i)
        showStepRow(i);
    labelAxes();
}

void TArbeitsplan::labelAxes()
{
    // X, Y and Z under the names the axes go by, in the step's values and the run's targets.
    const StepField fields[] = {StepField::X, StepField::Y, StepField::Z};
    // Three of the four target letters follow the names; the fourth, B, keeps the letter
    // buildRunPage gave it.
    for (size_t axis = 0; axis < 3; ++axis) {
        fieldControls_[fields[axis]].label->setText(names_[axis]);
        targetLetters_[axis]->setText(names_[axis]);
    }
}

}  // namespace sorvana
