/*
 * Walks through a plan part by part, step by step and hole by hole, and tells what applies at the
 * current place. start checks the plan and sets the first place; next, back and goTo move it, and
 * the targets are worked out anew for each step entered. Part numbers count from 1, while step_
 * and hole_ are indexes from 0. Before start the queries give empty values and no move is
 * possible.
 */
#include "plans/PlanRun.h"

#include "plans/PlanDocument.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace sorvana {

// Whole numbers from 1 to kMostParts only: "2,5" and "0" give none. The range is checked before
// the cast, so the value fits an int.
std::optional<int> partCountFromText(const QString& text)
{
    const std::optional<double> value = shownNumber(text);
    if (!value || std::trunc(*value) != *value || *value < 1 || *value > kMostParts)
        return std::nullopt;
    return static_cast<int>(*value);
}

PlanRun::PlanRun(Plan plan, const TargetDisplay& display) : plan_(std::move(plan)), display_(display) {}

std::optional<QString> PlanRun::start(int parts)
{
    if (parts < 1 || parts > kMostParts)
        return kPartCountMessage;
    if (plan_.steps.empty())
        return kPlanNoStepsMessage;
    // Every step is checked before any member changes, so a refused start leaves the run as it
    // was.
    for (size_t i = 0; i < plan_.steps.size(); ++i)
        if (const auto problem = stepProblem(plan_.steps[i]))
            return QStringLiteral("Schritt %1: %2").arg(i + 1).arg(*problem);
    started_ = true;
    done_ = false;
    parts_ = parts;
    part_ = 1;
    enterStep(0, false);
    return std::nullopt;
}

// step_ comes first because step() reads it, and the last hole can be counted only once the new
// step's targets are in place.
void PlanRun::enterStep(int index, bool atLastHole)
{
    step_ = index;
    targets_ = stepTargets(step(), plan_.unit, display_);
    hole_ = atLastHole ? holeCount() - 1 : 0;
}

bool PlanRun::goTo(const RunPlace& place)
{
    if (!started_ || place.part < 1 || place.part > parts_ || place.step < 1 || place.step > stepCount())
        return false;
    // Worked out into a local first, so a hole the step does not have is refused without moving
    // the run.
    const StepTargets targets = stepTargets(plan_.steps[static_cast<size_t>(place.step - 1)], plan_.unit, display_);
    if (place.hole < 1 || place.hole > static_cast<int>(targets.run.targets.size()))
        return false;
    done_ = false;
    part_ = place.part;
    step_ = place.step - 1;
    targets_ = targets;
    hole_ = place.hole - 1;
    return true;
}

// Hole, then step, then part. With 2 parts and steps of 1 and 3 holes there are 8 targets: seven
// calls move on and the eighth gives Done, with the place left on the last hole.
RunMove PlanRun::next()
{
    if (!running())
        return RunMove::None;
    if (hole_ + 1 < holeCount()) {
        ++hole_;
        return RunMove::Hole;
    }
    if (step_ + 1 < stepCount()) {
        enterStep(step_ + 1, false);
        return RunMove::Step;
    }
    if (part_ < parts_) {
        ++part_;
        enterStep(0, false);
        return RunMove::Part;
    }
    done_ = true;
    return RunMove::Done;
}

RunMove PlanRun::back()
{
    if (!started_)
        return RunMove::None;
    // The place never left the last hole, so only the mark is taken back.
    if (done_) {
        done_ = false;
        return RunMove::Hole;
    }
    if (hole_ > 0) {
        --hole_;
        return RunMove::Hole;
    }
    if (step_ > 0) {
        enterStep(step_ - 1, true);
        return RunMove::Step;
    }
    if (part_ > 1) {
        --part_;
        enterStep(stepCount() - 1, true);
        return RunMove::Part;
    }
    return RunMove::None;
}

const PlanStep& PlanRun::step() const
{
    static const PlanStep none;
    return started_ ? plan_.steps[static_cast<size_t>(step_)] : none;
}

// The reference leads into targets_ and holds only until they are replaced by a move to another
// step or by setDisplay.
const GuideTarget& PlanRun::target() const
{
    static const GuideTarget none;
    return started_ ? targets_.run.targets[static_cast<size_t>(hole_)] : none;
}

QString PlanRun::partText() const { return QStringLiteral("Teil %1 von %2").arg(part_).arg(parts_); }
QString PlanRun::stepText() const { return QStringLiteral("Schritt %1 von %2").arg(stepNumber()).arg(stepCount()); }
QString PlanRun::holeText() const { return QStringLiteral("Loch %1 von %2").arg(hole()).arg(holeCount()); }

// Looks back from the current step for the last one that sets the field. From the second part on
// the search wraps into the end of the part before: with 4 steps at index 1 it visits 1, 0, 3, 2.
// In the first part it stops at index 0, as nothing was set earlier.
std::optional<int> PlanRun::inForce(StepField field) const
{
    if (!started_)
        return std::nullopt;
    const int last = stepCount() - 1;
    const int lowest = part_ > 1 ? step_ - last : 0;  // from the second part on, once round
    for (int i = step_; i >= lowest; --i) {
        const PlanStep& s = plan_.steps[static_cast<size_t>((i + stepCount()) % stepCount())];
        if (const auto value = fieldValue(s, field))
            return static_cast<int>(*value);
    }
    return std::nullopt;
}

std::optional<QString> PlanRun::toleranceText() const
{
    if (!started_)
        return std::nullopt;
    const PlanStep s = stepInUnit(step(), plan_.unit, display_.unit);
    if (!s.tolerance)
        return std::nullopt;
    // One decimal finer than the digits show, so that a tolerance in the other unit stays
    // readable: 0,05 mm are 0,00197 in.
    const int decimals = (toleranceInDegrees(s) ? display_.bDecimals : display_.xDecimals) + 1;
    // Rounded by way of text and back; both calls need the same locale, or the text would not be
    // read as it was written.
    const QLocale c = QLocale::c();
    return formatGeneral(parseNumber(formatFixed(*s.tolerance, decimals, c), c).value_or(*s.tolerance));
}

// The place stays; only the targets are worked out for the new display. This relies on stepTargets
// giving a step the same number of targets for every display.
void PlanRun::setDisplay(const TargetDisplay& display)
{
    display_ = display;
    if (!started_)
        return;
    const int hole = hole_;
    targets_ = stepTargets(step(), plan_.unit, display_);
    hole_ = hole;
}

PlanLogContext PlanRun::logContext() const
{
    return {plan_.name, part_, parts_, stepNumber(), stepCount()};
}

// Tool 5 in force with 7 planned gives "Werkzeug 5 (Plan: 7)" and sets differsFromPlan; none in
// force with 7 planned gives "Werkzeug ? (Plan: 7)". Without a planned value nothing differs, and
// without either the entry is left out.
RunSettings runSettings(const PlanRun& run, std::optional<int> toolInForce, std::optional<int> zeroPointInForce,
                        const QString& tolerance)
{
    RunSettings out;
    QStringList parts;
    auto add = [&](const QString& name, std::optional<int> inForce, std::optional<int> planned) {
        if (!inForce && !planned)
            return;
        QString part = name + QLatin1Char(' ') + (inForce ? QString::number(*inForce) : QStringLiteral("?"));
        if (planned && planned != inForce) {
            part += QStringLiteral(" (Plan: %1)").arg(*planned);
            out.differsFromPlan = true;
        }
        parts << part;
    };
    add(QStringLiteral("Werkzeug"), toolInForce, run.toolInForce());
    add(QStringLiteral("Nullpunkt"), zeroPointInForce, run.zeroPointInForce());
    if (!tolerance.isEmpty())
        parts << tolerance;
    out.text = parts.join(QStringLiteral("   "));
    return out;
}

}  // namespace sorvana
