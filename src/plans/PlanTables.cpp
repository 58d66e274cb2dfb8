/*
 * Finds out which table files have to be opened before a plan's run starts. tablesToOpen()
 * resolves the files the plan names against its folder, asks the caller's function what is in
 * force and compares the two with sameFile(). It opens nothing itself: the caller gets a list with
 * the tools first and a question where changes would be lost.
 */
#include "plans/PlanTables.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace sorvana {

namespace {

// "die Tooldaten", "die Nullpunktdaten": as the windows and their files call the tables.
QString tableName(PlanTable table)
{
    return table == PlanTable::Tools ? QStringLiteral("Tooldaten") : QStringLiteral("Nullpunktdaten");
}

QString cleanAbsolute(const QString& path)
{
    // This works on the text of the path: the file need not exist, and symbolic links are not
    // followed.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    return cleanAbsolute(a).compare(cleanAbsolute(b), kCase) == 0;
}

std::vector<TableToOpen> tablesToOpen(const Plan& plan, const QString& folder,
                                      const std::function<TableInForce(PlanTable)>& inForce)
{
    std::vector<TableToOpen> out;
    const std::pair<PlanTable, QString> named[] = {{PlanTable::Tools, plan.toolFile},
                                                   {PlanTable::ZeroPoints, plan.zeroPointFile}};
    for (const auto& [table, file] : named) {
        const QString path = resolveInFolder(folder, file);
        if (path.isEmpty())
            continue;
        const TableInForce now = inForce(table);
        // While no file is in force, now.file is empty, sameFile() says false and the plan's table
        // goes on the list.
        if (sameFile(path, now.file))
            continue;
        TableToOpen open{table, path, std::nullopt};
        // %1 stands twice in the text, and arg() fills both places with the same table name.
        if (now.changed)
            open.question = QStringLiteral("Die %1 wurden geändert. Trotzdem die %1 des Arbeitsplans „%2“ laden?")
                                .arg(tableName(table), QDir::toNativeSeparators(path));
        out.push_back(open);
    }
    return out;
}

}  // namespace sorvana
