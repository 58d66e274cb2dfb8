/*
 * Drives the plan window and the model's plan side by side and checks that they agree. A step
 * comes either from planCommands, which draws random ones that fit the present state, or from
 * parsePlanStep, which reads one from a line of text. PlanCommand::perform works the window's
 * controls when it is given a bench and makes the same change in the model; without a bench only
 * the model moves. Bench::checkPlan then compares the window with the model. Where rounding allows
 * two values, perform first lets the model take over the one the window chose, as the comparison
 * relies on it.
 */
#include "PlanCommands.h"

#include "GuideCommands.h"
#include "ModelRules.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace sorvana::sequences {

namespace {

using model::PlanModel;

// Null without a bench, so perform may use the window only behind its own checks for one.
TArbeitsplan* planWindow(Bench* b) { return b != nullptr ? &b->run->windows.plans->window() : nullptr; }

// A combo box moved by its arrow keys to `index`, as the operator does; every key chooses.
// The indices it passes through, in order.
std::vector<int> stepsTo(int from, int to)
{
    // The start is left out and the target included: from 1 to 4 gives 2, 3, 4, from 4 to 2 gives
    // 3, 2, and equal indices give nothing.
    std::vector<int> out;
    for (int i = from; i != to; i += to > from ? 1 : -1)
        out.push_back(i + (to > from ? 1 : -1));
    return out;
}

void choose(Bench& b, QComboBox* combo, int to)
{
    b.drivenThisStep.insert(controlKey(combo));
    combo->setFocus();
    // The list is made once, before the first key; the direction of each key is judged from the
    // index the combo box has by then.
    for (int i : stepsTo(combo->currentIndex(), to))
        QTest::keyClick(combo, i > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    b.quiet();
}

// A number the operator typed, exactly.
std::optional<Q> typedValue(const std::string& text)
{
    // A lone "-" stands for an emptied entry, which is not the same as 0.
    if (text == "-")
        return std::nullopt;
    return Q::decimal(text);
}

// The entry of a step's value as the window's setField takes it: the message of a bad one,
// else none and the step changed.
std::optional<QString> setPlanField(PlanStepModel& s, PlanField f, const std::string& text)
{
    // All changes go to a copy that is stored only at the end, so a refused value leaves the step
    // as it was.
    PlanStepModel n = s;
    // A note is free text and must not reach the number parser.
    const std::optional<Q> v = f == PlanField::Note ? std::nullopt : typedValue(text);
    // A number is whole when it equals its floor: 3 passes, 2,5 does not. Tool, zero point and the
    // two counts need this.
    const bool whole = v && Q(static_cast<long long>(v->floor())) == *v;
    const QString noNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");
    const QString countRange = QStringLiteral("Erwartet wird eine ganze Zahl von 1 bis 10000.");
    switch (f) {
    case PlanField::Note: n.note = QString::fromStdString(text); break;
    case PlanField::Tool:
    case PlanField::ZeroPoint: {
        std::optional<int>& slot = f == PlanField::Tool ? n.tool : n.zeroPoint;
        // An empty entry is allowed here and clears the setting, while 0 is a number of its own
        // and is kept.
        if (v && (!whole || *v < Q(0) || *v > Q(10)))
            return f == PlanField::Tool ? QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !")
                                        : QStringLiteral("Bitte Nullpunkt Nr. von 0 - 10 eingeben !");
        slot = v ? std::optional<int>(static_cast<int>(v->floor())) : std::nullopt;
        break;
    }
    case PlanField::X:
    case PlanField::Y:
    case PlanField::Z:
    case PlanField::B: {
        std::optional<Q>& slot = f == PlanField::X ? n.x : f == PlanField::Y ? n.y : f == PlanField::Z ? n.z : n.b;
        // Only a position may leave an axis empty; the other kinds need each of these numbers.
        if (!v && n.kind != PlanKind::Position)
            return noNumber;
        slot = v;
        // Judged after the new value is in the copy: emptying the only axis a position has is
        // refused, and the copy is dropped with it.
        if (n.kind == PlanKind::Position && !n.x && !n.y && !n.z && !n.b)
            return QStringLiteral("Eine Position braucht mindestens eine der Achsen X, Y, Z und B.");
        break;
    }
    case PlanField::Diameter:
        if (!v)
            return noNumber;
        if (*v <= Q(0))
            return QStringLiteral("Der Durchmesser muss größer als 0 sein.");
        n.diameter = *v;
        break;
    case PlanField::Angle:
    case PlanField::Spacing:
    case PlanField::RowSpacing:
        if (!v)
            return noNumber;
        (f == PlanField::Angle ? n.angle : f == PlanField::Spacing ? n.spacing : n.rowSpacing) = *v;
        break;
    case PlanField::Count:
    case PlanField::RowCount:
        if (!v)
            return noNumber;
        if (!whole || *v < Q(1) || *v > Q(10000))
            return countRange;
        (f == PlanField::Count ? n.count : n.rowCount) = static_cast<int>(v->floor());
        break;
    }
    s = n;
    return std::nullopt;
}

// The taught values the program wrote where the model allows either of two: as the step's
// entries show them.
void settleTaught(Model& m, Bench& b, TArbeitsplan& w)
{
    // Expects the step just taught to be the last of the plan, so it must be called straight after
    // a teach that succeeded.
    PlanStepModel& s = m.plan.doc.steps.back();
    const auto settle = [&](const char* entry, std::optional<Q>& v, const Q& exact, int places) {
        // Without an alternative the rounding has one right result and the model's value already
        // stands.
        if (!v || shownText(exact, places).alternative.isEmpty())
            return;
        // The entry shows the value in the general number format (no trailing zeros).
        const QString seen = b.find<QLineEdit>(&w, entry)->text();
        const Q other = Q::decimal(model::shownText(exact, places).alternative.toStdString());
        // Compared as numbers, since the entry drops trailing zeros and the texts may differ for
        // the same value. An empty entry settles nothing.
        if (!seen.isEmpty() && Q::decimal(seen.toStdString()) == other)
            v = other;
    };
    // The plan has a unit of its own, apart from that of the digits, so the lengths are converted
    // by the plan's flag here.
    const bool inches = m.plan.doc.inches;
    const auto length = [&](const Q& mm) { return inches ? mm / model::kInch : mm; };
    settle("X", s.x, length(m.spindle(model::X)), inches ? 5 : 4);
    settle("Y", s.y, length(m.spindle(model::Y)), inches ? 5 : 4);
    // X and Y are taken from the spindle without the tool's radius, but Z as shown, with the
    // tool's length. While the third input is rotary there is no Z to settle.
    if (!m.thirdRotary)
        settle("Z", s.z, length(m.shown(model::Z)), inches ? 5 : 4);
    settle("B", s.b, m.shown(model::B), 4);
}

}  // namespace

const Drives planDrives("Plan", [](Bench& b) {
    QWidget* w = &b.run->windows.plans->window();
    // The action that opens the window is looked up in run->w; the other controls are found by
    // name in the plan window.
    Controls c{b.run->w.findChild<QAction*>(QStringLiteral("Arbeitsplan1"))};
    for (const char* name : {"PositionUebernehmen", "Einfuegen", "Loeschen", "NachOben", "NachUnten", "Abarbeiten", "Weiter",
                             "Zurueck", "Bearbeiten", "Speichern", "Oeffnen", "Ende", "Teile", "Art", "Einheit", "Schritte"})
        c.push_back(b.find(w, name));
    for (const char* name : kPlanFieldNames)
        c.push_back(b.find(w, name));
    return c;
});

void PlanCommand::perform(Model& m, Bench* b) const
{
    TArbeitsplan* w = planWindow(b);
    PlanModel& p = m.plan;
    // Handled before the switch, because everything after it expects the window to be open. The
    // main window is brought to the front first, as the action is triggered from there.
    if (op == Open) {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger("Arbeitsplan1");
        p.open = true;
        activate(m, b, Window::Plan);
        cycles(m, b);
        return;
    }
    activate(m, b, Window::Plan);
    const auto click = [&](const char* name) {
        if (b != nullptr)
            b->click(b->find<QPushButton>(w, name));
    };
    // Taken before the step changes the plan; the cases below count on the old number.
    const int count = static_cast<int>(p.doc.steps.size());
    switch (op) {
    case Teach:
        click("PositionUebernehmen");
        model::planTeach(m);
        // A message tells that the teach was refused, and then the last step is not a newly taught
        // one.
        if (b != nullptr && m.messages.isEmpty())
            settleTaught(m, *b, *w);
        break;
    case Insert: {
        click("Einfuegen");
        // The new step goes before the chosen one, or to the end when none is chosen, and becomes
        // the chosen one. With row 1 of three steps the old step 1 moves to row 2.
        const int at = p.row >= 0 ? p.row : count;
        p.doc.steps.insert(p.doc.steps.begin() + at, model::defaultPlanStep(PlanKind::Position));
        p.row = at;
        break;
    }
    case Delete:
        click("Loeschen");
        if (p.row >= 0) {
            p.doc.steps.erase(p.doc.steps.begin() + p.row);
            // count is still the old number, so count - 2 is the last row left. Deleting row 2 of
            // three chooses row 1; deleting the only step gives -1, no row chosen.
            p.row = std::min(p.row, count - 2);
        }
        break;
    case Up:
    case Down: {
        click(op == Up ? "NachOben" : "NachUnten");
        const int to = op == Up ? p.row - 1 : p.row + 1;
        // At either end, or with no row chosen, the button is still clicked but the plan must stay
        // as it is.
        if (p.row >= 0 && to >= 0 && to < count) {
            std::swap(p.doc.steps[static_cast<std::size_t>(p.row)], p.doc.steps[static_cast<std::size_t>(to)]);
            p.row = to;
        }
        break;
    }
    case Select:
        if (b != nullptr) {
            auto* table = b->find<QTableWidget>(w, "Schritte");
            b->drivenThisStep.insert(controlKey(table));
            // The click is aimed at a place in the viewport, so the row has to be scrolled into
            // view before its rectangle is asked for.
            table->scrollToItem(table->item(row, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 0)).center());
            b->quiet();
        }
        p.row = row;
        break;
    case Edit: edit(m, b, w); break;
    case Kind: {
        // Needs a chosen step; planCommands offers this only when there is one. The command's row
        // holds the index of the new kind here, not a row of the table.
        PlanStepModel& s = p.doc.steps[static_cast<std::size_t>(p.row)];
        if (b != nullptr)
            choose(*b, b->find<QComboBox>(w, "Art"), row);
        // The combo box chooses every kind it passes, so the model goes through the same ones in
        // the same order; jumping straight to the last could leave other values in the step.
        for (int k : stepsTo(static_cast<int>(s.kind), row))
            setPlanKind(s, static_cast<PlanKind>(k));
        break;
    }
    case Unit: {
        if (b != nullptr)
            choose(*b, b->find<QComboBox>(w, "Einheit"), p.doc.inches ? 0 : 1);
        // Read before the flag is turned over below. The factor is an exact fraction, so 50,8 mm
        // become exactly 2 inches and come back as 50,8.
        const Q by = p.doc.inches ? model::kInch : Q(1) / model::kInch;
        for (PlanStepModel& s : p.doc.steps) {
            // Only lengths are converted; B and the angle are in degrees and keep their values.
            for (std::optional<Q>* v : {&s.x, &s.y, &s.z})
                if (*v)
                    **v = **v * by;
            for (Q* v : {&s.diameter, &s.spacing, &s.rowSpacing})
                *v = *v * by;
        }
        p.doc.inches = !p.doc.inches;
        // Stays set from the first conversion of a plan with steps. checkPlan then leaves out the
        // column of values, while the other columns are still compared.
        p.doc.converted = p.doc.converted || !p.doc.steps.empty();
        // Marks that the model's exact numbers may no longer tell whether the plan equals its
        // saved state; saving or opening the file clears it.
        p.unsure = p.unsure || !p.doc.steps.empty();
        break;
    }
    case Parts:
        if (b != nullptr) {
            QLineEdit* entry = b->find<QLineEdit>(w, "Teile");
            b->type(entry, QString::fromStdString(value));
            QTest::keyClick(entry, Qt::Key_Return);
        }
        p.partsText = QString::fromStdString(value);
        break;
    case Run:
        // The answer must be in place before the click, because the question comes up while the
        // click is being handled.
        if (b != nullptr)
            b->run->dialogs.confirmAnswer = yes;
        click("Abarbeiten");
        model::planStart(m, yes);
        break;
    case Weiter:
    case Zurueck:
        if (b != nullptr)
            b->run->dialogs.confirmAnswer = yes;
        click(op == Weiter ? "Weiter" : "Zurueck");
        op == Weiter ? model::planWeiter(m, yes) : model::planZurueck(m, yes);
        break;
    case Bearbeiten:
        click("Bearbeiten");
        model::planEndRun(m);
        break;
    case Save:
        click("Speichern");
        // The model's file is this copy; opening the plan later brings back exactly this state.
        p.saved = p.doc;
        p.hasFile = true;
        p.unsure = false;
        break;
    case OpenFile: {
        // Unsaved changes are asked for first ("Nein" keeps them in the window until the
        // file comes), then the plan's file opens.
        std::optional<bool> changed = model::planChanged(m);
        // With a bench the window's own word counts. It must be asked before the click, which
        // replaces the document by the one from the file.
        if (b != nullptr) {
            b->run->dialogs.confirmAnswer = yes;
            changed = w->document().changed();
        }
        click("Oeffnen");
        if (*changed) {
            m.questions << QStringLiteral("Der Arbeitsplan wurde geändert. Speichern?");
            if (yes)
                p.saved = p.doc;
        }
        // After "yes" the saved plan is the one just stored, so the steps stay; after "no" the
        // changes are lost here.
        p.doc = p.saved;
        p.unsure = false;
        p.row = p.doc.steps.empty() ? -1 : 0;
        break;
    }
    case Ende:
    case CloseBox: {
        std::optional<bool> changed = model::planChanged(m);
        if (b != nullptr) {
            b->run->dialogs.confirmAnswer = yes;
            // The window is asked only where the model cannot decide, and before it is closed. In
            // all other cases the model's own verdict stands.
            if (!changed)
                changed = w->document().changed();
            endGuide(b, w, op == CloseBox);
        }
        // The window is left as the run ends: the operator is told of the compensation
        // after the run's last words.
        model::planEnde(m, yes, changed.value_or(true));
        if (b != nullptr)
            b->activate(Window::Main);
        break;
    }
    case Open: break;
    }
    if (b != nullptr) {
        // The targets the program's guide took, for the values that lie on a rounding
        // boundary only.
        std::vector<std::array<double, 3>> chosen;
        for (const GuideTarget& t : w->guide().run().targets) {
            // NaN marks an axis for which the target has no value, so that it cannot be mistaken
            // for a target at 0.
            const double none = std::nan("");
            chosen.push_back({t.x.value_or(none), t.y.value_or(none), t.b.value_or(none)});
        }
        model::planResolve(m, chosen);
    }
    cycles(m, b);
}

void PlanCommand::edit(Model& m, Bench* b, TArbeitsplan* w) const
{
    PlanModel& p = m.plan;
    PlanStepModel& s = p.doc.steps[static_cast<std::size_t>(p.row)];
    if (b != nullptr) {
        // The name is found by the field's number, so the order of PlanField and of
        // kPlanFieldNames must agree.
        QLineEdit* entry = b->find<QLineEdit>(w, kPlanFieldNames[static_cast<int>(field)]);
        b->type(entry, value == "-" ? QString() : QString::fromStdString(value));
        if (value == "-")
            QTest::keyClick(entry, Qt::Key_Delete);  // the entry emptied
        QTest::keyClick(entry, Qt::Key_Return);
        b->quiet();
    }
    // A refused value leaves the model's step unchanged and only adds the message expected from
    // the window.
    if (const auto problem = setPlanField(s, field, value))
        m.messages << *problem;
}

}  // namespace sorvana::sequences

namespace sorvana::sequences {

namespace {

void expectPlan(bool ok, const std::string& what)
{
    if (!ok)
        RC_FAIL(what);
}

std::string s8(const QString& s) { return s.toStdString(); }

}  // namespace

// Compares from the outside in: first whether the window is open, then which page it shows, then
// the contents of that page only. Each stage relies on the one before, so a shut window ends the
// check early.
void Bench::checkPlan()
{
    const Model& m = truth;
    const model::PlanModel& p = m.plan;
    TArbeitsplan& w = run->windows.plans->window();
    expectPlan(w.isVisible() == p.open, std::string("Arbeitsplan is ") + (w.isVisible() ? "open" : "shut") + ", the model says "
                                            + (p.open ? "open" : "shut"));
    if (!p.open)
        return;
    // isHidden asks for the page's own state, whatever its parents do.
    const bool runShown = !find<QWidget>(&w, "Abarbeitung")->isHidden();
    expectPlan(runShown == p.runPage, std::string("Arbeitsplan shows ") + (runShown ? "the run" : "the editing") + ", the model says "
                                          + (p.runPage ? "the run" : "the editing"));
    if (!p.runPage) {
        auto* table = find<QTableWidget>(&w, "Schritte");
        expectPlan(table->rowCount() == static_cast<int>(p.doc.steps.size()),
                   "the plan lists " + std::to_string(table->rowCount()) + " steps, the model " + std::to_string(p.doc.steps.size()));
        // With no step chosen any negative row of the table will do, not just -1.
        expectPlan(table->currentRow() == p.row || (p.row < 0 && table->currentRow() < 0),
                   "the plan's chosen step is row " + std::to_string(table->currentRow()) + ", the model says " + std::to_string(p.row));
        for (int r = 0; r < table->rowCount(); ++r) {
            const PlanStepModel& s = p.doc.steps[static_cast<std::size_t>(r)];
            // No number gives an empty cell, while tool or zero point 0 shows as "0".
            const auto number = [](const std::optional<int>& n) { return n ? QString::number(*n) : QString(); };
            QStringList want{s.note, number(s.tool), number(s.zeroPoint), model::planKindText(s.kind)};
            QStringList seen;
            for (int c = 0; c < 4; ++c)
                seen << table->item(r, c)->text();
            // Once the plan has been converted between units, the values are doubles with rounding
            // of their own, so their text is left out on both sides.
            if (!p.doc.converted) {
                want << planValuesText(s, m);
                seen << table->item(r, 4)->text();
            }
            expectPlan(seen == want, "the plan's step " + std::to_string(r + 1) + " reads [" + s8(seen.join(QStringLiteral(" | ")))
                                         + "], the model says [" + s8(want.join(QStringLiteral(" | "))) + "]");
        }
        return;
    }
    const int stepCount = static_cast<int>(p.runDoc.steps.size());
    // The run works on runDoc, not on the document being edited. step and hole count from 0 and
    // get one added for the texts; part is shown as it stands.
    const PlanStepModel& s = p.runDoc.steps[static_cast<std::size_t>(p.step)];
    const int holes = model::planHoleCount(s);
    const QString counters[][2] = {
        {find<QLabel>(&w, "Teil")->text(), QStringLiteral("Teil %1 von %2").arg(p.part).arg(p.parts)},
        {find<QLabel>(&w, "Schritt")->text(), QStringLiteral("Schritt %1 von %2 – %3").arg(p.step + 1).arg(stepCount).arg(model::planKindText(s.kind))},
        {find<QLabel>(&w, "Loch")->text(), holes > 1 ? QStringLiteral("Loch %1 von %2").arg(p.hole + 1).arg(holes) : QString()},
        {find<QLabel>(&w, "HinweisGross")->text(), p.done ? QStringLiteral("Alle Teile fertig.") : s.note},
    };
    for (const auto& [seen, want] : counters)
        expectPlan(seen == want, "the plan's run reads \"" + s8(seen) + "\", the model says \"" + s8(want) + '"');
    const char* const targets[] = {"ZielX", "ZielY", "ZielZ", "ZielB"};
    for (int a = 0; a < 4; ++a) {
        const QLabel* label = find<QLabel>(&w, targets[a]);
        const model::Shown want = model::planTargetText(m, a);
        // A hidden label counts as empty, whatever text it still holds.
        const QString seen = label->isHidden() ? QString() : label->text();
        expectPlan(want.matches(seen), std::string("the plan's ") + targets[a] + " reads \"" + s8(seen) + "\", the model says \""
                                           + s8(want.text) + '"');
    }
    bool differs = false;
    // This call also sets differs, which the check of the colour below needs.
    const QString settings = model::planSettingsText(m, &differs);
    const QLabel* vorgaben = find<QLabel>(&w, "Vorgaben");
    expectPlan(vorgaben->text() == settings, "Vorgaben reads \"" + s8(vorgaben->text()) + "\", the model says \"" + s8(settings) + '"');
    const bool red = vorgaben->palette().color(QPalette::WindowText) == QColor(Qt::red);
    expectPlan(red == differs, std::string("Vorgaben is ") + (red ? "red" : "black") + ", the model says " + (differs ? "red" : "black"));
}

}  // namespace sorvana::sequences

#include <sstream>
#include <stdexcept>

namespace sorvana::sequences {

// Reads the kind, the operation and then only the words this operation takes, in the order they
// are read here; the other fields keep their defaults. A line such as "Plan", operation, field,
// value gives an edit.
CommandPtr parsePlanStep(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, op;
    in >> kind >> op;
    auto c = std::make_shared<PlanCommand>();
    // Finds a word's position in a list, which becomes the enum's value, so lists and enums must
    // keep the same order. An unknown word throws, as running some other step in its place would
    // make the file worthless.
    const auto index = [&](const auto& names, const std::string& name) {
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (name == names[i])
                return static_cast<int>(i);
        throw std::runtime_error("a regression file has a step the test does not know: " + line);
    };
    c->op = static_cast<PlanCommand::Op>(index(PlanCommand::kOps, op));
    using O = PlanCommand::Op;
    const O o = c->op;
    if (o == O::Run || o == O::Weiter || o == O::Zurueck || o == O::Ende || o == O::CloseBox || o == O::OpenFile) {
        std::string answer;
        in >> answer;
        static const char* const answers[] = {"nein", "ja"};
        // The position in the list is the answer: 0 is no, 1 is yes.
        c->yes = index(answers, answer) == 1;
    }
    if (o == O::Select || o == O::Kind)
        in >> c->row;
    if (o == O::Edit) {
        std::string field;
        in >> field;
        c->field = static_cast<PlanField>(index(kPlanFieldNames, field));
    }
    // One word is read, so a value must not contain spaces; the generated note "Teil_wenden" keeps
    // to that.
    if (o == O::Edit || o == O::Parts)
        in >> c->value;
    return c;
}

namespace {

rc::Gen<CommandPtr> planOp(PlanCommand::Op op)
{
    // The answer is drawn for every operation, though only those that may ask a question use it.
    return rc::gen::map(rc::gen::arbitrary<bool>(), [op](bool yes) -> CommandPtr {
        auto c = std::make_shared<PlanCommand>();
        c->op = op;
        c->yes = yes;
        return c;
    });
}

// Drawing whole thousandths keeps the numbers exact: 12345 stands for 12,345.
std::string thousandths(long long units) { return typedText(units, 3).toStdString(); }

// A value for the field of a step of `kind`: mostly one the window takes, now and then one
// it refuses or an empty entry.
rc::Gen<std::string> planValue(PlanKind kind, PlanField f)
{
    using namespace rc;
    const auto text = [](Gen<long long> g) { return gen::map(g, [](long long v) { return thousandths(v); }); };
    const auto whole = [](Gen<int> g) { return gen::map(g, [](int v) { return std::to_string(v); }); };
    // inRange leaves out its upper end, so this gives the multiples of 90 from -360 to 450, beyond
    // one turn both ways.
    const auto quarter = gen::map(gen::inRange(-4, 6), [](int q) { return std::to_string(90 * q); });
    switch (f) {
    case PlanField::Note: return gen::element<std::string>("Spannen", "Bohren", "Teil_wenden", "Entgraten");
    case PlanField::Tool:
    case PlanField::ZeroPoint:
        // Eight in ten are numbers from 0 to 10, which setPlanField takes; 11 is refused and "-"
        // empties the entry.
        return gen::weightedOneOf<std::string>({{8, whole(gen::inRange(0, 11))}, {1, gen::just<std::string>("11")}, {1, gen::just<std::string>("-")}});
    case PlanField::X:
    case PlanField::Y:
    case PlanField::Z:
        return gen::weightedOneOf<std::string>({{8, text(gen::inRange<long long>(-60000, 60001))}, {1, gen::just<std::string>("-")}});
    case PlanField::B:
        // Half of the numbers spread over more than a turn each way, -400 to 800 degrees; the
        // other half stay within 0,5 of zero, where the reading of B wraps.
        return gen::weightedOneOf<std::string>({{4, text(gen::inRange<long long>(-400000, 800001))},
                                                {4, text(gen::inRange<long long>(-500, 501))},
                                                {1, gen::just<std::string>("-")}});
    case PlanField::Diameter:
        return gen::weightedOneOf<std::string>({{8, whole(gen::inRange(2, 201))}, {1, gen::just<std::string>("0")}});
    case PlanField::Angle:
        // A division may start at any thousandth of a degree; the other kinds get mostly quarter
        // turns and some whole degrees.
        if (kind == PlanKind::Division)
            return text(gen::inRange<long long>(-400000, 400001));
        return gen::weightedOneOf<std::string>({{6, quarter}, {1, whole(gen::inRange(-90, 91))}});
    case PlanField::Spacing:
    case PlanField::RowSpacing: return text(gen::inRange<long long>(1000, 60001));
    case PlanField::Count:
        // Counts of 1 to 4 keep the runs short enough to be walked through to their end; 0 is
        // there to be refused.
        return gen::weightedOneOf<std::string>({{8, whole(gen::inRange(1, 5))}, {1, gen::just<std::string>("0")}});
    case PlanField::RowCount: return whole(gen::inRange(1, 4));
    }
    return gen::just<std::string>("0");
}

}  // namespace

std::vector<std::pair<std::size_t, rc::Gen<CommandPtr>>> planCommands(const Model& m)
{
    using namespace rc;
    using O = PlanCommand::Op;
    const model::PlanModel& p = m.plan;
    std::vector<std::pair<std::size_t, Gen<CommandPtr>>> out;
    // A shut window offers nothing but being opened; perform relies on this for all its other
    // operations.
    if (!p.open) {
        out.push_back({2, planOp(O::Open)});
        return out;
    }
    out.push_back({2, planOp(O::Ende)});
    out.push_back({1, planOp(O::CloseBox)});
    // Offered only while another window is in front, so that returning to the plan by itself is
    // tried too.
    if (m.active != Window::Plan)
        out.push_back({3, gen::just<CommandPtr>(std::make_shared<Activate>([] {
                           Activate a;
                           a.window = Window::Plan;
                           return a;
                       }()))});
    // While the run is shown, the editing steps are not on offer; only going on, going back or
    // returning to the editing.
    if (p.runPage) {
        out.push_back({8, planOp(O::Weiter)});
        out.push_back({2, planOp(O::Zurueck)});
        out.push_back({1, planOp(O::Bearbeiten)});
        return out;
    }
    const int steps = static_cast<int>(p.doc.steps.size());
    out.push_back({5, planOp(O::Teach)});
    out.push_back({2, planOp(O::Insert)});
    out.push_back({1, planOp(O::Delete)});
    out.push_back({1, planOp(O::Up)});
    out.push_back({1, planOp(O::Down)});
    out.push_back({1, planOp(O::Unit)});
    out.push_back({1, planOp(O::Save)});
    // Before the first save there is no file that could be opened.
    if (p.hasFile)
        out.push_back({1, planOp(O::OpenFile)});
    // An empty plan may be started too, but rarely, to see how the start is answered without
    // steps.
    out.push_back({steps > 0 ? 4u : 1u, planOp(O::Run)});
    out.push_back({1, gen::map(gen::weightedOneOf<std::string>({{6, gen::element<std::string>("1", "2", "3")}, {1, gen::element<std::string>("0", "10000")}}),
                               [](const std::string& v) -> CommandPtr {
                                   auto c = std::make_shared<PlanCommand>();
                                   c->op = O::Parts;
                                   c->value = v;
                                   return c;
                               })});
    if (steps > 0)
        out.push_back({2, gen::map(gen::inRange(0, steps), [](int r) -> CommandPtr {
                           auto c = std::make_shared<PlanCommand>();
                           c->op = O::Select;
                           c->row = r;
                           return c;
                       })});
    // Kind and edit index the plan with the chosen row and do not check it, so they may only be
    // drawn when one is chosen.
    if (p.row >= 0) {
        const PlanKind kind = p.doc.steps[static_cast<std::size_t>(p.row)].kind;
        out.push_back({2, gen::map(gen::inRange(0, 5), [](int k) -> CommandPtr {
                           auto c = std::make_shared<PlanCommand>();
                           c->op = O::Kind;
                           c->row = k;
                           return c;
                       })});
        // Only fields that the present kind has are collected, as the others have no entry to type
        // into.
        std::vector<PlanField> fields;
        for (int f = 0; f < static_cast<int>(std::size(kPlanFieldNames)); ++f)
            if (planHas(kind, static_cast<PlanField>(f)))
                fields.push_back(static_cast<PlanField>(f));
        // The field is drawn first and the value made to suit it. kind is captured by value,
        // because the generator runs after this function has returned.
        out.push_back({6, gen::mapcat(gen::elementOf(fields), [kind](PlanField f) {
                           return gen::map(planValue(kind, f), [f](const std::string& v) -> CommandPtr {
                               auto c = std::make_shared<PlanCommand>();
                               c->op = O::Edit;
                               c->field = f;
                               c->value = v;
                               return c;
                           });
                       })});
    }
    return out;
}

}  // namespace sorvana::sequences
