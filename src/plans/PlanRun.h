#pragma once
// "Abarbeiten": the run through a plan for a batch of parts. It starts at step 1 of part 1
// of N; "Weiter" goes to the next hole, past a step's last hole to the next step, past the
// last step to step 1 of the next part, past the last part to the end; "Zurück" goes the
// same way back. Per step it says what comes into force (tool, zero point, tolerance),
// the note and the targets the hole guide leads through.

#include "core/HoleRecord.h"
#include "plans/PlanTargets.h"

#include <QString>

#include <optional>

namespace sorvana {

// Where a move of the run went.
enum class RunMove {
    None,  // nowhere: no run, or "Zurück" at the first hole of part 1
    Hole,  // another hole of the same step
    Step,  // another step of the same part (its tool and zero point may come into force)
    Part,  // another part
    Done   // past the last hole of the last step of the last part
};

// What a hole-log line carries of the plan: its name, the part and the step.
using PlanLogContext = HolePlanContext;

// Where a run stands: part, step and hole, each counted from 1.
struct RunPlace {
    int part = 1;
    int step = 1;
    int hole = 1;
    bool operator==(const RunPlace&) const = default;
};

inline constexpr int kMostParts = 9999;
inline const QString kPartCountMessage = QStringLiteral("Bitte die Anzahl der Teile von 1 bis 9999 eingeben !");

// The number of parts the operator typed (arithmetic allowed): 1..kMostParts, else none.
std::optional<int> partCountFromText(const QString& text);

class PlanRun {
public:
    PlanRun(Plan plan, const TargetDisplay& display);

    // "Abarbeiten": step 1 of part 1 of `parts`. A message when the number of parts is out
    // of range or the plan has no step or a wrong one; the run then does not start.
    std::optional<QString> start(int parts);
    // A started run goes to `place` of the same batch (a run cut off goes on where it
    // stood). False, and the run where it was, when the plan has no such part, step or hole.
    bool goTo(const RunPlace& place);
    // "Weiter" and "Zurück".
    RunMove next();
    RunMove back();

    bool started() const { return started_; }
    bool running() const { return started_ && !done_; }
    // Past the last part; "Zurück" goes back to its last hole.
    bool done() const { return done_; }

    // Counters from 1.
    int part() const { return part_; }
    int partCount() const { return parts_; }
    int stepNumber() const { return step_ + 1; }
    int stepCount() const { return static_cast<int>(plan_.steps.size()); }
    int hole() const { return hole_ + 1; }
    int holeCount() const { return static_cast<int>(targets_.run.targets.size()); }
    // "Teil 3 von 20", "Schritt 2 von 5", "Loch 1 von 3".
    QString partText() const;
    QString stepText() const;
    QString holeText() const;
    RunPlace place() const { return {part_, stepNumber(), hole()}; }

    // The current step, its note and targets, the current target (empty ones before the
    // start).
    const PlanStep& step() const;
    QString note() const { return step().note; }
    const StepTargets& targets() const { return targets_; }
    const GuideTarget& target() const;

    // What is in force at the current step: the tool and zero point the step names, else
    // those of the steps before it (from the second part on, also those of the last part's
    // later steps); none while no step has named one. The application compares them with
    // the ones in force and asks before it changes them.
    std::optional<int> toolInForce() const { return inForce(StepField::Tool); }
    std::optional<int> zeroPointInForce() const { return inForce(StepField::ZeroPoint); }
    // The step's tolerance as the guide takes it: in the unit of the digits (to one decimal
    // more than X shows), or degrees; none when the step gives none.
    std::optional<QString> toleranceText() const;

    PlanLogContext logContext() const;

    // How the digits show the targets; a new one (the unit or decimals of the digits
    // changed) recomputes the current step's targets and keeps the hole.
    const TargetDisplay& display() const { return display_; }
    void setDisplay(const TargetDisplay& display);

private:
    std::optional<int> inForce(StepField field) const;
    void enterStep(int index, bool atLastHole);

    Plan plan_;
    TargetDisplay display_;
    bool started_ = false;
    bool done_ = false;
    int parts_ = 0;
    int part_ = 0;
    int step_ = 0;
    int hole_ = 0;
    StepTargets targets_;
};

// What "Vorgaben" shows of a run: the tool and the zero point in force in the main window,
// which the digits are judged with ("Werkzeug 4", "?" while its entry holds no number),
// each followed by the plan's own where that differs ("Werkzeug 4 (Plan: 3)"), then
// `tolerance` ("Toleranz 0,05 mm"; left out when empty).
struct RunSettings {
    QString text;
    bool differsFromPlan = false;  // the window marks the text
};
RunSettings runSettings(const PlanRun& run, std::optional<int> toolInForce, std::optional<int> zeroPointInForce,
                        const QString& tolerance);

}  // namespace sorvana
