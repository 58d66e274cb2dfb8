#pragma once
// One cell of the CSV files this program writes for a spreadsheet (semicolons between the
// cells): the plan's export and the hole log.

#include <QString>

namespace sorvana {

// A text from outside (a plan's name, a note) as a cell that stays that text: one that
// begins like a formula ("=", "+", "-", "@", a tab or a carriage return) gets an apostrophe
// in front, so the spreadsheet shows it and computes nothing; one with a semicolon, a quote
// or a line break is quoted (quotes doubled), so it neither splits into cells nor swallows
// the rows after it.
QString csvCell(const QString& text);

}  // namespace sorvana
