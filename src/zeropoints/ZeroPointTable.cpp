/*
 * Holds the coordinate texts and notes and notices when a coordinate changes. Reading and writing
 * go through the row and axis, and numbers converts the texts into the order of the file.
 */
#include "zeropoints/ZeroPointTable.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

namespace sorvana {

ZeroPointTable::ZeroPointTable()
{
    for (int row = 1; row <= kZeroPointRows; ++row)
        entries_[row - 1].note.text = QStringLiteral("N%1").arg(row);
}

QString ZeroPointTable::coordinate(int row, AxisId axis) const
{
    const ZeroPointEntry& e = entry(row);
    switch (axis) {
    case AxisId::X:
        return e.x;
    case AxisId::Y:
        return e.y;
    case AxisId::Z:
        return e.z;
    case AxisId::B:
        break;
    }
    return QString();
}

QString& ZeroPointTable::text(int row, AxisId axis)
{
    ZeroPointEntry& e = entries_.at(row - 1);
    // Whatever is not X or Y lands on Z, so setCoordinate turns B away before calling this.
    return axis == AxisId::X ? e.x : axis == AxisId::Y ? e.y : e.z;
}

void ZeroPointTable::setCoordinate(int row, AxisId axis, const QString& newText)
{
    if (axis == AxisId::B)
        return;
    QString& held = text(row, axis);
    // A field that reports a text the table already holds stops here and does not mark it changed.
    if (held == newText)
        return;
    held = newText;
    zeroPointDataChanged = true;
}

std::optional<ZeroPointNumbers> ZeroPointTable::numbers() const
{
    ZeroPointNumbers out{};
    for (AxisId axis : kLinearAxes) {
        for (int row = 1; row <= kZeroPointRows; ++row) {
            const std::optional<double> v = shownNumber(coordinate(row, axis));
            if (!v)
                return std::nullopt;
            // Y of row 3 goes to 1 * 10 + 3 - 1 = 12.
            out[numberIndex(row, axis)] = *v;
        }
    }
    return out;
}

QString notANumberMessage()
{
    return QStringLiteral("Keine Zahl bitte neu eingeben !");
}

}  // namespace sorvana
