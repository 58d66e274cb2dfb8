#pragma once
// The tool table and the zero-point table a plan names come into force when its run
// starts: each one the plan names that is not the file in force is opened, after a
// question where the table in force has changes not saved.

#include "plans/Plan.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sorvana {

enum class PlanTable { Tools, ZeroPoints };

// A table as it is in force: the file it was last opened from or saved to (empty while
// none) and whether it has changes not saved.
struct TableInForce {
    QString file;
    bool changed = false;
};

// A table of the plan to be opened before the run.
struct TableToOpen {
    PlanTable table = PlanTable::Tools;
    QString path;                     // absolute
    std::optional<QString> question;  // asked first; "Nein" starts no run
};

// Whether two paths name the same file: compared absolute and cleaned (on Windows without
// regard to case). An empty path names no file.
bool sameFile(const QString& a, const QString& b);

// The tables of `plan` (tools first) whose files are not those in force. The plan's
// relative paths are taken from `folder` (the plan file's folder); an empty entry keeps
// the table in force.
std::vector<TableToOpen> tablesToOpen(const Plan& plan, const QString& folder,
                                      const std::function<TableInForce(PlanTable)>& inForce);

}  // namespace sorvana
