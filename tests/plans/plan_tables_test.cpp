// Which tables a plan brings into force as its run starts: the files it names, taken from
// the plan's folder, against the files the tables in force came from, with the question
// where a table in force has unsaved changes.

#include "plans/PlanTables.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// Relative names in the cases resolve against this folder, so "Flansch.tol" becomes
// "/werkstatt/plaene/Flansch.tol"; an absolute name such as "/lager/Fräser.tol" ignores it.
const QString kFolder = QStringLiteral("/werkstatt/plaene");

// One row of the table below. An empty file name means the plan names no table of that kind, and
// an empty TableInForce stands for a table without a file and without unsaved changes.
struct TablesCase {
    const char* what;
    QString toolFile, zeroPointFile;  // as the plan names them
    TableInForce tools, zeroPoints;   // in force
    // What is opened: table, path and question (empty: none).
    std::vector<std::tuple<PlanTable, QString, QString>> expected;
};

TEST(PlanTables, WhatIsOpenedAndAsked)
{
    const QString tol = QStringLiteral("/werkstatt/plaene/Flansch.tol");
    const QString nul = QStringLiteral("/werkstatt/plaene/Flansch.nul");
    // The question quotes the resolved path, not the name as the plan writes it.
    const QString toolQuestion = QStringLiteral(
        "Die Tooldaten wurden geändert. Trotzdem die Tooldaten des Arbeitsplans „/werkstatt/plaene/Flansch.tol“ laden?");
    const QString zeroPointQuestion = QStringLiteral(
        "Die Nullpunktdaten wurden geändert. Trotzdem die Nullpunktdaten des Arbeitsplans „/werkstatt/plaene/Flansch.nul“ laden?");
    // The order within each expected list counts: tools come before zero points. In the case of
    // the same files, "./alt/../Flansch.nul" reduces to the path in nul, so nothing is opened, and
    // the unsaved changes of the tools raise no question. A changed table that has no file,
    // written {{}, true}, is still asked for. Backslashes count as separators: "..\Tabellen" leads
    // from plaene up to /werkstatt/Tabellen.
    const TablesCase cases[] = {
        {"no files named: the tables in force stay", {}, {}, {tol, true}, {nul, true}, {}},
        {"none loaded yet", QStringLiteral("Flansch.tol"), QStringLiteral("Flansch.nul"), {}, {},
         {{PlanTable::Tools, tol, {}}, {PlanTable::ZeroPoints, nul, {}}}},
        {"only the zero points named", {}, QStringLiteral("Flansch.nul"), {}, {}, {{PlanTable::ZeroPoints, nul, {}}}},
        {"the same files in force, changed or not: nothing opened", QStringLiteral("Flansch.tol"),
         QStringLiteral("./alt/../Flansch.nul"), {tol, true}, {nul, false}, {}},
        {"another file in force, unchanged", QStringLiteral("Flansch.tol"), {}, {QStringLiteral("/werkstatt/Alt.tol"), false},
         {}, {{PlanTable::Tools, tol, {}}}},
        {"changed tables are asked for", QStringLiteral("Flansch.tol"), QStringLiteral("Flansch.nul"),
         {QStringLiteral("/werkstatt/Alt.tol"), true}, {{}, true},
         {{PlanTable::Tools, tol, toolQuestion}, {PlanTable::ZeroPoints, nul, zeroPointQuestion}}},
        {"a path from Windows, up from the plan's folder", QStringLiteral("..\\Tabellen\\Fräser.tol"), {}, {}, {},
         {{PlanTable::Tools, QStringLiteral("/werkstatt/Tabellen/Fräser.tol"), {}}}},
        {"an absolute path", QStringLiteral("/lager/Fräser.tol"), {}, {QStringLiteral("/lager/Fraeser.tol"), false}, {},
         {{PlanTable::Tools, QStringLiteral("/lager/Fräser.tol"), {}}}},
    };
    for (const TablesCase& c : cases) {
        Plan plan;
        plan.toolFile = c.toolFile;
        plan.zeroPointFile = c.zeroPointFile;
        // Both tables need an entry, since at() throws for a missing key.
        const std::map<PlanTable, TableInForce> inForce{{PlanTable::Tools, c.tools}, {PlanTable::ZeroPoints, c.zeroPoints}};
        const std::vector<TableToOpen> open = tablesToOpen(plan, kFolder, [&](PlanTable t) { return inForce.at(t); });
        // Must stop the test on a mismatch, because the loop below indexes expected by the
        // positions in open.
        ASSERT_EQ(open.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < open.size(); ++i) {
            const auto& [table, path, question] = c.expected[i];
            EXPECT_EQ(open[i].table, table) << c.what;
            EXPECT_EQ(open[i].path, path) << c.what;
            // A missing question is read as an empty string, the way the cases write "none".
            EXPECT_EQ(open[i].question.value_or(QString()), question) << c.what;
        }
    }
}

TEST(PlanTables, SameFile)
{
    // Compared after reduction: "c/.." drops out and the double slash collapses, leaving
    // /a/b/T.tol.
    EXPECT_TRUE(sameFile(QStringLiteral("/a/b/T.tol"), QStringLiteral("/a/c/../b//T.tol")));
    EXPECT_FALSE(sameFile(QStringLiteral("/a/b/T.tol"), QStringLiteral("/a/b/T.nul")));
    // Two empty paths are equal as text, yet must not count as one file.
    EXPECT_FALSE(sameFile(QString(), QString())) << "no file is not the same file";
    EXPECT_FALSE(sameFile(QStringLiteral("/a/T.tol"), QString()));
}

}  // namespace
}  // namespace sorvana
