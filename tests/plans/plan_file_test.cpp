// The plan file: every kind of step written and read back to the same plan, the file as
// this program writes it, a hand-written file with comments and its own spacing written
// back byte for byte (and, once changed, with the unchanged parts kept), damaged lines with
// their messages, Windows-1252 and UTF-8, and the file operations' messages.

#include "plans/PlanDocument.h"
#include "plans/PlanFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// Lines written with "\n" in the test, CR LF in the file.
QByteArray crlf(const char* text) { return QByteArray(text).replace("\n", "\r\n"); }

// Latin-1 gives every byte exactly one character, so two byte arrays are equal just when their
// readable forms are. Comparing these instead of the raw bytes loses nothing and lets a failed
// check print text.
QString readable(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// An axis passed as std::nullopt is one the step does not move, which is not the same as 0: a step
// taught with X and Z only is written as "Position X=... Z=..." without Y or B.
PlanStep position(std::optional<double> x, std::optional<double> y, std::optional<double> z, std::optional<double> b)
{
    PlanStep s;
    s.x = x;
    s.y = y;
    s.z = z;
    s.b = b;
    return s;
}

// Other tests pick steps out of this list by index: 0 is the full position, 4 the row, 5 the grid.
// A new step goes to the end, or the expected text in IsWrittenAsTheFormatSays no longer fits.
std::vector<PlanStep> everyKindOfStep()
{
    PlanStep full = position(10, 20.5, -3, 90);
    full.note = QStringLiteral("Spannen, Anschlag links");
    full.tool = 3;
    full.zeroPoint = 1;
    full.tolerance = 0.02;
    PlanStep zOnly = position(std::nullopt, std::nullopt, -12.345, std::nullopt);
    // Zero point 0 is a value of its own, unlike a step that names no zero point. It must come
    // back as 0 and not as an empty optional, which a writer or reader testing the number for zero
    // would get wrong.
    zOnly.zeroPoint = 0;
    // Digits a double carries beyond 15, and a very small value.
    PlanStep digits = position(0.1 + 0.2, 1e-7, std::nullopt, 359.99999999999994);
    // defaultStep fills in what is not set here. The expected text further down relies on this:
    // the row, whose Y and count are left alone, is written with Y=0 and Anzahl=3, and the grid
    // with X=0 Y=0 Winkel=0 Abstand=10.
    PlanStep circle = defaultStep(StepKind::Circle);
    circle.x = 50;
    circle.y = 40;
    circle.diameter = 80;
    circle.count = 6;
    circle.angle = 15;
    circle.note = QStringLiteral("Lochkreis für die Schrauben – M8 (Ø 6,8)");
    PlanStep row = defaultStep(StepKind::Row);
    row.x = -5.5;
    row.angle = 30;
    row.spacing = 12.5;
    row.tool = 10;
    PlanStep grid = defaultStep(StepKind::Grid);
    grid.count = 4;
    grid.rowSpacing = 8;
    grid.rowCount = 3;
    grid.frameOnly = true;
    PlanStep division = defaultStep(StepKind::Division);
    division.count = 8;
    division.angle = -22.5;
    division.tolerance = 0.1;
    // The quotes, the semicolon and the equals sign are characters with a meaning elsewhere in the
    // file: a semicolon starts a comment line and an equals sign parts key and value. Inside a
    // note they have to come back as plain text.
    division.note = QStringLiteral("  Teilapparat: \"B\" ; = fest  ");  // taken as one line without the outer blanks
    division.note = oneLine(division.note);
    return {full, zOnly, digits, circle, row, grid, division};
}

TEST(PlanFile, EveryKindOfStepReadsBackAsWritten)
{
    // The numbers of a step stand in the plan's unit and are not converted on the way to the file,
    // so the same steps serve for both units and the unit itself is part of the comparison.
    for (LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch}) {
        Plan all;
        all.name = QStringLiteral("Flansch DN50");
        all.toolFile = QStringLiteral("Werkzeuge/Flansch.tol");
        all.unit = unit;
        // Each step is read back twice: alone, so that a failure points to one kind of step, and
        // after the loop together with all others. The growing plan also lends its name, tool file
        // and unit to the single-step plan.
        for (const PlanStep& step : everyKindOfStep()) {
            SCOPED_TRACE(kindKeyword(step.kind).toStdString() + " " + step.note.toStdString());
            // Only a step that is valid by itself can be expected to read back. Checking this
            // first separates a mistake in the list above from a fault in writing or reading.
            ASSERT_EQ(stepProblem(step), std::nullopt);
            Plan one = all;
            one.steps = {step};
            const PlanParse read = parsePlan(planFileBytes(one));
            ASSERT_TRUE(read.plan) << read.message.toStdString();
            // The comparison is exact, without a tolerance. 0.1 + 0.2 is the double
            // 0.30000000000000004, so writing it with 15 digits would give 0.3 and fail here; the
            // writer has to put out enough digits to get the same double back.
            EXPECT_EQ(*read.plan, one);
            all.steps.push_back(step);
        }
        // With all steps in one file, a value carried over from one step to the next would show:
        // the first step has tool 3 and a tolerance, the second names neither and must still have
        // neither after reading.
        const PlanParse read = parsePlan(planFileBytes(all));
        ASSERT_TRUE(read.plan) << read.message.toStdString();
        EXPECT_EQ(*read.plan, all);
    }
}

TEST(PlanFile, IsWrittenAsTheFormatSays)
{
    Plan plan;
    plan.name = QStringLiteral("Flansch");
    plan.toolFile = QStringLiteral("Flansch.tol");
    plan.unit = LengthUnit::Inch;
    plan.steps = {everyKindOfStep()[0], everyKindOfStep()[4], everyKindOfStep()[5]};
    // The note gets an umlaut so that the expected bytes also fix the encoding of a new file: the
    // ü is the single byte FC of Windows-1252, not the two bytes of UTF-8.
    plan.steps[0].note = QStringLiteral("Spannen, Anschlag rechts, Backe prüfen");
    // The four header lines are written even when empty, as Nullpunktdatei= shows, while the lines
    // of a step appear only for values it has: step 2 has a tool but no note. The literal is split
    // after \xFC because a hex escape takes in every hex digit that follows, and the f and e of
    // "fen" are such digits.
    EXPECT_EQ(readable(planFileBytes(plan)), readable(crlf("Sorvana Arbeitsplan 1\n"
                                                           "Name=Flansch\n"
                                                           "Werkzeugdatei=Flansch.tol\n"
                                                           "Nullpunktdatei=\n"
                                                           "Einheit=Zoll\n"
                                                           "\n"
                                                           "Schritt 1\n"
                                                           "Hinweis=Spannen, Anschlag rechts, Backe pr\xFC" "fen\n"
                                                           "Werkzeug=3\n"
                                                           "Nullpunkt=1\n"
                                                           "Toleranz=0,02\n"
                                                           "Position X=10 Y=20,5 Z=-3 B=90\n"
                                                           "\n"
                                                           "Schritt 2\n"
                                                           "Werkzeug=10\n"
                                                           "Lochreihe X=-5,5 Y=0 Winkel=30 Abstand=12,5 Anzahl=3\n"
                                                           "\n"
                                                           "Schritt 3\n"
                                                           "Lochfeld X=0 Y=0 Winkel=0 Abstand=10 Anzahl=4 "
                                                           "Reihenabstand=8 Reihen=3 Rahmen=ja\n"
                                                           "\n")));
}

// Written by hand, in Windows-1252: comments, blanks around '=', keys in small letters, no
// zero-point file, the angle of the circle left out, no line end after the last line.
const QByteArray kHandWritten = crlf("; Arbeitsplan f\xFCr den Flansch\n"
                                     "sorvana arbeitsplan 1\n"
                                     "Name = Flansch DN50\n"
                                     "Einheit=mm\n"
                                     "Werkzeugdatei=Werkzeuge\\Flansch.tol\n"
                                     "\n"
                                     "Schritt 1\n"
                                     "  Hinweis=Spannen, Anschlag links\n"
                                     "Werkzeug = 3\n"
                                     "position x=10   y=20,50\n"
                                     "\n"
                                     "; die Schrauben\n"
                                     "Schritt 2\n"
                                     "Lochkreis X=50 Y=40 Durchmesser=80 Anzahl=6");

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own, which is deleted with the fixture. File names can therefore repeat from test to test.
struct PlanFolder : ::testing::Test {
    QTemporaryDir folder;
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)); }
    // Truncate replaces a file already there, which lets openHandWritten restore its starting
    // state over a file that an earlier case has saved. A failed ASSERT leaves only this helper;
    // the calling test is marked as failed but runs on.
    void write(const QString& file, const QByteArray& bytes) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened reads as empty, so a missing file shows up in the caller's
    // comparison as a difference from the expected text.
    QByteArray read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
    // returns a document. EXPECT records the failure instead, and an empty document is returned so
    // that a missing one is never dereferenced.
    PlanDocument openHandWritten() const
    {
        const QString file = path("Flansch.plan");
        write(file, kHandWritten);
        PlanOpen opened = PlanDocument::open(file);
        EXPECT_TRUE(opened.document) << opened.message.toStdString();
        return opened.document ? *opened.document : PlanDocument();
    }
};

TEST_F(PlanFolder, HandWrittenFileIsReadAndSavedBackByteForByte)
{
    PlanDocument document = openHandWritten();
    const Plan& plan = document.plan();
    EXPECT_EQ(plan.name, QStringLiteral("Flansch DN50"));
    EXPECT_EQ(plan.toolFile, QStringLiteral("Werkzeuge\\Flansch.tol"));
    // The plan keeps the path as the file has it, with the backslash. Only resolving it turns the
    // backslash into a folder separator and makes the path relative to the folder of the plan
    // file, not to the working directory.
    EXPECT_EQ(resolvePlanPath(document.path(), plan.toolFile), path("Werkzeuge/Flansch.tol"));
    EXPECT_EQ(plan.zeroPointFile, QString());
    ASSERT_EQ(plan.steps.size(), 2u);
    EXPECT_EQ(plan.steps[0].note, QStringLiteral("Spannen, Anschlag links"));
    EXPECT_EQ(plan.steps[0].tool, 3);
    EXPECT_EQ(plan.steps[0].x, 10);
    EXPECT_EQ(plan.steps[0].y, 20.5);
    // Z is not in the line, so the step leaves that axis alone. A 0 here would turn the missing
    // axis into a target. The angle left out of the circle below is different: it does read as 0.
    EXPECT_EQ(plan.steps[0].z, std::nullopt);
    EXPECT_EQ(plan.steps[1].kind, StepKind::Circle);
    EXPECT_EQ(plan.steps[1].angle, 0);
    EXPECT_FALSE(document.changed());

    // Saving an unchanged document must give back the lines as they were read. Written anew from
    // the values, "y=20,50" would become "Y=20,5", the small letters and extra blanks would go,
    // and the last line would gain a line end.
    EXPECT_EQ(document.save(), std::nullopt);
    EXPECT_EQ(readable(read(document.path())), readable(kHandWritten));
    // Changed and changed back is no change either.
    ASSERT_EQ(document.setField(0, StepField::X, QStringLiteral("11")), std::nullopt);
    EXPECT_TRUE(document.changed());
    // The field takes a calculation: 20/2 gives 10, the X the file was opened with. changed() thus
    // answers by comparing the plan with the saved one and does not merely remember that an edit
    // took place.
    ASSERT_EQ(document.setField(0, StepField::X, QStringLiteral("20/2")), std::nullopt);
    EXPECT_FALSE(document.changed());
    EXPECT_EQ(document.saveAs(path("Kopie.plan")), std::nullopt);
    EXPECT_EQ(readable(read(path("Kopie.plan"))), readable(kHandWritten));
}

TEST_F(PlanFolder, ChangedFileKeepsWhatDidNotChange)
{
    const QByteArray header = crlf("; Arbeitsplan f\xFCr den Flansch\n"
                                   "sorvana arbeitsplan 1\n"
                                   "Name = Flansch DN50\n"
                                   "Einheit=mm\n"
                                   "Werkzeugdatei=Werkzeuge\\Flansch.tol\n"
                                   "\n");
    // The empty line at the end belongs to step 1 and goes where the step goes: when step 2 is
    // moved up, it ends up at the end of the file, and when step 1 is removed, it disappears too.
    const QByteArray step1 = crlf("Schritt 1\n"
                                  "  Hinweis=Spannen, Anschlag links\n"
                                  "Werkzeug = 3\n"
                                  "position x=10   y=20,50\n"
                                  "\n");
    // The change is a function returning void so that it can use ASSERT macros. If one fails, only
    // the change is left early and the loop below carries on with the case.
    struct Case {
        const char* what;
        std::function<void(PlanDocument&)> change;
        QByteArray expected;
    };
    // A step's own lines run from the comment above it to the empty line after it. An edited step
    // is written anew below its comment, in full, which is why Winkel=0 appears in the first case.
    // A moved step keeps its text except for its number, and the last line, which had no line end,
    // gets one as soon as another step follows it.
    const Case cases[] = {
        {"the note of step 2: its lines are new, the comment above it stays",
         [](PlanDocument& d) { ASSERT_EQ(d.setField(1, StepField::Note, QStringLiteral("Bohren Ø 6,8")), std::nullopt); },
         header + step1
             + crlf("; die Schrauben\n"
                    "Schritt 2\n"
                    "Hinweis=Bohren \xD8 6,8\n"
                    "Lochkreis X=50 Y=40 Durchmesser=80 Anzahl=6 Winkel=0\n"
                    "\n")},
        {"the name and a new zero-point file: one line rewritten, one added after the first",
         [](PlanDocument& d) {
             ASSERT_EQ(d.setName(QStringLiteral("Flansch DN60")), std::nullopt);
             ASSERT_EQ(d.setZeroPointFile(QStringLiteral("Flansch.nul")), std::nullopt);
         },
         crlf("; Arbeitsplan f\xFCr den Flansch\n"
              "sorvana arbeitsplan 1\n"
              "Nullpunktdatei=Flansch.nul\n"
              "Name=Flansch DN60\n"
              "Einheit=mm\n"
              "Werkzeugdatei=Werkzeuge\\Flansch.tol\n"
              "\n")
             + step1
             + crlf("; die Schrauben\n"
                    "Schritt 2\n"
                    "Lochkreis X=50 Y=40 Durchmesser=80 Anzahl=6")},
        {"step 2 moved up: each step keeps its lines and its comment, renumbered",
         [](PlanDocument& d) { ASSERT_TRUE(d.moveStepUp(1)); },
         header
             + crlf("; die Schrauben\n"
                    "Schritt 1\n"
                    "Lochkreis X=50 Y=40 Durchmesser=80 Anzahl=6\n"
                    "Schritt 2\n"
                    "  Hinweis=Spannen, Anschlag links\n"
                    "Werkzeug = 3\n"
                    "position x=10   y=20,50\n"
                    "\n")},
        {"step 1 removed, a position taught: the new step after the last line",
         [](PlanDocument& d) {
             d.removeStep(0);
             // 1.23456 is rounded to 1.2346 when the position is taken into the plan and not when
             // the file is written: the writer keeps all digits, and the plan read back below has
             // to equal the one the document held before saving.
             ASSERT_EQ(d.appendTaughtPosition({1.23456, std::nullopt, -2, std::nullopt, std::nullopt}), std::nullopt);
         },
         header
             + crlf("; die Schrauben\n"
                    "Schritt 1\n"
                    "Lochkreis X=50 Y=40 Durchmesser=80 Anzahl=6\n"
                    "Schritt 2\n"
                    "Position X=1,2346 Z=-2\n"
                    "\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the hand-written file again; opening it overwrites what the case
        // before has saved under the same name.
        PlanDocument document = openHandWritten();
        c.change(document);
        ASSERT_TRUE(document.changed());
        const Plan changed = document.plan();
        ASSERT_EQ(document.save(), std::nullopt);
        EXPECT_FALSE(document.changed());
        const QByteArray written = read(document.path());
        EXPECT_EQ(readable(written), readable(c.expected));
        // Matching text alone would not show that the kept and the new lines still mean the same
        // plan, so the saved bytes are also read back and compared with the plan as it was before
        // saving.
        const PlanParse again = parsePlan(written);
        ASSERT_TRUE(again.plan) << again.message.toStdString();
        EXPECT_EQ(*again.plan, changed);
    }
}

TEST(PlanFile, DamagedLinesAreSaidWithTheirLine)
{
    const QByteArray head = crlf("Sorvana Arbeitsplan 1\nEinheit=mm\n");  // lines 1 and 2
    QByteArray tooManySteps = head;
    for (int i = 0; i <= kMostPlanSteps; ++i)  // step 1001 starts on line 3 + 2 x 1000
        tooManySteps += crlf("Schritt\nPosition X=1\n");
    struct Case {
        QByteArray bytes;
        int line;
        QString message;
    };
    const QString notAPlan = QStringLiteral("Das ist kein Arbeitsplan: die erste Angabe muss \"Sorvana Arbeitsplan 1\" lauten.");
    // The line reported is the one to correct: for a key given twice the second one, with the
    // first named in the message, for a step without a target the line where the step starts, for
    // a missing value the line of the pattern. The third entry passes its length because it starts
    // with a zero byte, at which a plain literal would end. The grid of 200 x 51 = 10200 holes is
    // over the limit although each count is allowed by itself.
    const Case cases[] = {
        {"", 1, notAPlan},
        {"Position;Fehler\r\n0;0\r\n", 1, notAPlan},
        {QByteArray("\x00\xFF\xFE\x01", 4), 1, notAPlan},
        {crlf("; Kommentar\n\nEinheit=mm\n"), 3, notAPlan},
        {crlf("Sorvana Arbeitsplan 2\n"), 1, QStringLiteral("Arbeitspläne der Version 2 kann dieses Programm nicht lesen.")},
        {crlf("Sorvana Arbeitsplan 1\nName=Flansch\n"), 2, QStringLiteral("Einheit=mm oder Einheit=Zoll fehlt.")},
        {crlf("Sorvana Arbeitsplan 1\nName=x\nSchritt 1\nPosition X=1\n"), 3,
         QStringLiteral("Vor dem ersten Schritt fehlt Einheit=mm oder Einheit=Zoll.")},
        {crlf("Sorvana Arbeitsplan 1\nEinheit=cm\n"), 2, QStringLiteral("Einheit=cm: Erwartet wird mm oder Zoll.")},
        {crlf("Sorvana Arbeitsplan 1\nEinheit=mm\neinheit=Zoll\n"), 3, QStringLiteral("Einheit= steht schon in Zeile 2.")},
        {head + crlf("Hinweis=Spannen\n"), 3, QStringLiteral("Hinweis= steht vor dem ersten Schritt.")},
        {head + crlf("Position X=1\n"), 3, QStringLiteral("Position steht vor dem ersten Schritt.")},
        {head + crlf("Schritt\nName=x\n"), 4, QStringLiteral("Name= gehört vor den ersten Schritt.")},
        {head + crlf("Schritt\nBohren X=1\n"), 4, QStringLiteral("Unbekannte Angabe \"Bohren X=1\".")},
        {head + crlf("Schritt 1\nHinweis=x\n\nSchritt 2\nPosition X=1\n"), 3,
         QStringLiteral("Schritt 1 hat weder eine Position noch ein Lochbild.")},
        {head + crlf("Schritt 1\nPosition X=1\nSchritt 2\n; nichts\n"), 5,
         QStringLiteral("Schritt 2 hat weder eine Position noch ein Lochbild.")},
        {head + crlf("Schritt\nHinweis=a\nHinweis=b\nPosition X=1\n"), 5,
         QStringLiteral("Hinweis= steht in diesem Schritt schon in Zeile 4.")},
        {head + crlf("Schritt\nPosition X=1\nLochreihe X=0 Y=0 Abstand=5 Anzahl=2\n"), 5,
         QStringLiteral("Der Schritt hat schon ein Ziel in Zeile 4: ein Schritt führt zu einer Position oder durch ein "
                        "Lochbild.")},
        {head + crlf("Schritt\nPosition X=1.5\n"), 4,
         QStringLiteral("X=: \"1.5\" ist keine Zahl (mit Dezimalkomma schreiben, z. B. 12,5).")},
        {head + crlf("Schritt\nPosition X=zehn\n"), 4, QStringLiteral("X=: \"zehn\" ist keine Zahl.")},
        {head + crlf("Schritt\nPosition X 10\n"), 4, QStringLiteral("Erwartet wird Name=Wert, nicht \"X\".")},
        {head + crlf("Schritt\nPosition X=1 x=2\n"), 4, QStringLiteral("X= steht zweimal.")},
        {head + crlf("Schritt\nPosition\n"), 4,
         QStringLiteral("Eine Position braucht mindestens eine der Achsen X, Y, Z und B.")},
        {head + crlf("Schritt\nPosition X=2000000\n"), 4, QStringLiteral("X=2000000: Der Betrag darf höchstens 1000000 sein.")},
        {head + crlf("Schritt\nWerkzeug=11\nPosition X=1\n"), 4,
         QStringLiteral("Werkzeug=11: Erwartet wird eine ganze Zahl von 0 bis 10.")},
        {head + crlf("Schritt\nNullpunkt=eins\nPosition X=1\n"), 4,
         QStringLiteral("Nullpunkt=eins: Erwartet wird eine ganze Zahl von 0 bis 10.")},
        {head + crlf("Schritt\nToleranz=abc\nPosition X=1\n"), 4, QStringLiteral("Toleranz=: \"abc\" ist keine Zahl.")},
        {head + crlf("Schritt\nToleranz=-0,1\nPosition X=1\n"), 4,
         QStringLiteral("Toleranz=-0,1: Die Toleranz muss zwischen 0 und 100 liegen.")},
        {head + crlf("Schritt\nLochreihe X=0 Y=0 Anzahl=2\n"), 4, QStringLiteral("Abstand= fehlt.")},
        {head + crlf("Schritt\nLochkreis X=0 Y=0 Durchmesser=10 Anzahl=4 Tiefe=3\n"), 4,
         QStringLiteral("Lochkreis kennt kein Tiefe=.")},
        {head + crlf("Schritt\nLochkreis X=0 Y=0 Durchmesser=0 Anzahl=4\n"), 4,
         QStringLiteral("Durchmesser=0: Der Durchmesser muss größer als 0 sein.")},
        {head + crlf("Schritt\nTeilung B Anzahl=0\n"), 4, QStringLiteral("Anzahl=0: Erwartet wird eine ganze Zahl von 1 bis 10000.")},
        {head + crlf("Schritt\nLochreihe X=0 Y=0 Abstand=5 Anzahl=2,5\n"), 4,
         QStringLiteral("Anzahl=2,5: Erwartet wird eine ganze Zahl von 1 bis 10000.")},
        {head + crlf("Schritt\nLochfeld X=0 Y=0 Abstand=1 Anzahl=200 Reihenabstand=1 Reihen=51\n"), 4,
         QStringLiteral("Das Lochfeld hat mehr als 10000 Löcher.")},
        {head + crlf("Schritt\nLochfeld X=0 Y=0 Abstand=1 Anzahl=2 Reihenabstand=1 Reihen=2 Rahmen=vielleicht\n"), 4,
         QStringLiteral("Rahmen=vielleicht: Erwartet wird ja oder nein.")},
        {head + crlf("Schritt\nHinweis=") + QByteArray(kMostNoteCharacters + 1, 'a') + crlf("\nPosition X=1\n"), 4,
         QStringLiteral("Der Hinweis ist länger als 1000 Zeichen.")},
        // Comments and empty lines count as lines.
        {crlf("; Kommentar\n\nSorvana Arbeitsplan 1\nEinheit=Zoll\n; noch einer\nSchritt\nPosition Q=1\n"), 7,
         QStringLiteral("Position kennt kein Q=.")},
        {tooManySteps, 2003, QStringLiteral("Ein Arbeitsplan hat höchstens 1000 Schritte.")},
    };
    for (const Case& c : cases) {
        // The trace is cut to 200 bytes because the plan with too many steps has 1001 x 23 bytes,
        // about 23 KB, which would bury the failure message.
        SCOPED_TRACE(c.bytes.left(200).toStdString());
        const PlanParse read = parsePlan(c.bytes);
        EXPECT_FALSE(read.plan);
        EXPECT_EQ(read.line, c.line);
        EXPECT_EQ(read.message, QStringLiteral("Zeile %1: ").arg(c.line) + c.message);
    }
    // Apart from its size this would be a valid plan, two header lines and one long comment, so
    // only the size limit can reject it. The message has no "Zeile" in front, as no single line is
    // to blame.
    const PlanParse huge = parsePlan(head + QByteArray(kMostPlanFileBytes, ';'));
    EXPECT_FALSE(huge.plan);
    EXPECT_EQ(huge.message, QStringLiteral("Die Datei ist größer als 1 MB."));
}

TEST(PlanFile, UmlautsInWindows1252AndInUtf8)
{
    const QString note = QStringLiteral("Späne entfernen, Maß prüfen");
    const QByteArray head = crlf("Sorvana Arbeitsplan 1\nEinheit=mm\nSchritt\nHinweis=");
    const QByteArray target = crlf("\nPosition X=1\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        PlanEncoding encoding;
    };
    // The byte E4 followed by an n is not valid UTF-8, so the first file can be told from the
    // second although neither has a mark. Everything around the note is plain ASCII and the same
    // in all three.
    const Case cases[] = {
        {"Windows-1252", head + "Sp\xE4ne entfernen, Ma\xDF pr\xFC" "fen" + target, PlanEncoding::Windows1252},
        {"UTF-8", head + note.toUtf8() + target, PlanEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + head + note.toUtf8() + target, PlanEncoding::Utf8WithMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlanParse read = parsePlan(c.bytes);
        ASSERT_TRUE(read.plan) << read.message.toStdString();
        EXPECT_EQ(read.plan->steps[0].note, note);
        EXPECT_EQ(read.source.encoding, c.encoding);
        // Changed, it is written in the encoding it came in.
        Plan changed = *read.plan;
        changed.steps.push_back(changed.steps[0]);
        changed.steps[1].note = QStringLiteral("Grat am Übergang");
        // Passing the source keeps the encoding. Without it the choice would be made afresh from
        // the characters, and the UTF-8 file would turn into Windows-1252, since all of its
        // characters fit there.
        const QByteArray written = planFileBytes(changed, &read.source);
        EXPECT_EQ(decodePlanBytes(written).encoding, c.encoding);
        EXPECT_TRUE(written.contains(c.encoding == PlanEncoding::Windows1252 ? QByteArray("Grat am \xDC" "bergang")
                                                                             : QStringLiteral("Grat am Übergang").toUtf8()));
        // An optional compared with a plan is unequal when it is empty, so a file that cannot be
        // read fails the check instead of being dereferenced.
        EXPECT_EQ(parsePlan(written).plan, changed);
    }

    // A new file: Windows-1252 while it can carry every character, else UTF-8 with its mark.
    Plan plan;
    // The result is dereferenced unchecked because the loop above has already read the same bytes,
    // and its ASSERT would have ended the test had that failed.
    plan.steps = {parsePlan(cases[0].bytes).plan->steps[0]};
    EXPECT_EQ(decodePlanBytes(planFileBytes(plan)).encoding, PlanEncoding::Windows1252);
    EXPECT_TRUE(planFileBytes(plan).contains("Sp\xE4ne entfernen, Ma\xDF pr\xFC" "fen"));
    // Windows-1252 has no arrow, so this one character moves the whole file to UTF-8.
    plan.steps[0].note = QStringLiteral("Späne → Behälter");
    EXPECT_TRUE(planFileBytes(plan).startsWith("\xEF\xBB\xBFSorvana Arbeitsplan 1\r\n"));
    EXPECT_EQ(parsePlan(planFileBytes(plan)).plan, plan);
    // Windows-1252 bytes that would read as other text in UTF-8 ("Ã¼" is "ü" there).
    plan.steps[0].note = QStringLiteral("Ã¼");
    // Fitting into Windows-1252 is thus not enough: this note would be the bytes C3 BC, which are
    // also valid UTF-8. Without the mark the file would come back with a different note.
    EXPECT_EQ(decodePlanBytes(planFileBytes(plan)).encoding, PlanEncoding::Utf8WithMark);
    EXPECT_EQ(parsePlan(planFileBytes(plan)).plan, plan);
}

TEST_F(PlanFolder, FileFailuresNameTheFile)
{
    const QString missing = path("fehlt.plan");
    EXPECT_EQ(PlanDocument::open(missing).message,
              QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(missing)));
    // A folder exists but cannot be read as a file, and gets the same message as a missing file.
    EXPECT_EQ(PlanDocument::open(folder.path()).message,
              QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(folder.path())));

    const QString damaged = path("kaputt.plan");
    write(damaged, crlf("Sorvana Arbeitsplan 1\nEinheit=mm\nSchritt\nPosition X=a\n"));
    EXPECT_EQ(PlanDocument::open(damaged).message,
              QStringLiteral("Der Arbeitsplan %1 kann nicht geöffnet werden.\nZeile 4: X=: \"a\" ist keine Zahl.")
                  .arg(QDir::toNativeSeparators(damaged)));

    const QString huge = path("gross.plan");
    // One byte over the limit is enough. The message speaks of the size and not of a missing first
    // line, so the size counts before the content.
    write(huge, QByteArray(kMostPlanFileBytes + 1, ';'));
    EXPECT_EQ(PlanDocument::open(huge).message,
              QStringLiteral("Die Datei %1 ist größer als 1 MB und kein Arbeitsplan.").arg(QDir::toNativeSeparators(huge)));

    // A folder that may not be written: the message names the file, the old file stays.
    PlanDocument document = openHandWritten();
    ASSERT_EQ(document.setName(QStringLiteral("neu")), std::nullopt);
    // Only the folder loses its write permission; the plan file itself stays writable. Overwriting
    // it in place would still work, so the failure expected here means that saving has to create a
    // file in the folder, which is what keeps the old one whole when it fails.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(document.save(),
              QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(document.path())));
    EXPECT_TRUE(document.changed());
    // The folder needs its write permission back before the fixture can delete its contents. The
    // checks in between are EXPECTs, so this line is reached even when they fail.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(readable(read(document.path())), readable(kHandWritten));
    EXPECT_EQ(PlanDocument().save(), QStringLiteral("Der Arbeitsplan hat noch keinen Dateinamen."));
}

TEST(PlanFile, TheExampleOfTheFormatDescriptionIsAPlan)
{
    QFile doc(QStringLiteral(SORVANA_SOURCE_DIR "/docs/plan-format.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    const qsizetype begin = text.indexOf(QStringLiteral("```text\n"));
    ASSERT_GE(begin, 0);
    // The 8 is the length of the opening fence: three backticks, "text" and the line end. Starting
    // the search behind it keeps the opening fence from being found as the closing one.
    const qsizetype end = text.indexOf(QStringLiteral("```"), begin + 8);
    const QString example = text.mid(begin + 8, end - begin - 8);
    // The example is copied because replace changes the string it is called on. It goes through
    // the encoder with CR LF line ends so that the parser gets bytes like those of a plan file.
    const PlanParse read = parsePlan(encodePlanText(QString(example).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
                                                    PlanEncoding::Windows1252));
    ASSERT_TRUE(read.plan) << read.message.toStdString();
    // The count and the last kind tie this test to the example in the document: adding or
    // reordering steps there means changing these two checks as well.
    ASSERT_EQ(read.plan->steps.size(), 6u);
    EXPECT_EQ(read.plan->steps[5].kind, StepKind::Division);
}

}  // namespace
}  // namespace sorvana
