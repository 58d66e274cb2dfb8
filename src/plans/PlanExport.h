#pragma once
// The positions of a plan for other programs: a CSV table for a spreadsheet and a G-code
// program for a CNC. Both are made of the targets the run leads to, in the plan's unit (3
// decimals in mm, 4 in inches, 3 for B in degrees), and written piece by piece: a writer
// gives the file's text a few targets at a time, so that neither the text nor all the
// targets of a plan are held at once (PlanExportJob writes the pieces into the file).

#include "plans/GCodeOptions.h"
#include "plans/Plan.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace sorvana {

class PlanExportWriter {
public:
    virtual ~PlanExportWriter() = default;
    // Appends the next piece of the file to `out`: the lines of at most `targets` more
    // targets, with the lines before and after their steps (the first piece begins with
    // the head, the last ends with the end). False when this piece completed the file.
    virtual bool writeSome(QByteArray& out, int targets) = 0;
    // The targets written so far, and those of the whole plan.
    virtual long long written() const = 0;
    virtual long long total() const = 0;
};

// Semicolons and decimal commas, UTF-8 with its byte-order mark, CR LF; the header line
// "Schritt;Loch;X (mm);Y (mm);Z (mm);B (Grad);Hinweis" (or "(Zoll)"), then one line per
// target: an axis the target has not is an empty cell, every line carries its step's note.
std::unique_ptr<PlanExportWriter> planCsvWriter(Plan plan);

// A program for a CNC, ASCII with points as decimal separator and CR LF (its shape:
// docs/plan-format.md). The head sets the state (G17, G20 or G21, G90, G40 G49 G80, G94
// with the feed); the spindle goes to the safe height before it moves in the plane and
// after every step; a step's tool comes in with "T n M6" and "G43 H n" (with tool
// changes), its zero point 1..9 as G54..G59, G59.1..G59.3; a position is reached in the
// plane first, then its Z with the feed; a pattern's holes are a drilling cycle (G98 G81
// or G83 with F and R) with every hole's X and Y; a B division turns B with "G0 B" and
// drills where the spindle stands. "M5" and "M30" at the end. Write only a plan that
// gcodeProblem lets through.
std::unique_ptr<PlanExportWriter> planGCodeWriter(Plan plan, const GCodeOptions& options);

// Why the plan cannot become such a program, naming the step ("Schritt 3: ..."): a zero
// point (0 and 10) the CNC has no work offset for, tool 0 with tool changes, and Z lowered
// (a B division, a position with Z) where X and Y are not known yet in the step's zero
// point. None when it can.
std::optional<QString> gcodeProblem(const Plan& plan, const GCodeOptions& options);

// A text as a G-code comment may carry it: umlauts and ß spelled out (ae, oe, ue, ss), only
// printable ASCII without parentheses, semicolons and percent signs, blanks collapsed, at
// most 80 characters.
QString gcodeCommentText(const QString& text);

}  // namespace sorvana
