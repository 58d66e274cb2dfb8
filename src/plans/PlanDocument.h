#pragma once
// The plan the window edits: opened from its file or new, changed by teach-in and by the
// operator's entries, saved back. Every change is checked; a bad entry gives a German
// message and leaves the plan as it was.

#include "plans/PlanFile.h"

#include "core/ReadoutCore.h"

#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

// Where the machine stands as a plan keeps it, relative to the datum in force: X and Y
// where the spindle stands (mm, without the radius compensation, which is off while a plan
// runs), Z as its digits show it (mm, with the length compensation of the tool in force),
// B in degrees as its digits show it; none for an axis that is not shown. `tool` is the
// tool number in force (none while its entry holds no number).
struct TaughtPosition {
    std::optional<double> x, y, z, b;
    std::optional<int> tool;
};

// The axes a taught position gives, in the order X, Y, Z, B.
std::vector<AxisId> taughtAxes(const TaughtPosition& position);

// Decimals a taught position keeps: lengths in mm and in inches, and B in degrees.
inline constexpr int kTaughtMillimetreDecimals = 4;
inline constexpr int kTaughtInchDecimals = 5;
inline constexpr int kTaughtDegreeDecimals = 4;

// Messages of the entries.
inline const QString kPlanNoNumberMessage = QStringLiteral("Keine Zahl bitte neu eingeben !");
inline const QString kPlanToolMessage = QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !");
inline const QString kPlanZeroPointMessage = QStringLiteral("Bitte Nullpunkt Nr. von 0 - 10 eingeben !");
inline const QString kPlanNoAxisMessage = QStringLiteral("Keine Achse wird angezeigt: es gibt keine Position zu übernehmen !");
inline const QString kPlanTooManyStepsMessage = QStringLiteral("Ein Arbeitsplan hat höchstens 1000 Schritte !");
inline const QString kPlanNoStepsMessage = QStringLiteral("Der Arbeitsplan hat keinen Schritt !");

struct PlanOpen;

class PlanDocument {
public:
    // A new plan in `unit`, without steps and without file.
    explicit PlanDocument(LengthUnit unit = LengthUnit::Millimetre);

    static PlanOpen open(const QString& path);

    const Plan& plan() const { return plan_; }
    const PlanStep& step(int index) const { return plan_.steps[static_cast<size_t>(index)]; }
    int stepCount() const { return static_cast<int>(plan_.steps.size()); }
    // The file it was opened from or saved to; empty for a new plan.
    QString path() const { return path_; }
    // Unsaved changes: the plan differs from the one in its file.
    bool changed() const { return plan_ != saved_; }
    // What tells this file's contents from any other: the SHA-256 of its bytes as read or
    // saved last, in hexadecimal; empty for a plan without file or with unsaved changes.
    QByteArray fingerprint() const;

    // The changes since the file was read or saved are dropped: the plan is that of its
    // file again (a new plan without steps when it has none).
    void revert() { plan_ = saved_; }

    // Writes the plan to its file (byte for byte as read when nothing changed). None when
    // it worked, else the message naming the file; the plan then counts as unsaved still.
    std::optional<QString> save();
    // Writes it to `path`, which becomes its file. The tool and zero-point files keep
    // pointing at the same files from the new folder.
    std::optional<QString> saveAs(const QString& path);

    // The plan's name and files (one line each; a message when too long).
    std::optional<QString> setName(const QString& text);
    std::optional<QString> setToolFile(const QString& relativePath);
    std::optional<QString> setZeroPointFile(const QString& relativePath);
    // Puts the plan into `unit`, converting every length, so that it leads to the same
    // places. A message, and the plan as it was, when a value would grow beyond its limit.
    std::optional<QString> convertUnit(LengthUnit unit);

    // Teach-in: a position step at the end, from where the machine stands (kept in the
    // plan's unit, to kTaught...Decimals). A step with Z names the tool in force, so the
    // run brings back the tool whose length the digits of Z held. A message when no axis is
    // given or the plan is full.
    std::optional<QString> appendTaughtPosition(const TaughtPosition& position);
    // A step before `index` (0..stepCount()); only the values of its kind are kept. A
    // message when the plan is full or the step has a wrong value.
    std::optional<QString> insertStep(int index, const PlanStep& step);
    void removeStep(int index);
    // False at the first or last step.
    bool moveStepUp(int index);
    bool moveStepDown(int index);
    // The step becomes one of `kind`: note, tool, zero point and tolerance stay, and X/Y
    // where both kinds have them; the other values are those of defaultStep.
    void setStepKind(int index, StepKind kind);

    // An entry of the operator for a value of a step (see fieldText for what it shows).
    // Numbers may be arithmetic ("12+6,35/2"); an empty entry clears a value that may be
    // missing (tool, zero point, tolerance, an axis of a position that keeps another one).
    // A note is taken as one line. The flag takes "ja" or "nein". None when it was taken,
    // else the message and the step unchanged.
    std::optional<QString> setField(int index, StepField field, const QString& text);
    // The text an entry of the value shows: the number in the general number format, "ja"
    // or "nein", the note; empty when the step has no such value.
    QString fieldText(int index, StepField field) const;

private:
    void takeFile(const QString& path, const PlanParse& parse);
    bool has(int index) const { return index >= 0 && index < stepCount(); }

    Plan plan_;
    Plan saved_;
    QString path_;
    std::optional<PlanSource> source_;
};

// Opening a file: the document, or the message (naming the file and the line).
struct PlanOpen {
    std::optional<PlanDocument> document;
    QString message;
};

}  // namespace sorvana
