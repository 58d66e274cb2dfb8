#pragma once
// What the plan window ("Arbeitsplan") needs from the rest of the program. The application
// answers; the window never reaches into another window.

#include "core/HoleRecord.h"
#include "core/LengthUnit.h"
#include "core/ReadoutCore.h"
#include "plans/PlanDocument.h"
#include "plans/PlanTables.h"

#include <QString>

#include <optional>
#include <span>

namespace sorvana {

class PlanHost {
public:
    virtual ~PlanHost() = default;
    // Where the machine stands now as a plan keeps it (see TaughtPosition: X and Y where
    // the spindle stands, Z as its digits show it, B as its digits show it), each only
    // while its axis is shown, and the tool in force. Ask readingsRefusal before taking it.
    virtual TaughtPosition shownPosition() const = 0;
    // Why the readings of `axes` may not be taken now ("Keine Messwerte: die Anzeige ist
    // grau", or the axis in error named); none when they may.
    virtual std::optional<QString> readingsRefusal(std::span<const AxisId> axes) const = 0;
    // The unit of X, Y and Z on the digits, and the decimals an axis's digits show (inches
    // one more; B its own).
    virtual LengthUnit lengthUnit() const = 0;
    virtual int shownDecimals(AxisId axis) const = 0;
    // The tool number and the zero point in force in the main window (none while its entry
    // holds no number), and bringing another one into force there.
    virtual std::optional<int> toolInForce() const = 0;
    virtual void setToolInForce(int tool) = 0;
    virtual std::optional<int> zeroPointInForce() const = 0;
    virtual void setZeroPointInForce(int zeroPoint) = 0;
    // The tool table and the zero-point table in force (their files and unsaved changes).
    virtual TableInForce tableInForce(PlanTable table) const = 0;
    // Why the numbers of the table file at `path` cannot be read (the table window's
    // message naming the file); none when they can. Nothing is changed.
    virtual std::optional<QString> tableFileProblem(PlanTable table, const QString& path) const = 0;
    // Opens the file into its table as the table window's "Öffnen" does: the main window's
    // file label follows, the tool number or zero point goes to 0, the window's messages
    // are shown. False when the file was not opened whole (a message was shown); a file
    // that cannot be read leaves the table in force as it was.
    virtual bool openTable(PlanTable table, const QString& path) = 0;
    // Both radius compensations to "Aus"; true when one of them was on.
    virtual bool switchRadiusCompensationOff() = 0;
    // "Restweg", one setting for every hole guide.
    virtual bool distanceToGo() const = 0;
    virtual void setDistanceToGo(bool on) = 0;
    // A position done: one line of the hole log, which also goes to the data output. False
    // when its readings may not be taken: the operator was told, nothing is logged.
    virtual bool logHole(const HoleRecord& record) = 0;
    virtual void showMainWindow() = 0;
    // A notice in the main window's status bar.
    virtual void showStatus(const QString& text) = 0;
    // Where the file dialogs start while the plan has no file yet.
    virtual QString programFolder() const = 0;
    // The plan just opened or saved, kept in the settings file at once and offered at the
    // next start.
    virtual void rememberPlan(const QString& path) = 0;
};

}  // namespace sorvana
