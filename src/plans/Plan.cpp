/*
 * Describes which values each kind of plan step has, and reads, sets, checks, cleans, lists and
 * converts steps. The field tables give order, key, type and whether a value is required;
 * stepProblem, cleanedStep and stepValuesText walk them through stepFields. fieldValue and
 * setFieldValue carry every numeric or flag value as a double and find its member through small
 * helper templates. A new field therefore needs a table entry as well as a place in those helpers.
 * The last functions work on texts and paths: they make notes one line and translate file names
 * between relative and absolute.
 */
#include "plans/Plan.h"

#include "boltcircle/HolePatterns.h"
#include "core/NumberText.h"
#include "plans/PlanKeys.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cmath>

namespace sorvana {

namespace {

using F = StepField;
using T = ValueType;

// No axis is marked as required, since any one of them is enough; stepProblem tests that
// separately.
constexpr std::array kPositionFields{FieldSpec{F::X, u"X", T::Length, false}, FieldSpec{F::Y, u"Y", T::Length, false},
                                     FieldSpec{F::Z, u"Z", T::Length, false}, FieldSpec{F::B, u"B", T::Angle, false}};
constexpr std::array kCircleFields{FieldSpec{F::X, u"X", T::Length, true}, FieldSpec{F::Y, u"Y", T::Length, true},
                                   FieldSpec{F::Diameter, u"Durchmesser", T::Length, true},
                                   FieldSpec{F::Count, u"Anzahl", T::Count, true},
                                   FieldSpec{F::Angle, u"Winkel", T::Angle, false}};
constexpr std::array kRowFields{FieldSpec{F::X, u"X", T::Length, true}, FieldSpec{F::Y, u"Y", T::Length, true},
                                FieldSpec{F::Angle, u"Winkel", T::Angle, false},
                                FieldSpec{F::Spacing, u"Abstand", T::Length, true},
                                FieldSpec{F::Count, u"Anzahl", T::Count, true}};
constexpr std::array kGridFields{FieldSpec{F::X, u"X", T::Length, true},
                                 FieldSpec{F::Y, u"Y", T::Length, true},
                                 FieldSpec{F::Angle, u"Winkel", T::Angle, false},
                                 FieldSpec{F::Spacing, u"Abstand", T::Length, true},
                                 FieldSpec{F::Count, u"Anzahl", T::Count, true},
                                 FieldSpec{F::RowSpacing, u"Reihenabstand", T::Length, true},
                                 FieldSpec{F::RowCount, u"Reihen", T::Count, true},
                                 FieldSpec{F::FrameOnly, u"Rahmen", T::Flag, false}};
constexpr std::array kDivisionFields{FieldSpec{F::Count, u"Anzahl", T::Count, true},
                                     FieldSpec{F::Angle, u"Startwinkel", T::Angle, false}};

// The member that keeps a field, for a const and a changeable step alike.
template <class Step>
auto optionalMember(Step& s, StepField f) -> decltype(&s.x)
{
    // This and the next three helpers return nullptr for a field they do not keep, so callers can
    // try them in turn. The decltype makes the pointer const when the step is const.
    switch (f) {
    case F::X: return &s.x;
    case F::Y: return &s.y;
    case F::Z: return &s.z;
    case F::B: return &s.b;
    case F::Tolerance: return &s.tolerance;
    default: return nullptr;
    }
}

template <class Step>
auto plainMember(Step& s, StepField f) -> decltype(&s.diameter)
{
    switch (f) {
    case F::Diameter: return &s.diameter;
    case F::Angle: return &s.angle;
    case F::Spacing: return &s.spacing;
    case F::RowSpacing: return &s.rowSpacing;
    default: return nullptr;
    }
}

template <class Step>
auto wholeMember(Step& s, StepField f) -> decltype(&s.count)
{
    return f == F::Count ? &s.count : f == F::RowCount ? &s.rowCount : nullptr;
}

template <class Step>
auto tableRowMember(Step& s, StepField f) -> decltype(&s.tool)
{
    return f == F::Tool ? &s.tool : f == F::ZeroPoint ? &s.zeroPoint : nullptr;
}

// The finite test is needed because trunc leaves infinity unchanged, which would otherwise count
// as whole.
bool isWhole(double v) { return std::isfinite(v) && std::trunc(v) == v; }

QString wholeRange(int lowest, int highest)
{
    return QStringLiteral("Erwartet wird eine ganze Zahl von %1 bis %2.").arg(lowest).arg(highest);
}

bool isControl(QChar c)
{
    // Covers the control characters below the blank (tab and line breaks among them), 0x7F to
    // 0x9F, and the two Unicode separators that also break a line.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c == QChar::LineSeparator
           || c == QChar::ParagraphSeparator;
}

// A length from one unit into another.
struct Converter {
    LengthUnit from;
    LengthUnit to;
    // Equal units return the value untouched, so no rounding creeps in; otherwise the way leads
    // over millimetres, for example 2 inches to 50.8.
    double operator()(double v) const { return from == to ? v : toShownUnit(toMillimetres(v, from), to); }
    void operator()(std::optional<double>& v) const
    {
        if (v)
            v = (*this)(*v);
    }
};

}  // namespace

QString kindKeyword(StepKind kind)
{
    switch (kind) {
    case StepKind::Position: return QStringLiteral("Position");
    case StepKind::Circle: return QStringLiteral("Lochkreis");
    case StepKind::Row: return kRowPattern;
    case StepKind::Grid: return kGridPattern;
    case StepKind::Division: return kDivisionPattern;
    }
    return {};
}

std::span<const FieldSpec> stepFields(StepKind kind)
{
    // The spans point into constants that live as long as the program, so callers may keep them
    // and the pointers findField returns.
    switch (kind) {
    case StepKind::Position: return kPositionFields;
    case StepKind::Circle: return kCircleFields;
    case StepKind::Row: return kRowFields;
    case StepKind::Grid: return kGridFields;
    case StepKind::Division: return kDivisionFields;
    }
    return {};
}

const FieldSpec* findField(StepKind kind, StepField field)
{
    // Note, Tool, ZeroPoint and Tolerance stand in no table, so they give nullptr for every kind.
    for (const FieldSpec& spec : stepFields(kind))
        if (spec.field == field)
            return &spec;
    return nullptr;
}

PlanStep defaultStep(StepKind kind)
{
    PlanStep s;
    s.kind = kind;
    // A division has no X or Y; setting them would make stepProblem refuse the new step for values
    // foreign to its kind.
    if (kind != StepKind::Division) {
        s.x = 0;
        s.y = 0;
    }
    switch (kind) {
    case StepKind::Position: break;
    case StepKind::Circle:
        s.diameter = 100;
        s.count = 6;
        break;
    // A grid sets its rows and then falls through to take the spacing and count of a row: 2 rows
    // of 3 holes.
    case StepKind::Grid:
        s.rowSpacing = 10;
        s.rowCount = 2;
        [[fallthrough]];
    case StepKind::Row:
        s.spacing = 10;
        s.count = 3;
        break;
    case StepKind::Division: s.count = 4; break;
    }
    return s;
}

QString stepValuesText(const PlanStep& step, const std::array<QString, 3>& axisNames, const QLocale& locale)
{
    QStringList values;
    for (const FieldSpec& spec : stepFields(step.kind)) {
        const std::optional<double> value = fieldValue(step, spec.field);
        if (!value)
            continue;
        // Only X, Y and Z have an index into axisNames; B and all other fields get -1 and are
        // listed under their file key.
        const int axis = spec.field == F::X ? 0 : spec.field == F::Y ? 1 : spec.field == F::Z ? 2 : -1;
        const QString name = axis >= 0 ? axisNames[static_cast<size_t>(axis)] : QString::fromUtf16(spec.key);
        const QString text = spec.type == T::Flag ? flagText(*value != 0) : formatGeneral(*value, locale);
        values << name + QLatin1Char('=') + text;
    }
    return values.join(QLatin1Char(' '));
}

std::optional<double> fieldValue(const PlanStep& step, StepField field)
{
    // The pointer says whether the field is kept here, not whether it is set, so an unset axis
    // ends the search here with an empty result.
    if (const auto* v = optionalMember(step, field))
        return *v;
    if (const double* v = plainMember(step, field))
        return *v;
    if (const int* v = wholeMember(step, field))
        return *v;
    if (const auto* v = tableRowMember(step, field))
        return *v ? std::optional<double>(**v) : std::nullopt;
    if (field == F::FrameOnly)
        return step.frameOnly ? 1.0 : 0.0;
    return std::nullopt;
}

void setFieldValue(PlanStep& step, StepField field, std::optional<double> value)
{
    // Without a value an optional member is cleared, while a plain one becomes 0 and the flag
    // false. The casts to int drop a fraction and are defined only for numbers that fit, so values
    // should pass fieldProblem first.
    if (auto* v = optionalMember(step, field))
        *v = value;
    else if (double* d = plainMember(step, field))
        *d = value.value_or(0);
    else if (int* i = wholeMember(step, field))
        *i = static_cast<int>(value.value_or(0));
    else if (auto* r = tableRowMember(step, field))
        *r = value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    else if (field == F::FrameOnly)
        step.frameOnly = value.value_or(0) != 0;
}

std::optional<QString> fieldProblem(StepKind kind, StepField field, double value)
{
    // Tool, zero point and tolerance must be handled before findField, which knows none of them
    // and would have them refused as foreign to the kind.
    if (field == F::Tool || field == F::ZeroPoint) {
        if (!isWhole(value) || value < 0 || value > kHighestTableRow)
            return wholeRange(0, kHighestTableRow);
        return std::nullopt;
    }
    if (field == F::Tolerance) {
        if (!std::isfinite(value) || value < 0 || value > kLargestTolerance)
            return QStringLiteral("Die Toleranz muss zwischen 0 und %1 liegen.").arg(kLargestTolerance);
        return std::nullopt;
    }
    const FieldSpec* spec = findField(kind, field);
    if (spec == nullptr)
        return QStringLiteral("Diesen Wert hat ein Schritt der Art %1 nicht.").arg(kindKeyword(kind));
    switch (spec->type) {
    case T::Count:
        if (!isWhole(value) || value < 1 || value > kMostPatternHoles)
            return wholeRange(1, kMostPatternHoles);
        return std::nullopt;
    case T::Flag:
        if (value != 0 && value != 1)
            return QStringLiteral("Erwartet wird ja oder nein.");
        return std::nullopt;
    case T::Length:
    case T::Angle:
        // A NaN is not greater than the limit, so only the finite test catches it.
        if (!std::isfinite(value) || std::fabs(value) > kLargestPlanValue)
            return QStringLiteral("Der Betrag darf höchstens %1 sein.").arg(kLargestPlanValue, 0, 'f', 0);
        if (field == F::Diameter && value <= 0)
            return QStringLiteral("Der Durchmesser muss größer als 0 sein.");
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> stepProblem(const PlanStep& step)
{
    // The order matters: single values are checked before the whole step, so holeCount at the end
    // multiplies only counts already within range. The first problem found is the one reported.
    if (step.note.size() > kMostNoteCharacters)
        return QStringLiteral("Der Hinweis ist länger als %1 Zeichen.").arg(kMostNoteCharacters);
    // oneLine also trims, so a note with a blank at either end is refused too.
    if (oneLine(step.note) != step.note)
        return QStringLiteral("Der Hinweis muss eine Zeile ohne Steuerzeichen sein.");
    for (StepField f : {F::Tool, F::ZeroPoint, F::Tolerance})
        if (const auto v = fieldValue(step, f))
            if (auto problem = fieldProblem(step.kind, f, *v))
                return problem;
    bool anyAxis = false;
    for (const FieldSpec& spec : stepFields(step.kind)) {
        const auto v = fieldValue(step, spec.field);
        // Only optional members can be absent, so this reports a missing X or Y of a pattern. A
        // count or diameter never set reads as 0 and is refused by its range instead.
        if (!v) {
            if (spec.required)
                return QStringLiteral("%1= fehlt.").arg(QString::fromUtf16(spec.key));
            continue;
        }
        anyAxis = true;
        if (auto problem = fieldProblem(step.kind, spec.field, *v))
            return QStringLiteral("%1=: %2").arg(QString::fromUtf16(spec.key), *problem);
    }
    // Cleaning resets whatever the kind does not use, so any difference reveals a foreign value: a
    // position with a diameter of 80 comes back with 0.
    if (cleanedStep(step) != step)
        return QStringLiteral("Der Schritt hat Werte, die ein Schritt der Art %1 nicht hat.").arg(kindKeyword(step.kind));
    if (step.kind == StepKind::Position && !anyAxis)
        return QStringLiteral("Eine Position braucht mindestens eine der Achsen X, Y, Z und B.");
    // Only a grid can get this far with too many holes, since the count of any other pattern was
    // already limited on its own.
    if (holeCount(step) > kMostPatternHoles)
        return QStringLiteral("Das Lochfeld hat mehr als %1 Löcher.").arg(kMostPatternHoles);
    return std::nullopt;
}

PlanStep cleanedStep(const PlanStep& step)
{
    // Begins with a default step, so a value not copied here or through the table falls back to
    // its default.
    PlanStep s;
    s.kind = step.kind;
    s.note = step.note;
    s.tool = step.tool;
    s.zeroPoint = step.zeroPoint;
    s.tolerance = step.tolerance;
    for (const FieldSpec& spec : stepFields(step.kind))
        setFieldValue(s, spec.field, fieldValue(step, spec.field));
    return s;
}

bool toleranceInDegrees(const PlanStep& step)
{
    // B alone is an angle, so its tolerance is one too; with X=10 B=90 the tolerance is a length.
    return step.kind == StepKind::Division || (step.kind == StepKind::Position && step.b && !step.x && !step.y && !step.z);
}

int holeCount(const PlanStep& step)
{
    if (step.kind == StepKind::Position)
        return 1;
    if (step.kind != StepKind::Grid)
        return step.count;
    // The product is formed in 64 bits because two int factors could overflow an int.
    const long long columns = step.count;
    const long long rows = step.rowCount;
    long long holes = columns * rows;
    // A 5 by 4 frame has 2*5 + 2*(4-2) = 14 of 20 holes. With two or fewer rows or columns every
    // hole lies on the edge and the formula would count wrongly: 1 column of 5 rows would give 8.
    if (step.frameOnly && columns > 2 && rows > 2)
        holes = 2 * columns + 2 * (rows - 2);
    // Capping at one above the limit fits an int and still lets callers see that the limit is
    // exceeded.
    return holes > kMostPatternHoles ? kMostPatternHoles + 1 : static_cast<int>(holes);
}

long long planHoleCount(std::span<const PlanStep> steps)
{
    long long holes = 0;
    for (const PlanStep& step : steps)
        holes += holeCount(step);
    return holes;
}

QString tooManyPlanHolesMessage()
{
    return QStringLiteral("Der Arbeitsplan hat mehr als %1 Löcher.").arg(kMostPlanHoles);
}

PlanStep stepInMillimetres(const PlanStep& step, LengthUnit planUnit)
{
    return stepInUnit(step, planUnit, LengthUnit::Millimetre);
}

PlanStep stepInUnit(const PlanStep& step, LengthUnit from, LengthUnit to)
{
    const Converter convert{from, to};
    // The copy carries over angles, counts, texts and table rows, which do not depend on the unit.
    PlanStep s = step;
    convert(s.x);
    convert(s.y);
    convert(s.z);
    // Which axes are set decides this, not their values, so it does not matter that X, Y and Z are
    // already converted.
    if (!toleranceInDegrees(s))
        convert(s.tolerance);
    // For a plain double the converter returns the result instead of changing its argument, so it
    // has to be assigned.
    s.diameter = convert(s.diameter);
    s.spacing = convert(s.spacing);
    s.rowSpacing = convert(s.rowSpacing);
    return s;
}

QString oneLine(const QString& text)
{
    QString line = text;
    // Each control character becomes one blank, so a carriage return and line feed inside the text
    // leave two; only the ends are trimmed.
    for (QChar& c : line)
        if (isControl(c))
            c = QLatin1Char(' ');
    return line.trimmed();
}

QString resolvePlanPath(const QString& planPath, const QString& relative)
{
    return resolveInFolder(QFileInfo(planPath).absolutePath(), relative);
}

QString resolveInFolder(const QString& folder, const QString& relative)
{
    // Without this an empty name would resolve to the folder itself and look like a chosen file.
    if (relative.isEmpty())
        return {};
    QString path = relative;
    // Separators are replaced first, so that the absolute test and cleanPath see them:
    // "..\tools\a.tol" from /plans gives /tools/a.tol.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

QString relativePlanPath(const QString& planPath, const QString& absolute)
{
    if (absolute.isEmpty())
        return {};
    // The result may climb out of the folder, as in "../tools/a.tol". On Windows a file on another
    // drive has no relative form and stays absolute, which resolveInFolder accepts.
    return QFileInfo(planPath).absoluteDir().relativeFilePath(absolute);
}

}  // namespace sorvana
