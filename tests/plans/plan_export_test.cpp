// The exports of a plan's positions: the CSV table for a spreadsheet and the G-code
// program, each against text written out by hand and the same whatever the size of the
// pieces it is written in; what keeps a plan from G-code, and the checks of the G-code
// choices. What a controller makes of the program: plan_gcode_interpreter_test.cpp.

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

// The whole file, written `piece` targets at a time.
QByteArray written(std::unique_ptr<PlanExportWriter> writer, int piece)
{
    QByteArray out;
    int pieces = 0;
    while (writer->writeSome(out, piece))
        EXPECT_LT(++pieces, 100000) << "the writer does not end";
    EXPECT_EQ(writer->written(), writer->total());
    return out;
}

QByteArray csv(const Plan& plan, int piece = 1000) { return written(planCsvWriter(plan), piece); }
QByteArray gcode(const Plan& plan, const GCodeOptions& options, int piece = 1000)
{
    return written(planGCodeWriter(plan, options), piece);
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
    const QByteArray table = csv(flange());
    ASSERT_TRUE(table.startsWith("\xEF\xBB\xBF"));
    // One target at a time, or all at once: the same file.
    EXPECT_EQ(csv(flange(), 1), table);
    EXPECT_EQ(QString::fromUtf8(table.mid(3)), lines({"Schritt;Loch;X (mm);Y (mm);Z (mm);B (Grad);Hinweis",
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
    EXPECT_EQ(QString::fromUtf8(csv(inches).mid(3)),
              lines({"Schritt;Loch;X (Zoll);Y (Zoll);Z (Zoll);B (Grad);Hinweis", "1;1;1,2346;;5,0000;;"}));
}

// The flange with tools and a zero point: each step's tool and zero point come in before
// anything moves, the same tool again without a change; the spindle is at the safe height
// before it moves in the plane and after every step; the position's Z with the feed, the
// row as one drilling cycle, the division as "G0 B" and a cycle where the spindle stands.
TEST(PlanExport, GCodeIsACompleteSafeProgram)
{
    Plan plan = flange();
    plan.steps[0].tool = 3;
    plan.steps[0].zeroPoint = 2;
    plan.steps[1].tool = 4;
    plan.steps[2].tool = 4;
    GCodeOptions options;
    options.spindleSpeed = 1200;
    const QString expected = lines({"(Arbeitsplan: Flansch DN50 Seite A)",
                                    "(Einheit mm, Sicherheitshoehe 10.000, R 2.000, Tiefe -5.000)",
                                    "G17 G21 G90",
                                    "G40 G49 G80",
                                    "G94 F100",
                                    "(Schritt 1: Spannen Anschlag \"links\" pruefen)",
                                    "T3 M6",
                                    "G43 H3",
                                    "G55",
                                    "G0 Z10.000",
                                    "S1200 M3",
                                    "G0 X10.000 Y20.500",
                                    "G1 Z-3.000 F100",
                                    "G0 Z10.000",
                                    "(Schritt 2: Bohren 6,8 Durchgang)",
                                    "M5",
                                    "T4 M6",
                                    "G43 H4",
                                    "G0 Z10.000",
                                    "S1200 M3",
                                    "G98 G81 X0.000 Y0.000 Z-5.000 R2.000 F100",
                                    "X0.000 Y12.500",
                                    "X0.000 Y25.000",
                                    "G80",
                                    "G0 Z10.000",
                                    "(Schritt 3: =Summe)",
                                    "G0 B45.000",
                                    "G98 G81 Z-5.000 R2.000 F100",
                                    "G80",
                                    "G0 B135.000",
                                    "G98 G81 Z-5.000 R2.000 F100",
                                    "G80",
                                    "G0 B225.000",
                                    "G98 G81 Z-5.000 R2.000 F100",
                                    "G80",
                                    "G0 B315.000",
                                    "G98 G81 Z-5.000 R2.000 F100",
                                    "G80",
                                    "G0 Z10.000",
                                    "(Schritt 4)",
                                    "G0 X0.000",
                                    "G1 Z5.000 F100",
                                    "G0 Z10.000",
                                    "M5",
                                    "M30"});
    EXPECT_EQ(QString::fromLatin1(gcode(plan, options)), expected);
    for (int piece : {1, 2, 3})
        EXPECT_EQ(QString::fromLatin1(gcode(plan, options, piece)), expected) << piece << " targets a piece";
    EXPECT_EQ(gcodeProblem(plan, options), std::nullopt);
}

// In inches, with G83 and its peck, zero point 9, and without tool changes (the step's tool
// then changes nothing).
TEST(PlanExport, GCodeInInchesWithPecksAndWithoutToolChanges)
{
    Plan inches;
    inches.unit = LengthUnit::Inch;
    PlanStep circle = defaultStep(StepKind::Circle);  // two holes on 2 in: on +Y, then 180° on
    circle.count = 2;
    circle.diameter = 2;
    circle.tool = 2;
    circle.zeroPoint = 9;
    inches.steps = {circle};
    GCodeOptions options{4.5, 800, 0.5, 0.1, -0.25, DrillCycle::G83, 0.05, false};
    EXPECT_EQ(QString::fromLatin1(gcode(inches, options)),
              lines({"(Arbeitsplan)", "(Einheit Zoll, Sicherheitshoehe 0.5000, R 0.1000, Tiefe -0.2500)", "G17 G20 G90",
                     "G40 G49 G80", "G94 F4.5", "(Schritt 1)", "G59.3", "G0 Z0.5000", "S800 M3",
                     "G98 G83 X0.0000 Y1.0000 Z-0.2500 R0.1000 Q0.0500 F4.5", "X0.0000 Y-1.0000", "G80", "G0 Z0.5000",
                     "M5", "M30"}));
    // An empty plan is a program that does nothing.
    EXPECT_EQ(QString::fromLatin1(gcode(Plan{}, GCodeOptions{})),
              lines({"(Arbeitsplan)", "(Einheit mm, Sicherheitshoehe 10.000, R 2.000, Tiefe -5.000)", "G17 G21 G90",
                     "G40 G49 G80", "G94 F100", "M5", "M30"}));
}

// Zero points 1..9 are the work offsets G54..G59, G59.1..G59.3; the others, tool 0 with tool
// changes, and Z lowered where X and Y are not known in the step's zero point keep a plan
// from G-code, with the step named.
TEST(PlanExport, WhatKeepsAPlanFromGCode)
{
    PlanStep at;  // X and Y known
    at.x = 1;
    at.y = 2;
    PlanStep division = defaultStep(StepKind::Division);
    PlanStep down;  // Z where the spindle stands
    down.z = -1;
    PlanStep xOnly;
    xOnly.x = 5;
    auto withZeroPoint = [](PlanStep s, int z) {
        s.zeroPoint = z;
        return s;
    };
    auto withTool = [](PlanStep s, int t) {
        s.tool = t;
        return s;
    };
    const QString noOffset = QStringLiteral(": Für Nullpunkt %1 hat die CNC keine Nullpunktverschiebung; G54 bis G59.3 "
                                            "sind die Nullpunkte 1 bis 9.");
    const QString unknown =
        QStringLiteral(": X und Y sind hier nicht bekannt; davor muss eine Position mit X und Y im selben Nullpunkt stehen.");
    const QString toolZero = QStringLiteral(": Werkzeug 0 kann die CNC nicht einwechseln; bitte Werkzeug 1 bis 10 "
                                            "wählen oder ohne Werkzeugwechsel exportieren.");
    struct Case {
        const char* what;
        std::vector<PlanStep> steps;
        bool toolChanges;
        QString problem;  // empty: none
    };
    const Case cases[] = {
        {"zero points 1 to 9", {withZeroPoint(at, 1), withZeroPoint(at, 7), withZeroPoint(at, 9)}, true, {}},
        {"zero point 10", {at, withZeroPoint(at, 10)}, true, QStringLiteral("Schritt 2") + noOffset.arg(10)},
        {"zero point 0", {withZeroPoint(at, 0)}, true, QStringLiteral("Schritt 1") + noOffset.arg(0)},
        {"tool 0 with tool changes", {at, at, withTool(at, 0)}, true, QStringLiteral("Schritt 3") + toolZero},
        {"tool 0 without", {withTool(at, 0)}, false, {}},
        {"a division after X and Y", {at, division, down}, true, {}},
        {"a division first", {division}, true, QStringLiteral("Schritt 1") + unknown},
        {"Z without Y", {xOnly, down}, true, QStringLiteral("Schritt 2") + unknown},
        {"Z at its own X and Y", {withZeroPoint(at, 3)}, true, {}},
        {"a division in another zero point", {at, withZeroPoint(division, 2)}, true, QStringLiteral("Schritt 2") + unknown},
        {"a pattern gives X and Y", {defaultStep(StepKind::Row), division}, true, {}},
    };
    for (const Case& c : cases) {
        Plan plan;
        plan.steps = c.steps;
        GCodeOptions options;
        options.toolChanges = c.toolChanges;
        EXPECT_EQ(gcodeProblem(plan, options).value_or(QString()), c.problem) << c.what;
    }
}

// The choices as typed: the first wrong entry in the dialog's order is named with the
// program's words, arithmetic gives its result, the peck counts only for G83.
TEST(PlanExport, GCodeChoicesAreChecked)
{
    const GCodeChoices good = defaultGCodeChoices(LengthUnit::Millimetre);
    const GCodeCheck taken = checkGCodeChoices(good);
    ASSERT_TRUE(taken.options);
    EXPECT_EQ(*taken.options, (GCodeOptions{100, 1000, 10, 2, -5, DrillCycle::G81, 0, true}));
    const GCodeCheck inches = checkGCodeChoices(defaultGCodeChoices(LengthUnit::Inch));
    ASSERT_TRUE(inches.options);
    EXPECT_EQ(*inches.options, (GCodeOptions{4, 1000, 0.4, 0.1, -0.2, DrillCycle::G81, 0, true}));

    struct Case {
        GCodeEntry entry;
        const char* text;
        DrillCycle cycle;
        GCodeEntry named;
        const char* message;  // empty: taken
    };
    const Case cases[] = {
        {GCodeEntry::Feed, "abc", DrillCycle::G81, GCodeEntry::Feed, "Keine Zahl bitte neu eingeben !"},
        {GCodeEntry::Feed, "0", DrillCycle::G81, GCodeEntry::Feed, "Zahl zu klein bitte neu eingeben !"},
        {GCodeEntry::Feed, "0,0009", DrillCycle::G81, GCodeEntry::Feed, "Zahl zu klein bitte neu eingeben !"},
        {GCodeEntry::Feed, "0,001", DrillCycle::G81, GCodeEntry::Feed, ""},
        {GCodeEntry::Feed, "2000000", DrillCycle::G81, GCodeEntry::Feed, "Zahl zu groß bitte neu eingeben !"},
        {GCodeEntry::SpindleSpeed, "1500,5", DrillCycle::G81, GCodeEntry::SpindleSpeed, "Bitte Drehzahl von 1 - 100000 eingeben !"},
        {GCodeEntry::SpindleSpeed, "0", DrillCycle::G81, GCodeEntry::SpindleSpeed, "Bitte Drehzahl von 1 - 100000 eingeben !"},
        {GCodeEntry::SafeHeight, "1", DrillCycle::G81, GCodeEntry::RPlane,
         "Die R-Ebene darf nicht über der Sicherheitshöhe liegen, bitte neu eingeben !"},
        {GCodeEntry::SafeHeight, "2", DrillCycle::G81, GCodeEntry::Feed, ""},  // R at the safe height
        {GCodeEntry::Depth, "2", DrillCycle::G81, GCodeEntry::Depth, "Die Tiefe muss unter der R-Ebene liegen, bitte neu eingeben !"},
        {GCodeEntry::Depth, "-3000000", DrillCycle::G81, GCodeEntry::Depth, "Zahl zu groß bitte neu eingeben !"},
        {GCodeEntry::Peck, "0", DrillCycle::G81, GCodeEntry::Feed, ""},
        {GCodeEntry::Peck, "0", DrillCycle::G83, GCodeEntry::Peck, "Zahl zu klein bitte neu eingeben !"},
        {GCodeEntry::Peck, "", DrillCycle::G83, GCodeEntry::Peck, "Keine Zahl bitte neu eingeben !"},
    };
    for (const Case& c : cases) {
        GCodeChoices choices = good;
        choices[c.entry] = QString::fromUtf8(c.text);
        choices.cycle = c.cycle;
        const GCodeCheck check = checkGCodeChoices(choices);
        SCOPED_TRACE(gcodeEntryKey(c.entry).toStdString() + "=" + c.text);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.options.has_value(), *c.message == 0);
        if (!check.options) {
            EXPECT_EQ(check.entry, c.named);
        }
    }

    GCodeChoices arithmetic = good;
    arithmetic[GCodeEntry::Depth] = QStringLiteral("-2*2,5");
    const GCodeCheck result = checkGCodeChoices(arithmetic);
    ASSERT_TRUE(result.options);
    EXPECT_EQ(result.options->depth, -5);
    EXPECT_EQ(result.shown[GCodeEntry::Depth], QStringLiteral("-5"));
}

// What the settings file gave: good texts are kept as they stand, the rest are the unit's
// defaults.
TEST(PlanExport, RememberedChoicesFallBackToTheDefaults)
{
    const GCodeChoices mm = defaultGCodeChoices(LengthUnit::Millimetre);
    std::array<QString, kGCodeEntryCount> texts{QStringLiteral("250"), QStringLiteral("abc"), QStringLiteral("15,5"),
                                                QStringLiteral(""),    QStringLiteral("-8"),  QStringLiteral("-1")};
    GCodeChoices expected = mm;
    expected[GCodeEntry::Feed] = QStringLiteral("250");
    expected[GCodeEntry::SafeHeight] = QStringLiteral("15,5");
    expected[GCodeEntry::Depth] = QStringLiteral("-8");
    expected.cycle = DrillCycle::G83;
    expected.toolChanges = false;
    EXPECT_EQ(rememberedGCodeChoices(texts, QStringLiteral("g83"), QStringLiteral("false"), LengthUnit::Millimetre), expected);
    EXPECT_EQ(rememberedGCodeChoices({}, QStringLiteral("G84"), QStringLiteral("ja"), LengthUnit::Millimetre), mm);
    EXPECT_EQ(rememberedGCodeChoices({}, {}, {}, LengthUnit::Inch), defaultGCodeChoices(LengthUnit::Inch));
    EXPECT_EQ(defaultGCodeChoices(LengthUnit::Inch)[GCodeEntry::SafeHeight], QStringLiteral("0,4"));
    EXPECT_EQ(gcodeSettingsSection(LengthUnit::Inch), QStringLiteral("G-Code Zoll"));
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
