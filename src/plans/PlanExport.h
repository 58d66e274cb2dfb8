#pragma once
// The positions of a plan for other programs: a CSV table for a spreadsheet and a short
// G-code program for a CNC. Both are made of the targets the run leads to, in the plan's
// unit (3 decimals in mm, 4 in inches, 3 for B in degrees). Save them with writePlanFile.

#include "plans/Plan.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvana {

// Semicolons and decimal commas, UTF-8 with its byte-order mark, CR LF; the header line
// "Schritt;Loch;X (mm);Y (mm);Z (mm);B (Grad);Hinweis" (or "(Zoll)"), then one line per
// target: an axis the target has not is an empty cell, every line carries its step's note.
QByteArray planCsv(const Plan& plan);

// The drilling cycle of the hole patterns, in the plan's unit: R the safe height the drill
// comes back to, Z the depth of the holes, and F the feed when one is given.
struct GCodeOptions {
    double safeHeight = 2;
    double depth = -5;
    std::optional<double> feed;
};

// A program with points as decimal separator: a comment with the plan's name, "G90 G21" (or
// "G20" in inches), for each step a comment with its number and note, then "G0" to a
// position, or for a pattern "G81" with the first hole, Z, R (and F), each further hole on
// a line of its own and "G80" after it; "M30" at the end. CR LF.
QByteArray planGCode(const Plan& plan, const GCodeOptions& options);

// A text as a G-code comment may carry it: umlauts and ß spelled out (ae, oe, ue, ss), only
// printable ASCII without parentheses, semicolons and percent signs, blanks collapsed, at
// most 80 characters.
QString gcodeCommentText(const QString& text);

}  // namespace sorvana
