#pragma once
// The model's plan ("Arbeitsplan"): the steps the operator taught, typed and moved, the
// plan's unit and whether it differs from its file, and the run through parts, steps and
// holes. Lengths are kept exactly in the plan's unit, angles in degrees; the run's targets
// (in ReadoutModel's plan guide) are the values as the digits show them, in mm.

#include "Exact.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace sorvana::model {

enum class PlanKind { Position, Circle, Row, Grid, Division };

// One step of the plan. Position: any of x, y, z, b. Circle: x/y its centre; row and grid:
// x/y their first hole; `angle` of hole 1 (circle), the direction (row, grid) or the start
// (division); counts of holes.
struct PlanStepModel {
    PlanKind kind = PlanKind::Position;
    QString note;
    std::optional<int> tool, zeroPoint;
    std::optional<Q> x{Q(0)}, y{Q(0)}, z, b;
    Q diameter, angle, spacing, rowSpacing;
    int count = 0, rowCount = 0;
    bool frameOnly = false;
    bool operator==(const PlanStepModel&) const = default;
};

struct PlanDocModel {
    bool inches = false;
    std::vector<PlanStepModel> steps;
    // Converted between units since it was saved: the program's doubles may or may not
    // come back to the same values.
    bool converted = false;
    bool operator==(const PlanDocModel& o) const { return inches == o.inches && steps == o.steps; }
};

// A step of `kind` as "Einfügen" and a change of kind make it.
PlanStepModel defaultPlanStep(PlanKind kind);
// The keyword the window and the hole log show: "Position", "Lochkreis", ...
QString planKindText(PlanKind kind);
// The holes a step leads through.
int planHoleCount(const PlanStepModel& s);

struct PlanModel {
    bool open = false;     // the window is shown
    bool runPage = false;  // "Abarbeiten" shows the run
    PlanDocModel doc;
    PlanDocModel saved;    // as its file holds it (a new plan: none, no steps)
    bool hasFile = false;
    // Lengths converted into the other unit since the file was read or written: whether
    // they came back to the same doubles is the program's call.
    bool unsure = false;
    int row = -1;          // the step chosen in the table
    QString partsText = QStringLiteral("1");
    // The run, on the plan as it was at "Abarbeiten".
    PlanDocModel runDoc;
    bool started = false, done = false;
    int parts = 0, part = 0, step = 0, hole = 0;  // part from 1; step and hole from 0
    bool inchesShown = false;   // the unit of the digits Z was shown for
    bool inchesAtStep = false;  // and the guide's targets
    // Z of a position step, as the digits show it; shown on "ZielZ".
    Shown zText;
    // The plan header of the hole log has been written into the folder's log.
    bool headerInLog = false;
};

}  // namespace sorvana::model

namespace sorvana::model {

class Model;

// The operator's actions on the plan, on the model alone; each says what the window must
// show and what the operator is told. The callers do the same to the program.
// "Position übernehmen": the refusal while the digits are grey, else the step added.
void planTeach(Model& m);
// "Abarbeiten" with the questions for the step's tool and zero point answered `yes`.
void planStart(Model& m, bool yes);
void planWeiter(Model& m, bool yes);
void planZurueck(Model& m, bool yes);
// "Bearbeiten", and the run's end by "Ende" (the question for unsaved changes answered
// `yes`: saved into the bench's file; "Nein": the changes dropped).
void planEndRun(Model& m);
// `changed`: the plan differs from its file (see PlanModel::unsure).
void planEnde(Model& m, bool yes, bool changed);
// Whether the plan differs from its file, as far as the model knows (none: the program's
// doubles decide).
std::optional<bool> planChanged(const Model& m);
// The digits changed their unit: the run's targets follow, the hole stays.
void planUnitsShown(Model& m);
// Where the model allows either of two targets (a value on a rounding boundary of the
// digits, which a program in doubles may round either way), the program's choice decides:
// `chosen` gives its target of each hole (X, Y in mm, B in degrees; NaN where none). A
// choice that is neither stays the model's, and the checks say so.
void planResolve(Model& m, const std::vector<std::array<double, 3>>& chosen);
// What the run page shows.
Shown planTargetText(const Model& m, int axis);  // 0 X, 1 Y, 2 Z, 3 B
QString planSettingsText(const Model& m, bool* differs);
// The tool and zero point the run brings into force at the current step.
std::optional<int> planInForce(const Model& m, bool tool);

}  // namespace sorvana::model
