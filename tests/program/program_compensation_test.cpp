// The scales' error compensation in the real program on its own screen, against the box
// simulator: a linear factor from the settings file, and an error table in the program
// folder that acts only once "Ref" has found X's reference mark (the simulator answers a
// reference command with the mark "E" half a second later). The digits are read by OCR.

#include "ProgramAtWork.h"

#include <QDir>
#include <QFile>

namespace sorvana::program {
namespace {

using ProgramCompensation = ProgramAtWork;

// 100 mm on the scale x (1 + 240 µm/m) = 100,024 mm.
TEST_F(ProgramCompensation, LinearFactorMakesTheBoxAt100Show100024)
{
    extraSettings << QStringLiteral("[Fehlerkompensation]") << QStringLiteral("Linear X=240");
    writeSettings(1);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 100 100 0")));
    startProgram();
    EXPECT_TRUE(showsValue(0, QStringLiteral("100,024")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("100,000"))) << "Y has no factor";
}

// The table's error at 150 mm is 0,015 mm (halfway between 0,010 and 0,020): X shows
// 150,000 until its mark is found, then 149,985.
TEST_F(ProgramCompensation, ErrorTableActsOnceRefHasFoundTheMark)
{
    QFile table(QDir(folder.path()).filePath(QStringLiteral("Kompensation_X.csv")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("Position;Fehler\r\n0;0\r\n100;0,010\r\n200;0,020\r\n");
    table.close();
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 150 0 0")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("150,000")));
    expectStatusText(QStringLiteral("X: Fehlerkompensation erst nach der Referenzmarke"));

    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Ref"), 0));
    ASSERT_TRUE(box->waitForReport(QStringLiteral("reference 1"))) << "the box got no reference command for X";
    EXPECT_TRUE(showsValue(0, QStringLiteral("149,985")));
}

}  // namespace
}  // namespace sorvana::program
