// The exports of a plan's positions: the CSV table for a spreadsheet and the G-code
// program, each against text written out by hand.

#include "plans/PlanExport.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

Plan flange()
{
    Plan plan;
    plan.name = QStringLiteral("Flansch DN50 (Seite A)");
    PlanStep clamp;
    clamp.note = QStringLiteral("Spannen; Anschlag \"links\" prüfen");
    clamp.x = 10;
    clamp.y = 20.5;
    clamp.z = -3;
    PlanStep row = defaultStep(StepKind::Row);
    row.note = QStringLiteral("Bohren Ø 6,8 (Durchgang)");
    row.angle = 90;
    row.spacing = 12.5;
    PlanStep division = defaultStep(StepKind::Division);
    division.angle = 45;
    division.note = QStringLiteral("=Summe");
    PlanStep lift;
    lift.x = -0.0001;  // shown as 0,000, without a sign
    lift.z = 5;
    plan.steps = {clamp, row, division, lift};
    return plan;
}

QString lines(std::initializer_list<const char*> list)
{
    QString text;
    for (const char* line : list)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

TEST(PlanExport, CsvHasOneLinePerTarget)
{
    const QByteArray csv = planCsv(flange());
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(csv.mid(3)), lines({"Schritt;Loch;X (mm);Y (mm);Z (mm);B (Grad);Hinweis",
                                                    "1;1;10,000;20,500;-3,000;;\"Spannen; Anschlag \"\"links\"\" prüfen\"",
                                                    "2;1;0,000;0,000;;;Bohren Ø 6,8 (Durchgang)",
                                                    "2;2;0,000;12,500;;;Bohren Ø 6,8 (Durchgang)",
                                                    "2;3;0,000;25,000;;;Bohren Ø 6,8 (Durchgang)",
                                                    "3;1;;;;45,000;'=Summe",
                                                    "3;2;;;;135,000;'=Summe",
                                                    "3;3;;;;225,000;'=Summe",
                                                    "3;4;;;;315,000;'=Summe",
                                                    "4;1;0,000;;5,000;;"}));

    Plan inches;
    inches.unit = LengthUnit::Inch;
    inches.steps = {flange().steps[3]};
    inches.steps[0].x = 1.23456;
    EXPECT_EQ(QString::fromUtf8(planCsv(inches).mid(3)),
              lines({"Schritt;Loch;X (Zoll);Y (Zoll);Z (Zoll);B (Grad);Hinweis", "1;1;1,2346;;5,0000;;"}));
}

TEST(PlanExport, GCodeDrivesToPositionsAndDrillsThePatterns)
{
    GCodeOptions options;
    options.safeHeight = 2;
    options.depth = -5;
    options.feed = 100;
    EXPECT_EQ(QString::fromLatin1(planGCode(flange(), options)), lines({"(Arbeitsplan: Flansch DN50 Seite A)",
                                                                        "G90 G21",
                                                                        "(Schritt 1: Spannen Anschlag \"links\" pruefen)",
                                                                        "G0 X10.000 Y20.500 Z-3.000",
                                                                        "(Schritt 2: Bohren 6,8 Durchgang)",
                                                                        "G81 X0.000 Y0.000 Z-5.000 R2.000 F100",
                                                                        "X0.000 Y12.500",
                                                                        "X0.000 Y25.000",
                                                                        "G80",
                                                                        "(Schritt 3: =Summe)",
                                                                        "G81 B45.000 Z-5.000 R2.000 F100",
                                                                        "B135.000",
                                                                        "B225.000",
                                                                        "B315.000",
                                                                        "G80",
                                                                        "(Schritt 4)",
                                                                        "G0 X0.000 Z5.000",
                                                                        "M30"}));

    Plan inches;
    inches.unit = LengthUnit::Inch;
    PlanStep circle = defaultStep(StepKind::Circle);  // two holes on 2 in: on +Y, then 180° on
    circle.count = 2;
    circle.diameter = 2;
    inches.steps = {circle};
    EXPECT_EQ(QString::fromLatin1(planGCode(inches, GCodeOptions{0.1, -0.25, std::nullopt})),
              lines({"(Arbeitsplan)", "G90 G20", "(Schritt 1)", "G81 X0.0000 Y1.0000 Z-0.2500 R0.1000", "X0.0000 Y-1.0000",
                     "G80", "M30"}));
}

TEST(PlanExport, CommentsCarryOnlyWhatAControllerReads)
{
    EXPECT_EQ(gcodeCommentText(QStringLiteral("Maß prüfen (Übergang); 100 % → ÄÖÜ äöü")),
              QStringLiteral("Mass pruefen Uebergang 100 AeOeUe aeoeue"));
    EXPECT_EQ(gcodeCommentText(QString(200, u'x')).size(), 80);
    EXPECT_EQ(gcodeCommentText(QStringLiteral("\t(  )  ")), QString());
}

}  // namespace
}  // namespace sorvana
