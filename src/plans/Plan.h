#pragma once
// The plan ("Arbeitsplan") of a batch of parts: the part's setup and its positions, so the
// same steps are run again and again. A step tells the operator what to do (its note), may
// bring a tool and a zero point into force, and leads to a position or through one hole
// pattern. Lengths are kept in the plan's own unit, angles in degrees.

#include "core/LengthUnit.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace sorvana {

enum class StepKind { Position, Circle, Row, Grid, Division };

// The values of a step the operator edits. Which of X..FrameOnly a step uses depends on
// its kind (see stepFields).
enum class StepField {
    Note,
    Tool,
    ZeroPoint,
    Tolerance,
    X,
    Y,
    Z,
    B,
    Diameter,
    Angle,
    Spacing,
    Count,
    RowSpacing,
    RowCount,
    FrameOnly
};

struct PlanStep {
    StepKind kind = StepKind::Position;
    QString note;                   // one line for the operator
    std::optional<int> tool;        // 0..10, brought into force with the step
    std::optional<int> zeroPoint;   // 0..10, likewise
    std::optional<double> tolerance;  // in the plan's unit (see toleranceInDegrees)
    // Position: any of X, Y, Z, B, at least one. Circle: X/Y its centre; row and grid: X/Y
    // their first hole (all relative to the datum).
    std::optional<double> x, y, z, b;
    double diameter = 0;    // circle
    double angle = 0;       // circle: of hole 1; row, grid: direction; division: start angle
    double spacing = 0;     // row, grid: between the holes of a row
    int count = 0;          // holes of a circle, row or division; holes of each grid row
    double rowSpacing = 0;  // grid: between its rows
    int rowCount = 0;       // grid
    bool frameOnly = false; // grid: only the holes of the outer rows and columns
    bool operator==(const PlanStep&) const = default;
};

struct Plan {
    QString name;
    QString toolFile;       // the tool table (.tol), relative to the plan file; may be empty
    QString zeroPointFile;  // the zero-point table (.nul), likewise
    LengthUnit unit = LengthUnit::Millimetre;
    std::vector<PlanStep> steps;
    bool operator==(const Plan&) const = default;
};

// Limits: larger files, more steps, longer texts and larger numbers are refused.
inline constexpr qint64 kMostPlanFileBytes = 1024 * 1024;
inline constexpr int kMostPlanSteps = 1000;
inline constexpr int kMostPlanHoles = 10000;         // the holes of all its steps together
inline constexpr int kMostNoteCharacters = 1000;
inline constexpr int kMostNameCharacters = 260;
inline constexpr double kLargestPlanValue = 1000000;  // lengths in the plan's unit, angles
inline constexpr double kLargestTolerance = 100;
inline constexpr int kHighestTableRow = 10;          // tools and zero points 0..10

// How a value is written and checked.
enum class ValueType { Length, Angle, Count, Flag };

struct FieldSpec {
    StepField field;
    const char16_t* key;  // as the file names it ("X", "Durchmesser", ...)
    ValueType type;
    bool required;        // a pattern needs it; a position needs at least one of its axes
};

// The keyword of the kind in the file and the operator's name of it: "Position",
// "Lochkreis", "Lochreihe", "Lochfeld", "Teilung B".
QString kindKeyword(StepKind kind);
// The values of the kind, in the order the file writes them.
std::span<const FieldSpec> stepFields(StepKind kind);
const FieldSpec* findField(StepKind kind, StepField field);

// A new step of the kind with values the operator then changes.
PlanStep defaultStep(StepKind kind);

// The value of a field of the X..FrameOnly range, and of Tool, ZeroPoint and Tolerance
// (Flag: 1 or 0); none when the step has none.
std::optional<double> fieldValue(const PlanStep& step, StepField field);
// Sets it (none clears an optional value).
void setFieldValue(PlanStep& step, StepField field, std::optional<double> value);

// What is wrong with `value` for the field of a step of `kind` (a sentence), none when it
// may be taken. Counts and tool numbers must be whole.
std::optional<QString> fieldProblem(StepKind kind, StepField field, double value);
// What is wrong with the step as a whole: a value out of its range or missing, a position
// without an axis, a grid of too many holes, a note that is too long or not one line,
// values its kind does not use.
std::optional<QString> stepProblem(const PlanStep& step);

// The step with only the values its kind uses (the others cleared).
PlanStep cleanedStep(const PlanStep& step);

// The tolerance of a B division, and of a position of B alone, is in degrees; every other
// one in the plan's unit.
bool toleranceInDegrees(const PlanStep& step);

// The values of the step's target as the plan window lists them, in the file's order:
// "X=10 Y=20,5 Z=-3", "X=50 Y=40 Durchmesser=80 Anzahl=6 Winkel=15", "Rahmen=ja"; X, Y and
// Z under the names the axes go by, numbers in the general number format of `locale`.
QString stepValuesText(const PlanStep& step, const std::array<QString, 3>& axisNames, const QLocale& locale = QLocale());

// The holes the step leads through (1 for a position).
int holeCount(const PlanStep& step);
// The holes of all the steps together, and what is said of more than kMostPlanHoles:
// "Der Arbeitsplan hat mehr als 10000 Löcher."
long long planHoleCount(std::span<const PlanStep> steps);
QString tooManyPlanHolesMessage();

// The step with its lengths (positions, diameter, spacings, a tolerance not in degrees)
// in millimetres; angles stay in degrees.
PlanStep stepInMillimetres(const PlanStep& step, LengthUnit planUnit);
// The same from one unit into another.
PlanStep stepInUnit(const PlanStep& step, LengthUnit from, LengthUnit to);

// A note or name as one line: line breaks, tabs and control characters become blanks,
// blanks at both ends go.
QString oneLine(const QString& text);

// The tool or zero-point file of a plan: `relative` to the folder of `planPath` (a
// backslash counts as a separator, as the file may come from Windows). Empty stays empty.
QString resolvePlanPath(const QString& planPath, const QString& relative);
// The same from a folder instead of the plan file's.
QString resolveInFolder(const QString& folder, const QString& relative);
// The other way: how the plan at `planPath` names `absolute`.
QString relativePlanPath(const QString& planPath, const QString& absolute);

}  // namespace sorvana
