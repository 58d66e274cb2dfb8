#pragma once
// The words of the plan file, shared by its reader and its writer: keys, keywords, the
// unit and the yes/no of a flag, each matched without regard to case.

#include "plans/PlanFile.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace sorvana {

// Numbers in the file: German, with a decimal comma, whatever the system's locale.
const QLocale& planLocale();

// "Name", "Werkzeugdatei", "Nullpunktdatei", "Einheit".
QString headerKeyName(HeaderKey key);
std::optional<HeaderKey> headerKey(const QString& name);

// "Hinweis", "Werkzeug", "Nullpunkt", "Toleranz" (Note, Tool, ZeroPoint, Tolerance).
QString stepKeyName(StepField field);
std::optional<StepField> stepKey(const QString& name);

// A line that leads to a target: its kind and the words after the keyword
// ("Lochreihe X = 0 Y=0 ..." gives Row and "X=0", "Y=0", ...).
struct TargetLine {
    StepKind kind;
    QStringList words;
};
std::optional<TargetLine> targetLine(const QString& text);

// The value of the kind named `key` in the file.
const FieldSpec* fieldByKey(StepKind kind, const QString& key);

// "mm" and "Zoll".
QString unitText(LengthUnit unit);
std::optional<LengthUnit> unitFromText(const QString& text);

// "ja" (1) and "nein" (0).
QString flagText(bool on);
std::optional<double> flagFromText(const QString& text);

}  // namespace sorvana
