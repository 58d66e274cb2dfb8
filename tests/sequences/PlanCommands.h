#pragma once
// The commands on the window "Arbeitsplan": opening it, teach-in, inserting, deleting and
// moving steps, choosing and editing a step and its kind, the plan's unit, the number of
// parts, "Abarbeiten" with its questions answered, "Weiter", "Zurück", "Bearbeiten",
// "Speichern", "Öffnen", "Ende" and the close box.

#include "Step.h"

#include "app/PlanWiring.h"
#include "plans/ui/TArbeitsplan.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace sorvana::sequences {

using model::PlanKind;
using model::PlanStepModel;

// The values of a step the commands type, by the name of their entry.
enum class PlanField { Note, Tool, ZeroPoint, X, Y, Z, B, Diameter, Angle, Spacing, Count, RowSpacing, RowCount };
inline constexpr const char* kPlanFieldNames[] = {"Hinweis", "Werkzeug", "Nullpunkt", "X", "Y", "Z", "B",
                                                  "Durchmesser", "Winkel", "Abstand", "Anzahl", "Reihenabstand", "Reihen"};

// The fields a step of `kind` has (beside the note, tool and zero point).
inline bool planHas(PlanKind kind, PlanField f)
{
    switch (f) {
    case PlanField::Note:
    case PlanField::Tool:
    case PlanField::ZeroPoint: return true;
    case PlanField::X:
    case PlanField::Y: return kind != PlanKind::Division;
    case PlanField::Z:
    case PlanField::B: return kind == PlanKind::Position;
    case PlanField::Diameter: return kind == PlanKind::Circle;
    case PlanField::Angle: return kind != PlanKind::Position;
    case PlanField::Spacing: return kind == PlanKind::Row || kind == PlanKind::Grid;
    case PlanField::Count: return kind != PlanKind::Position;
    case PlanField::RowSpacing:
    case PlanField::RowCount: return kind == PlanKind::Grid;
    }
    return false;
}

// The setting of a step's kind as the window does it: note, tool, zero point stay, X and Y
// where both kinds have them, the rest as a new step of the kind.
inline void setPlanKind(PlanStepModel& old, PlanKind kind)
{
    if (old.kind == kind)
        return;
    PlanStepModel s = model::defaultPlanStep(kind);
    s.note = old.note;
    s.tool = old.tool;
    s.zeroPoint = old.zeroPoint;
    if (old.x && old.y && s.x && s.y) {
        s.x = old.x;
        s.y = old.y;
    }
    old = s;
}

// The values of the step as the table lists them, X, Y and Z by their names in force.
inline QString planValuesText(const PlanStepModel& s, const Model& m)
{
    using model::generalText;
    QStringList v;
    const auto add = [&](const QString& name, const QString& text) { v << name + QLatin1Char('=') + text; };
    const auto opt = [&](const QString& name, const std::optional<Q>& q) {
        if (q)
            add(name, generalText(*q));
    };
    switch (s.kind) {
    case PlanKind::Position:
        opt(m.nameOf(model::X), s.x);
        opt(m.nameOf(model::Y), s.y);
        opt(m.nameOf(model::Z), s.z);
        opt(QStringLiteral("B"), s.b);
        break;
    case PlanKind::Circle:
        opt(m.nameOf(model::X), s.x);
        opt(m.nameOf(model::Y), s.y);
        add(QStringLiteral("Durchmesser"), generalText(s.diameter));
        add(QStringLiteral("Anzahl"), QString::number(s.count));
        add(QStringLiteral("Winkel"), generalText(s.angle));
        break;
    case PlanKind::Row:
    case PlanKind::Grid:
        opt(m.nameOf(model::X), s.x);
        opt(m.nameOf(model::Y), s.y);
        add(QStringLiteral("Winkel"), generalText(s.angle));
        add(QStringLiteral("Abstand"), generalText(s.spacing));
        add(QStringLiteral("Anzahl"), QString::number(s.count));
        if (s.kind == PlanKind::Grid) {
            add(QStringLiteral("Reihenabstand"), generalText(s.rowSpacing));
            add(QStringLiteral("Reihen"), QString::number(s.rowCount));
            add(QStringLiteral("Rahmen"), s.frameOnly ? QStringLiteral("ja") : QStringLiteral("nein"));
        }
        break;
    case PlanKind::Division:
        add(QStringLiteral("Anzahl"), QString::number(s.count));
        add(QStringLiteral("Startwinkel"), generalText(s.angle));
        break;
    }
    return v.join(QLatin1Char(' '));
}

struct PlanCommand : Step {
    enum Op { Open, Teach, Insert, Delete, Up, Down, Select, Edit, Kind, Unit, Parts, Run, Weiter, Zurueck, Bearbeiten, Save, OpenFile, Ende, CloseBox };
    static constexpr const char* kOps[] = {"open", "teach", "insert", "delete", "up", "down", "select", "edit", "kind", "unit",
                                           "parts", "run", "weiter", "zurueck", "bearbeiten", "save", "openfile", "ende", "closebox"};
    Op op = Open;
    bool yes = true;      // the questions of the step answered "Ja"
    int row = 0;          // Select: the row; Kind: the kind
    PlanField field = PlanField::X;
    std::string value;    // Edit, Parts: as typed ("-" for an empty entry)

    std::string text() const override
    {
        std::string s = std::string("Plan ") + kOps[op];
        if (op == Run || op == Weiter || op == Zurueck || op == Ende || op == CloseBox || op == OpenFile)
            s += yes ? " ja" : " nein";
        if (op == Select || op == Kind)
            s += " " + std::to_string(row);
        if (op == Edit)
            s += std::string(" ") + kPlanFieldNames[static_cast<int>(field)];
        if (op == Edit || op == Parts)
            s += " " + value;
        return s;
    }
    void checkPreconditions(const Model& m) const override
    {
        const model::PlanModel& p = m.plan;
        if (op == Open)
            RC_PRE(!p.open);
        else
            RC_PRE(p.open);
        const bool editing = op == Teach || op == Insert || op == Delete || op == Up || op == Down || op == Select || op == Edit
                             || op == Kind || op == Unit || op == Parts || op == Run || op == Save || op == OpenFile;
        if (op != Open)
            RC_PRE(editing != p.runPage);
        if (op == Select)
            RC_PRE(row < static_cast<int>(p.doc.steps.size()));
        if (op == Edit || op == Kind)
            RC_PRE(p.row >= 0);
        if (op == Edit)
            RC_PRE(planHas(p.doc.steps[static_cast<std::size_t>(p.row)].kind, field));
        if (op == OpenFile)
            RC_PRE(p.hasFile);
    }
    void perform(Model& m, Bench* b) const override;

private:
    void edit(Model& m, Bench* b, TArbeitsplan* w) const;
};

// A line "Plan …" of a regression file.
CommandPtr parsePlanStep(const std::string& line);
// The plan's commands the generator may choose now, with their weights.
std::vector<std::pair<std::size_t, rc::Gen<CommandPtr>>> planCommands(const Model& m);

}  // namespace sorvana::sequences
