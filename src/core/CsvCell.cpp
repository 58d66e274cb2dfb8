#include "core/CsvCell.h"

#include <algorithm>

namespace sorvana {

QString csvCell(const QString& text)
{
    QString cell = text;
    // A spreadsheet would take these for the start of a formula.
    if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell.front()))
        cell.prepend(QLatin1Char('\''));
    static const QString kQuoted = QStringLiteral(";\"\r\n");
    if (std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return kQuoted.contains(c); }))
        cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return cell;
}

}  // namespace sorvana
