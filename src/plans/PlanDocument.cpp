/*
 * Keeps a working plan beside a copy of what its file holds, and lets the operator's entries reach
 * it only after they pass their checks. An entry or a new step is built apart from the plan and
 * assigned once no message came back, so a refused one changes nothing. Opening and saving both
 * end in takeFile, which renews the saved copy, the path and the source together; the unsaved
 * state, the fingerprint and the byte-preserving save depend on these three agreeing.
 */
#include "plans/PlanDocument.h"

#include "plans/PlanKeys.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace sorvana {

namespace {

std::optional<double> taught(std::optional<double> value, int decimals)
{
    if (!value)
        return std::nullopt;
    const QLocale c = QLocale::c();
    return parseNumber(formatFixed(*value, decimals, c), c);
}

// The values that may be missing: an entry cleared takes them away.
bool mayBeMissing(StepKind kind, StepField field)
{
    // These three may be cleared whatever the kind, so they are answered before the kind's own
    // fields are looked up. For the rest, a field the kind does not have counts as one that cannot
    // be cleared.
    if (field == StepField::Tool || field == StepField::ZeroPoint || field == StepField::Tolerance)
        return true;
    const FieldSpec* spec = findField(kind, field);
    return spec != nullptr && !spec->required;
}

// What a number that does not fit says to the operator.
QString rejected(StepField field, const QString& problem)
{
    // Tool and zero point have one message each, so an entry that is no number and one out of
    // range read the same.
    if (field == StepField::Tool)
        return kPlanToolMessage;
    if (field == StepField::ZeroPoint)
        return kPlanZeroPointMessage;
    return problem;
}

// The limit is measured on the one-line form, which is what the setters store, and a text of
// exactly kMostNameCharacters still passes.
std::optional<QString> lineTooLong(const QString& text)
{
    if (oneLine(text).size() > kMostNameCharacters)
        return QStringLiteral("Höchstens %1 Zeichen !").arg(kMostNameCharacters);
    return std::nullopt;
}

}  // namespace

std::vector<AxisId> taughtAxes(const TaughtPosition& position)
{
    std::vector<AxisId> axes;
    const std::pair<AxisId, bool> given[] = {{AxisId::X, position.x.has_value()},
                                             {AxisId::Y, position.y.has_value()},
                                             {AxisId::Z, position.z.has_value()},
                                             {AxisId::B, position.b.has_value()}};
    for (const auto& [axis, has] : given)
        if (has)
            axes.push_back(axis);
    return axes;
}

PlanDocument::PlanDocument(LengthUnit unit)
{
    plan_.unit = unit;
    // Both copies carry the unit, so a new plan in inches does not count as changed.
    saved_ = plan_;
}

PlanOpen PlanDocument::open(const QString& path)
{
    const PlanParse parse = readPlanFile(path);
    if (!parse.plan)
        return {std::nullopt, parse.message};
    PlanDocument document;
    document.plan_ = *parse.plan;
    // takeFile copies plan_ into saved_, so the plan has to be in place before this call.
    document.takeFile(path, parse);
    return {std::move(document), QString()};
}

// Declares the present plan_ to be what the file at `path` holds. The parse gives only the source;
// when it has no plan the earlier source is dropped, after which fingerprint() is empty and the
// next save is laid out like a new file.
void PlanDocument::takeFile(const QString& path, const PlanParse& parse)
{
    path_ = path;
    saved_ = plan_;
    source_.reset();
    if (parse.plan)
        source_ = parse.source;
}

QByteArray PlanDocument::fingerprint() const
{
    // The source bytes stand for the plan only while it is unchanged; after an edit their hash
    // would name contents the plan no longer has.
    if (path_.isEmpty() || !source_ || changed())
        return {};
    return QCryptographicHash::hash(source_->bytes, QCryptographicHash::Sha256).toHex();
}

std::optional<QString> PlanDocument::save()
{
    if (path_.isEmpty())
        return QStringLiteral("Der Arbeitsplan hat noch keinen Dateinamen.");
    return saveAs(path_);
}

std::optional<QString> PlanDocument::saveAs(const QString& path)
{
    // The file references are adjusted in a copy, so a failed write leaves the plan, its path and
    // its unsaved state as they were.
    Plan plan = plan_;
    // Only the folder counts: another file name in the same folder keeps relative references
    // valid. A plan without a file counts as moved.
    const bool moved = path_.isEmpty() || QFileInfo(path_).absolutePath() != QFileInfo(path).absolutePath();
    for (QString* file : {&plan.toolFile, &plan.zeroPointFile}) {
        // A reference is relative to the folder of the old file, so it is resolved from there
        // before it is expressed from the new one.
        const QString absolute = resolvePlanPath(path_.isEmpty() ? path : path_, *file);
        if (!file->isEmpty() && (moved || QFileInfo(*file).isAbsolute()))
            *file = relativePlanPath(path, absolute);
    }
    const QByteArray bytes = planFileBytes(plan, source_ ? &*source_ : nullptr);
    if (auto failure = writePlanFile(path, bytes))
        return failure;
    // The adjusted references enter the plan only once the file is written. takeFile then copies
    // them into saved_, and the bytes just written become the source for the next save.
    plan_ = plan;
    takeFile(path, parsePlan(bytes));
    return std::nullopt;
}

std::optional<QString> PlanDocument::setName(const QString& text)
{
    if (auto problem = lineTooLong(text))
        return problem;
    plan_.name = oneLine(text);
    return std::nullopt;
}

std::optional<QString> PlanDocument::setToolFile(const QString& relativePath)
{
    if (auto problem = lineTooLong(relativePath))
        return problem;
    plan_.toolFile = oneLine(relativePath);
    return std::nullopt;
}

std::optional<QString> PlanDocument::setZeroPointFile(const QString& relativePath)
{
    if (auto problem = lineTooLong(relativePath))
        return problem;
    plan_.zeroPointFile = oneLine(relativePath);
    return std::nullopt;
}

std::optional<QString> PlanDocument::convertUnit(LengthUnit unit)
{
    Plan converted = plan_;
    converted.unit = unit;
    for (size_t i = 0; i < converted.steps.size(); ++i) {
        // Each step is converted from the untouched plan_ into the copy, so a failure at a late
        // step cannot leave a plan with mixed units.
        converted.steps[i] = stepInUnit(plan_.steps[i], plan_.unit, unit);
        if (auto problem = stepProblem(converted.steps[i]))
            return QStringLiteral("Der Arbeitsplan lässt sich nicht umrechnen: Schritt %1: %2").arg(i + 1).arg(*problem);
    }
    plan_ = std::move(converted);
    return std::nullopt;
}

std::optional<QString> PlanDocument::appendTaughtPosition(const TaughtPosition& position)
{
    if (!position.x && !position.y && !position.z && !position.b)
        return kPlanNoAxisMessage;
    const bool inches = plan_.unit == LengthUnit::Inch;
    const int decimals = inches ? kTaughtInchDecimals : kTaughtMillimetreDecimals;
    // Converts first and rounds afterwards, so the decimals count in the plan's unit: 10 mm taught
    // into an inch plan is kept as 0.39370.
    auto length = [&](std::optional<double> mm) {
        return taught(mm ? std::optional<double>(toShownUnit(*mm, plan_.unit)) : std::nullopt, decimals);
    };
    PlanStep step;
    step.x = length(position.x);
    step.y = length(position.y);
    step.z = length(position.z);
    step.b = taught(position.b, kTaughtDegreeDecimals);
    // Z read with this tool's length: with another one in force the same place reads
    // otherwise, so the step brings this one back.
    if (step.z)
        step.tool = position.tool;
    return insertStep(stepCount(), step);
}

std::optional<QString> PlanDocument::insertStep(int index, const PlanStep& step)
{
    // An index outside the plan goes to the nearest end instead of being refused: -3 inserts at
    // the front.
    index = std::clamp(index, 0, stepCount());
    if (stepCount() >= kMostPlanSteps)
        return kPlanTooManyStepsMessage;
    // Cleaning comes before the check, so the step is judged in the form it will be stored in.
    PlanStep cleaned = cleanedStep(step);
    cleaned.note = oneLine(cleaned.note);
    if (auto problem = stepProblem(cleaned))
        return problem;
    plan_.steps.insert(plan_.steps.begin() + index, std::move(cleaned));
    return std::nullopt;
}

void PlanDocument::removeStep(int index)
{
    if (has(index))
        plan_.steps.erase(plan_.steps.begin() + index);
}

bool PlanDocument::moveStepUp(int index)
{
    if (index <= 0 || !has(index))
        return false;
    std::swap(plan_.steps[static_cast<size_t>(index)], plan_.steps[static_cast<size_t>(index - 1)]);
    return true;
}

// Moving a step down is the same swap as moving its successor up. For the last step, index + 1
// lies past the end and moveStepUp refuses it.
bool PlanDocument::moveStepDown(int index) { return moveStepUp(index + 1); }

void PlanDocument::setStepKind(int index, StepKind kind)
{
    if (!has(index))
        return;
    PlanStep& old = plan_.steps[static_cast<size_t>(index)];
    // Without this return, choosing the kind a step already has would reset its values to the
    // defaults.
    if (old.kind == kind)
        return;
    PlanStep step = defaultStep(kind);
    step.note = old.note;
    step.tool = old.tool;
    step.zeroPoint = old.zeroPoint;
    step.tolerance = old.tolerance;
    // X and Y are carried over only as a pair. A position that holds X alone takes both from the
    // defaults, when the new kind has them.
    if (old.x && old.y && step.x && step.y) {
        step.x = old.x;
        step.y = old.y;
    }
    old = step;
}

std::optional<QString> PlanDocument::setField(int index, StepField field, const QString& text)
{
    if (!has(index))
        return QStringLiteral("Kein Schritt gewählt !");
    // Works on a copy: the field is checked by itself first, then the whole step with its new
    // value, and only then is the stored one replaced.
    PlanStep step = plan_.steps[static_cast<size_t>(index)];
    if (field == StepField::Note) {
        step.note = oneLine(text);
    } else if (field == StepField::FrameOnly) {
        const auto flag = flagFromText(text.trimmed());
        if (!flag)
            return QStringLiteral("Bitte ja oder nein eingeben !");
        step.frameOnly = *flag != 0;
    } else if (text.trimmed().isEmpty()) {
        if (!mayBeMissing(step.kind, field))
            return kPlanNoNumberMessage;
        setFieldValue(step, field, std::nullopt);
    } else {
        const std::optional<double> value = shownNumber(text);
        if (!value)
            return rejected(field, kPlanNoNumberMessage);
        if (auto problem = fieldProblem(step.kind, field, *value))
            return rejected(field, *problem);
        setFieldValue(step, field, *value);
    }
    if (auto problem = stepProblem(step))
        return problem;
    plan_.steps[static_cast<size_t>(index)] = std::move(step);
    return std::nullopt;
}

QString PlanDocument::fieldText(int index, StepField field) const
{
    if (!has(index))
        return {};
    const PlanStep& s = step(index);
    if (field == StepField::Note)
        return s.note;
    const std::optional<double> value = fieldValue(s, field);
    // A value held in a field that the step's kind does not list shows as empty.
    if (!value || !(mayBeMissing(s.kind, field) || findField(s.kind, field)))
        return {};
    return field == StepField::FrameOnly ? flagText(*value != 0) : formatGeneral(*value);
}

}  // namespace sorvana
