// The window "Arbeitsplan" in the whole set of windows on the offscreen platform: its menu
// item, its guide under the one arbiter beside Lochbild's, its positions in the hole log of
// the program folder, the last plan in the settings file, the plan of the command line and
// the offer of the last one once the start sequence is done.

#include "app/HelpRequests.h"
#include "app/ProgramWindows.h"
#include "platform/HelpViewer.h"
#include "platform/widgets/ChmHelpViewer.h"
#include "boltcircle/ui/TLochbild.h"
#include "plans/PlanRunState.h"
#include "plans/ui/TArbeitsplan.h"
#include "tools/ToolTable.h"
#include "tools/ui/TTooldaten.h"
#include "ui/ValueBox.h"
#include "zeropoints/ui/TNullpunktdaten.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace sorvana {
namespace {

struct PlanInProgram : test::WindowsFixture {
    TArbeitsplan& plan = windows.plans->window();
    TLochbild& patterns = *windows.holePatterns;

    PlanInProgram()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        for (AxisId axis : kAllAxes)
            core.settingsOf(axis).periodLength = 0.001;
        deviceDelivers();
    }
    // The machine at x / y mm (the spindle at z mm, B at b degrees on the scales).
    void machineAt(double x, double y, double z = 0, double b = 0)
    {
        core.sample.channelValue[channelOf(AxisId::X)] = x * 1000;
        core.sample.channelValue[channelOf(AxisId::Y)] = y * 1000;
        core.sample.channelValue[channelOf(AxisId::Z)] = z * 1000;
        core.sample.channelValue[channelOf(AxisId::B)] = b * 1000;
        w.SchleifeTimer();
    }
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    }
    template <typename T = QWidget>
    static T* control(QWidget* window, const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(control<QAbstractButton>(window, button), Qt::LeftButton);
    }
    QColor digitColour(AxisId axis) const { return w.block(axis).valueBox->palette().color(QPalette::WindowText); }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
    QString file(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    QString label(const char* name) { return control<QLabel>(&plan, name)->text(); }
    // The lines of the program's hole log after its header, without their line ends.
    QStringList holeLogLines() const
    {
        QFile log(file("Bohrprotokoll.csv"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.mid(1);
    }
    // A plan of `steps` in the program folder, opened in the window.
    void openPlanOf(const QByteArray& steps)
    {
        const QString path = file("Ablauf.plan");
        writeFile(path, "Sorvana Arbeitsplan 1\r\nName=Ablauf\r\nEinheit=mm\r\n" + steps);
        dialogs.chooseFile(path);
        click(&plan, "Oeffnen");
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Arbeitsplan|*.plan")});
        dialogs.shown.clear();
    }
    // The plan window open and active.
    void openPlanWindow()
    {
        showMainWindow();
        w.action("Arbeitsplan1")->trigger();
        activate(&plan);
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString lastPlanSetting() { return w.settingsFile().readString(QStringLiteral("Arbeitsplan"), QStringLiteral("Letzter Plan"), {}); }
    // The start sequence, and the event loop until `done`.
    ::testing::AssertionResult startUntil(const std::function<bool()>& done)
    {
        w.USB_Install();
        if (QTest::qWaitFor(done, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "boxes: " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
};

// Lochbild's row is under way when the operator takes up the plan's run: the digits follow
// the plan (its colours and its distance to go), not the row; back in Lochbild, the row
// speaks again. The plan's position goes into the program's hole log with the plan.
TEST_F(PlanInProgram, ThePlanAndLochbildDoNotSpeakAtOnce)
{
    showMainWindow();
    machineAt(0, 0);
    w.action("Lochbild1")->trigger();
    activate(&patterns);
    QTest::mouseClick(control<QRadioButton>(&patterns, "Lochreihe"), Qt::LeftButton);
    click(&patterns, "Start");  // 5 holes from 0 / 0, 10 apart
    machineAt(0, 0);
    ASSERT_EQ(digitColour(AxisId::X), QColor(Qt::green)) << "Lochbild's hole 1";

    // The plan: one position taught at 50 / 60, run for one part.
    w.action("Arbeitsplan1")->trigger();
    activate(&plan);
    machineAt(50, 60);
    click(&plan, "PositionUebernehmen");
    click(&plan, "Abarbeiten");
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    machineAt(0, 0);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red)) << "Lochbild's hole is not the plan's";
    machineAt(50, 60);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));
    // Restweg: position less the plan's target.
    control<QAbstractButton>(&plan, "Restweg")->click();
    EXPECT_TRUE(core.distanceToGo);
    machineAt(48, 60.5);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("-2,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("0,500"));

    // Lochbild taken up again: its hole 1 at 0 / 0 speaks.
    activate(&patterns);
    machineAt(0, 0);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    machineAt(50, 60);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red));

    // The plan's position done, in the hole log of the program folder; B is shown, so the
    // position taught has B (0) as well.
    activate(&plan);
    machineAt(50.004, 60);
    click(&plan, "Weiter");
    QFile log(file("Bohrprotokoll.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3) << "header, the position, nothing after the last line break";
    EXPECT_TRUE(lines[0].endsWith(";Einheit;Arbeitsplan;Teil;Teile;Schritt;Schritte\r")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(";Position;1;50,000;60,000;50,004;60,000;0,004;0,000;0,000;0,000;0,000;ja;mm;;1;1;1;1\r"))
        << lines[1].toStdString();
}

// "Werkzeuge → Arbeitsplan …", and what the window brings into force through the main
// window: tool 3 and zero point 0 asked and set there.
TEST_F(PlanInProgram, MenuItemAndWhatComesIntoForce)
{
    showMainWindow();
    QAction* item = w.action("Arbeitsplan1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Arbeitsplan …"));
    EXPECT_EQ(w.menu("Bearbeiten")->actions().last(), item) << "the last item of \"Werkzeuge\"";
    item->trigger();
    activate(&plan);
    const QString path = file("Werkzeug.plan");
    writeFile(path, "Sorvana Arbeitsplan 1\r\nEinheit=mm\r\nSchritt\r\nWerkzeug=3\r\nNullpunkt=0\r\nPosition X=1\r\n");
    w.setZeroPointSelectionText(QStringLiteral("2"));
    dialogs.chooseFile(path);
    click(&plan, "Oeffnen");
    EXPECT_EQ(lastPlanSetting(), path) << "remembered at once";
    dialogs.answer({true, true});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Arbeitsplan|*.plan"), QStringLiteral("Werkzeug 3 einsetzen?"),
                                            QStringLiteral("Nullpunkt 0 wählen?")}));
    EXPECT_EQ(w.toolNumberText(), QStringLiteral("3"));
    EXPECT_EQ(w.zeroPointSelectionText(), QStringLiteral("0"));
}

// "Zoll" switched during a run: the targets and the tolerance follow the digits (25,4 mm is
// 1 in, 0,02 mm 0,000787 in), and the plan's guide is not taken up by it: Lochbild, taken up
// last, keeps speaking.
TEST_F(PlanInProgram, TheRunFollowsZoll)
{
    showMainWindow();
    w.action("Arbeitsplan1")->trigger();
    activate(&plan);
    machineAt(25.4, 0);
    click(&plan, "PositionUebernehmen");
    click(&plan, "Abarbeiten");
    EXPECT_EQ(control<QLabel>(&plan, "ZielX")->text(), QStringLiteral("25,400"));
    w.action("Lochbild1")->trigger();
    activate(&patterns);
    QTest::mouseClick(control<QRadioButton>(&patterns, "Lochreihe"), Qt::LeftButton);
    click(&patterns, "Start");  // from 0 / 0
    w.action("Zoll1")->trigger();
    EXPECT_EQ(control<QLabel>(&plan, "ZielX")->text(), QStringLiteral("1,0000"));
    EXPECT_EQ(control<QLabel>(&plan, "Vorgaben")->text(), QStringLiteral("Werkzeug 0   Nullpunkt 0   Toleranz 0,000787 Zoll"));
    EXPECT_EQ(windows.guides.speaker(), &patterns.guide());
}

// The program's end with a plan changed and not saved: after "Ja" to the end the plan is
// offered to be saved, and saved through the dialog.
TEST_F(PlanInProgram, TheProgramsEndOffersToSaveAChangedPlan)
{
    showMainWindow();
    w.action("Arbeitsplan1")->trigger();
    activate(&plan);
    machineAt(5, 6);
    click(&plan, "PositionUebernehmen");
    const QString path = file("AmEnde.plan");
    dialogs.answer({true, true});
    dialogs.chooseFile(path);
    w.EndeClick();
    EXPECT_TRUE(core.state.closing);
    EXPECT_EQ(dialogs.texts().mid(0, 2), (QStringList{QStringLiteral("Soll das Programm verlassen werden ? "),
                                                       QStringLiteral("Der Arbeitsplan wurde geändert. Speichern?")}));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Position X=5 Y=6"));
}

// "--plan FILE" opens that plan in the window once the start sequence is done; a damaged
// one gets its message and no window.
TEST_F(PlanInProgram, ThePlanOfTheCommandLineOpensAtStart)
{
    const QString good = file("Gut.plan");
    writeFile(good, "Sorvana Arbeitsplan 1\r\nName=Gut\r\nEinheit=mm\r\n\r\nSchritt 1\r\nPosition X=1 Y=2\r\n");
    windows.plans->openAtStart(good);
    showMainWindow();
    ASSERT_TRUE(startUntil([&] { return plan.isVisible(); }));
    EXPECT_EQ(control<QLineEdit>(&plan, "Name")->text(), QStringLiteral("Gut"));
    EXPECT_EQ(lastPlanSetting(), good);
    EXPECT_EQ(dialogs.unscripted, 0) << "no offer of the last plan";
}

TEST_F(PlanInProgram, ADamagedPlanOfTheCommandLineIsSaid)
{
    const QString bad = file("Schlecht.plan");
    writeFile(bad, "Sorvana Arbeitsplan 1\r\nEinheit=cm\r\n");
    windows.plans->openAtStart(bad);
    showMainWindow();
    ASSERT_TRUE(startUntil([&] { return dialogs.texts().join(QString()).contains(QStringLiteral("Zeile 2")); }));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Der Arbeitsplan ") + QDir::toNativeSeparators(bad)
                                         + QStringLiteral(" kann nicht geöffnet werden.\nZeile 2: Einheit=cm: Erwartet "
                                                          "wird mm oder Zoll.")))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(plan.isVisible());
}

// Without "--plan" the last plan of the settings file is offered once the start sequence is
// done; "Ja" opens it.
TEST_F(PlanInProgram, TheLastPlanIsOfferedAtStart)
{
    const QString last = file("Letzter.plan");
    writeFile(last, "Sorvana Arbeitsplan 1\r\nName=Letzter\r\nEinheit=Zoll\r\n");
    ASSERT_TRUE(w.settingsFile().writeString(QStringLiteral("Arbeitsplan"), QStringLiteral("Letzter Plan"), last));
    showMainWindow();
    dialogs.answer({true});
    ASSERT_TRUE(startUntil([&] { return plan.isVisible(); }));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Letzten Arbeitsplan „") + QDir::toNativeSeparators(last)
                                         + QStringLiteral("“ öffnen?")))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(control<QLineEdit>(&plan, "Name")->text(), QStringLiteral("Letzter"));
    EXPECT_EQ(dialogs.unscripted, 0);
}

// A run of the last plan cut off in the last session at part 2, step 2 of 3: after "Ja" to
// the last plan the run is offered, "Ja" goes on there and the position goes into the
// program's hole log as part 2. The same plan changed since: not offered, said in the
// status bar.
struct CutOffInProgram : PlanInProgram {
    QString last = file("Serie.plan");
    QByteArray text = "Sorvana Arbeitsplan 1\r\nName=Serie\r\nEinheit=mm\r\nSchritt\r\nPosition X=10 Y=20\r\n"
                      "Schritt\r\nPosition X=30 Y=20\r\nSchritt\r\nPosition X=30 Y=40\r\n";

    // Where the last session's run stood, as its window kept it.
    void cutOff()
    {
        writeFile(last, text);
        const PlanOpen opened = PlanDocument::open(last);
        ASSERT_TRUE(opened.document);
        PlanRun run(opened.document->plan(), TargetDisplay{});
        ASSERT_EQ(run.start(3), std::nullopt);
        ASSERT_TRUE(run.goTo({2, 2, 1}));
        ASSERT_EQ(RunStateFile(folder.path()).keep(*runState(run, *opened.document)), std::nullopt);
        ASSERT_TRUE(w.settingsFile().writeString(QStringLiteral("Arbeitsplan"), QStringLiteral("Letzter Plan"), last));
    }
};

TEST_F(CutOffInProgram, TheRunGoesOnAfterTheLastPlan)
{
    ASSERT_NO_FATAL_FAILURE(cutOff());
    showMainWindow();
    dialogs.answer({true, true});
    ASSERT_TRUE(startUntil([&] { return plan.isVisible(); }));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Der Lauf des Arbeitsplans „Serie“ wurde bei Teil 2 von 3, "
                                                     "Schritt 2 von 3 unterbrochen. Dort weitermachen?"));
    EXPECT_EQ(control<QLabel>(&plan, "Teil")->text(), QStringLiteral("Teil 2 von 3"));
    for (AxisId axis : {AxisId::X, AxisId::Y})  // the start took the settings file's
        core.settingsOf(axis).periodLength = 0.001;
    deviceDelivers();  // the start found no unit of its own
    activate(&plan);
    machineAt(30, 20);
    click(&plan, "Weiter");
    QFile log(file("Bohrprotokoll.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.endsWith(";Position;1;30,000;20,000;30,000;20,000;0,000;0,000;;;;ja;mm;Serie;2;3;2;3\r\n"))
        << lines.toStdString();
}

TEST_F(CutOffInProgram, AChangedPlanIsSaidInTheStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(cutOff());
    writeFile(last, text + "; Spannmittel neu\r\n");
    showMainWindow();
    dialogs.answer({true});
    ASSERT_TRUE(startUntil([&] { return plan.isVisible(); }));
    EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.statusText(0), QStringLiteral("Der Arbeitsplan „Serie“ wurde seit dem unterbrochenen Lauf "
                                              "geändert: der Lauf wird nicht fortgesetzt."));
    EXPECT_TRUE(control<QWidget>(&plan, "Abarbeitung")->isHidden());
}

// ---- the plan's tables ------------------------------------------------------------------

// A plan in the folder "Teil" that names a tool table (tool 3: diameter 10) in its folder
// "Tabellen", written as on Windows, and a zero-point table (zero point 1: X 25) beside it;
// its one step brings tool 3 and zero point 1 and leads to X 40.
struct PlanTablesInProgram : PlanInProgram {
    QString partFolder = file("Teil");
    QString toolFile = file("Teil/Tabellen/Werkzeuge.tol");
    QString zeroPointFile = file("Teil/Teil.nul");

    PlanTablesInProgram()
    {
        QDir(folder.path()).mkpath(QStringLiteral("Teil/Tabellen"));
        // Tool file: 40 doubles, the diameters (each with its fine correction) first.
        writeFile(toolFile, doubles(40, 4, 10));
        // Zero-point file: X1..X10, Y1..Y10, Z1..Z10.
        writeFile(zeroPointFile, doubles(30, 0, 25));
    }
    // `count` little-endian doubles, all 0 but the one at `index`.
    static QByteArray doubles(int count, int index, double value)
    {
        QByteArray bytes(count * 8, '\0');
        const auto bits = qToLittleEndian(std::bit_cast<quint64>(value));
        std::memcpy(bytes.data() + index * 8, &bits, 8);
        return bytes;
    }
    // A plan in the folder "Teil" naming these files, opened in the window.
    QString openPlan(const char* name, const QString& tools, const QString& zeroPoints)
    {
        const QString path = QDir(partFolder).filePath(QString::fromLatin1(name));
        writeFile(path, "Sorvana Arbeitsplan 1\r\nWerkzeugdatei=" + tools.toUtf8() + "\r\nNullpunktdatei=" + zeroPoints.toUtf8()
                            + "\r\nEinheit=mm\r\nSchritt\r\nWerkzeug=3\r\nNullpunkt=1\r\nPosition X=40\r\n");
        dialogs.chooseFile(path);
        click(&plan, "Oeffnen");
        dialogs.shown.clear();
        return path;
    }
    bool running() { return !control<QWidget>(&plan, "Abarbeitung")->isHidden(); }
    QString toolText(int tool) const { return windows.toolTable.text(tool, ToolField::Diameter); }
};

const QString kToolQuestion = QStringLiteral("Werkzeug 3 einsetzen?");
const QString kZeroPointQuestion = QStringLiteral("Nullpunkt 1 wählen?");

// "Abarbeiten" opens the plan's tables through the table windows: the main window names
// their files, and X shows tool 3's radius and zero point 1. Started again with the same
// files in force, nothing is opened again: a change made to the table since stays.
TEST_F(PlanTablesInProgram, TheRunOpensThePlansTables)
{
    openPlanWindow();
    openPlan("Teil.plan", QStringLiteral("Tabellen\\Werkzeuge.tol"), QStringLiteral("Teil.nul"));
    dialogs.answer({true, true});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), (QStringList{kToolQuestion, kZeroPointQuestion}));
    ASSERT_TRUE(running());
    EXPECT_EQ(w.ToolDatei->text(), QStringLiteral("Werkzeuge.tol"));
    EXPECT_EQ(w.NullpDatei->text(), QStringLiteral("Teil.nul"));
    EXPECT_EQ(w.toolNumberText(), QStringLiteral("3"));
    EXPECT_EQ(w.zeroPointSelectionText(), QStringLiteral("1"));
    // At X 40: 40 − 25 with the radius compensation off while the plan guides; with "+",
    // 40 + 10 / 2 − 25.
    machineAt(40, 0);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("15,000"));
    QTest::mouseClick(w.block(AxisId::X).compensationItems[0], Qt::LeftButton);
    machineAt(40, 0);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("20,000"));
    EXPECT_FALSE(windows.toolTable.toolDataChanged()) << "the table is its file";
    EXPECT_FALSE(windows.zeroPointTable.zeroPointDataChanged);

    click(&plan, "Bearbeiten");
    windows.toolTable.setText(3, ToolField::Diameter, QStringLiteral("12"));
    dialogs.shown.clear();
    click(&plan, "Abarbeiten");
    EXPECT_TRUE(running());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(toolText(3), QStringLiteral("12"));
}

// Tables with unsaved changes are asked for, both before either is opened: "Nein" to one
// opens neither and starts no run; "Ja" to both opens them.
TEST_F(PlanTablesInProgram, UnsavedTablesAreAskedFor)
{
    openPlanWindow();
    openPlan("Teil.plan", QStringLiteral("Tabellen/Werkzeuge.tol"), QStringLiteral("Teil.nul"));
    windows.toolTable.setText(3, ToolField::Diameter, QStringLiteral("8"));
    windows.zeroPointTable.setCoordinate(1, AxisId::X, QStringLiteral("7"));
    const QStringList questions{
        QStringLiteral("Die Tooldaten wurden geändert. Trotzdem die Tooldaten des Arbeitsplans „") + toolFile
            + QStringLiteral("“ laden?"),
        QStringLiteral("Die Nullpunktdaten wurden geändert. Trotzdem die Nullpunktdaten des Arbeitsplans „") + zeroPointFile
            + QStringLiteral("“ laden?")};
    dialogs.answer({true, false});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), questions);
    EXPECT_FALSE(running());
    EXPECT_EQ(toolText(3), QStringLiteral("8"));
    EXPECT_EQ(windows.zeroPointTable.coordinate(1, AxisId::X), QStringLiteral("7"));
    EXPECT_EQ(w.ToolDatei->text(), QStringLiteral("Keine"));
    EXPECT_EQ(w.NullpDatei->text(), QStringLiteral("Keine"));

    dialogs.shown.clear();
    dialogs.answer({true, true, true, true});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), (questions + QStringList{kToolQuestion, kZeroPointQuestion}));
    EXPECT_TRUE(running());
    EXPECT_EQ(toolText(3), QStringLiteral("10"));
    EXPECT_EQ(windows.zeroPointTable.coordinate(1, AxisId::X), QStringLiteral("25"));
}

// A file of the plan that is missing or too short: the table window's message naming it,
// no run, and the tables, tool and zero point in force stay as they were, also where the
// plan's other file could be read.
TEST_F(PlanTablesInProgram, AMissingOrDamagedFileStartsNoRun)
{
    openPlanWindow();
    openPlan("Teil.plan", QStringLiteral("Tabellen/Werkzeuge.tol"), QStringLiteral("Teil.nul"));
    dialogs.answer({true, true});
    click(&plan, "Abarbeiten");
    ASSERT_TRUE(running());
    click(&plan, "Bearbeiten");
    writeFile(QDir(partFolder).filePath(QStringLiteral("Kurz.tol")), doubles(40, 4, 6).left(319));
    writeFile(QDir(partFolder).filePath(QStringLiteral("Andere.tol")), doubles(40, 4, 6));
    const struct {
        const char* plan;
        QString tools, zeroPoints;
        QString message;
    } cases[] = {
        {"Kurz.plan", QStringLiteral("Kurz.tol"), QStringLiteral("Teil.nul"),
         QStringLiteral("Die Datei ") + QDir(partFolder).filePath(QStringLiteral("Kurz.tol"))
             + QStringLiteral(" ist zu kurz: Lesen über das Dateiende hinaus.")},
        {"Fehlt.plan", QStringLiteral("Tabellen/Werkzeuge.tol"), QStringLiteral("Fehlt.nul"),
         QStringLiteral("Die Datei ") + QDir(partFolder).filePath(QStringLiteral("Fehlt.nul"))
             + QStringLiteral(" kann nicht gelesen werden.")},
        {"Andere.plan", QStringLiteral("Andere.tol"), QStringLiteral("Fehlt.nul"),
         QStringLiteral("Die Datei ") + QDir(partFolder).filePath(QStringLiteral("Fehlt.nul"))
             + QStringLiteral(" kann nicht gelesen werden.")},
    };
    for (const auto& c : cases) {
        openPlan(c.plan, c.tools, c.zeroPoints);
        click(&plan, "Abarbeiten");
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.plan;
        EXPECT_FALSE(running()) << c.plan;
        EXPECT_EQ(w.ToolDatei->text(), QStringLiteral("Werkzeuge.tol")) << c.plan;
        EXPECT_EQ(w.NullpDatei->text(), QStringLiteral("Teil.nul")) << c.plan;
        EXPECT_EQ(w.toolNumberText(), QStringLiteral("3")) << c.plan;
        EXPECT_EQ(w.zeroPointSelectionText(), QStringLiteral("1")) << c.plan;
        EXPECT_EQ(toolText(3), QStringLiteral("10")) << c.plan;
        EXPECT_EQ(windows.zeroPointTable.coordinate(1, AxisId::X), QStringLiteral("25")) << c.plan;
        machineAt(40, 0);
        EXPECT_EQ(digits(AxisId::X), QStringLiteral("15,000")) << c.plan;
    }
}

// The tables saved through their windows to the plan's files are the files in force: the
// run opens neither again, so what was changed after the save stays and is not asked for.
TEST_F(PlanTablesInProgram, TablesSavedToThePlansFilesAreNotOpenedAgain)
{
    openPlanWindow();
    openPlan("Teil.plan", QStringLiteral("Tabellen/Werkzeuge.tol"), QStringLiteral("Teil.nul"));
    windows.zeroPointTable.setCoordinate(1, AxisId::X, QStringLiteral("30"));
    const struct {
        QWidget* window;
        const char* save;
        QString file;
    } saves[] = {{windows.zeroPoints.get(), "Speichern_Nullpunktdaten", zeroPointFile},
                 {windows.tools.get(), "Speichern_Tooldaten", toolFile}};
    for (const auto& save : saves) {
        save.window->show();
        dialogs.chooseFile(save.file);
        click(save.window, save.save);
    }
    windows.toolTable.setText(3, ToolField::Diameter, QStringLiteral("4"));
    windows.zeroPointTable.setCoordinate(1, AxisId::X, QStringLiteral("31"));
    activate(&plan);
    dialogs.shown.clear();
    dialogs.answer({true, true});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), (QStringList{kToolQuestion, kZeroPointQuestion}));
    EXPECT_TRUE(running());
    EXPECT_EQ(toolText(3), QStringLiteral("4"));
    EXPECT_EQ(windows.zeroPointTable.coordinate(1, AxisId::X), QStringLiteral("31"));
    machineAt(40, 0);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("9,000"));
}

// ---- what the plan keeps and what the digits show ----------------------------------------

// Tool 3 is 50 long; its entry in the main window and "Längenkorrektur +" of Z as the
// operator sets them.
struct PlanWithToolsInProgram : PlanInProgram {
    PlanWithToolsInProgram() { windows.toolTable.setText(3, ToolField::Length, QStringLiteral("50")); }
    void toolInForce(int tool) { w.setToolNumberText(QString::number(tool)); }
    void lengthCompensationPlus() { QTest::mouseClick(w.block(AxisId::Z).compensationItems[0], Qt::LeftButton); }
};

// With tool 3 and "Längenkorrektur +" Z reads 47 where the spindle stands at −3: the
// position taught keeps 47 and tool 3; with tool 0 in force at the start the run brings
// tool 3 back, and at that same place the target beside the digits reads as they do. The
// CSV export gives the same Z.
TEST_F(PlanWithToolsInProgram, TheTargetOfZReadsAsTheDigitsAtTheSamePlace)
{
    openPlanWindow();
    toolInForce(3);
    lengthCompensationPlus();
    machineAt(10, 20, -3);
    ASSERT_EQ(digits(AxisId::Z), QStringLiteral("47,000"));
    click(&plan, "PositionUebernehmen");
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(plan.document().stepCount(), 1);
    EXPECT_EQ(plan.document().step(0).z, 47);
    EXPECT_EQ(plan.document().step(0).tool, 3);

    toolInForce(0);
    machineAt(10, 20, -3);
    ASSERT_EQ(digits(AxisId::Z), QStringLiteral("-3,000"));
    dialogs.answer({true});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Werkzeug 3 einsetzen?")});
    machineAt(10, 20, -3);
    EXPECT_EQ(label("ZielZ"), QStringLiteral("47,000"));
    EXPECT_EQ(digits(AxisId::Z), label("ZielZ"));

    click(&plan, "Bearbeiten");
    const QString csv = file("Ablauf.csv");
    dialogs.chooseFile(csv);
    click(&plan, "CsvExportieren");
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains("\r\n1;1;10,000;20,000;47,000;")) << "Z as taught";
}

// "Nein" to the plan's tool and zero point: "Vorgaben" shows those in force, which the
// digits are judged with, marked and with the plan's beside them; once the operator brings
// them into force in the main window, the mark goes.
TEST_F(PlanWithToolsInProgram, VorgabenShowWhatIsInForce)
{
    openPlanWindow();
    openPlanOf("Schritt\r\nWerkzeug=3\r\nNullpunkt=2\r\nPosition X=10 Y=20 Z=47\r\n");
    dialogs.answer({false, false});
    click(&plan, "Abarbeiten");
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Werkzeug 3 einsetzen?"), QStringLiteral("Nullpunkt 2 wählen?")}));
    auto vorgabenColour = [&] { return control<QLabel>(&plan, "Vorgaben")->palette().color(QPalette::WindowText); };
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 0 (Plan: 3)   Nullpunkt 0 (Plan: 2)   Toleranz 0,02 mm"));
    EXPECT_EQ(vorgabenColour(), QColor(Qt::red));

    toolInForce(3);
    machineAt(10, 20);
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 3   Nullpunkt 0 (Plan: 2)   Toleranz 0,02 mm"));
    EXPECT_EQ(vorgabenColour(), QColor(Qt::red));
    w.setZeroPointSelectionText(QStringLiteral("2"));
    machineAt(10, 20);
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 3   Nullpunkt 2   Toleranz 0,02 mm"));
    EXPECT_EQ(vorgabenColour(), QColor(Qt::black));
}

// B near the full turn: the targets of 0 and 360 read "0,000" as the digits do, and "Ist B"
// of the hole log is what the digits showed: 359,800 (the scale at −0,2) and 1,000 (at 361).
TEST_F(PlanInProgram, BIsLoggedAsTheDigitsShowIt)
{
    openPlanWindow();
    openPlanOf("Schritt\r\nPosition B=0\r\n\r\nSchritt\r\nPosition B=360\r\n");
    click(&plan, "Abarbeiten");
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(label("ZielB"), QStringLiteral("0,000"));
    machineAt(0, 0, 0, -0.2);
    click(&plan, "Weiter");
    EXPECT_EQ(label("ZielB"), QStringLiteral("0,000"));
    machineAt(0, 0, 0, 361);
    click(&plan, "Weiter");
    const QStringList lines = holeLogLines();
    ASSERT_EQ(lines.size(), 2);
    // Target, actual and deviation of B, and whether it was within 0,02°.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(";0,000;359,800;-0,200;nein;"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";0,000;1,000;1,000;nein;"))) << lines[1].toStdString();
}

// Grey digits (the unit no longer delivers) and an axis showing a device error: neither
// "Position übernehmen" nor the run's "Weiter" takes a reading. The message says why, no
// step is added, no line logged, and the run stays at its position; once the digits are
// measured again both take them.
TEST_F(PlanInProgram, NothingIsTakenFromGreyDigitsOrAnAxisInError)
{
    openPlanWindow();
    const QString grey = QStringLiteral("Keine Messwerte: die Anzeige ist grau");
    struct Fault {
        const char* what;
        double status;
        AxisId axis;
        double code;
        QString message;
    };
    const Fault faults[] = {
        {"grey digits", 0, AxisId::X, 0, grey},
        {"X in error", 1, AxisId::X, 3, QStringLiteral("Keine Messwerte: X zeigt einen Gerätefehler")},
        {"B in error", 1, AxisId::B, 1, QStringLiteral("Keine Messwerte: B zeigt einen Gerätefehler")},
    };
    auto fault = [&](const Fault& f, double x, double b) {
        core.sample.status = f.status;
        core.sample.channelErrorCode = {};
        core.sample.channelErrorCode[static_cast<size_t>(channelOf(f.axis))] = f.code;
        machineAt(x, 20, 0, b);
        dialogs.shown.clear();
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        fault(f, 99, 300);
        click(&plan, "PositionUebernehmen");
        EXPECT_EQ(dialogs.texts(), QStringList{f.message});
        EXPECT_EQ(plan.document().stepCount(), 0);
    }
    fault({"measured", 1, AxisId::X, 0, {}}, 10, 40);
    click(&plan, "PositionUebernehmen");
    ASSERT_EQ(plan.document().stepCount(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(plan.document().step(0).x, 10);
    EXPECT_EQ(plan.document().step(0).b, 40);

    click(&plan, "Abarbeiten");
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        fault(f, 10, 40);
        click(&plan, "Weiter");
        EXPECT_EQ(dialogs.texts(), QStringList{f.message});
        EXPECT_TRUE(holeLogLines().isEmpty());
        EXPECT_EQ(label("HinweisGross"), QString()) << "still at the position";
        EXPECT_TRUE(control<QWidget>(&plan, "Weiter")->isEnabled());
    }
    fault({"measured", 1, AxisId::X, 0, {}}, 10, 40);
    click(&plan, "Weiter");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(holeLogLines().size(), 1);
    EXPECT_EQ(label("HinweisGross"), QStringLiteral("Alle Teile fertig."));
}

// F1 in the window, and on its menu item, shows the page "Arbeitsplan" of the help file.
TEST_F(PlanInProgram, F1ShowsThePageArbeitsplan)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANA_BIN_DIR "/") + kHelpFileName, QDir(folder.path()).filePath(kHelpFileName)));
    const std::unique_ptr<ProgramHelp> help = installProgramHelp(&w, dialogs, folder.path());
    auto* viewer = dynamic_cast<ChmHelpViewer*>(&help->viewer());
    ASSERT_NE(viewer, nullptr);
    auto title = [viewer] { return viewer->findChild<QTextBrowser*>(QStringLiteral("Seite"))->documentTitle(); };
    showMainWindow();
    w.action("Arbeitsplan1")->trigger();
    activate(&plan);
    QTest::keyClick(&plan, Qt::Key_F1);
    EXPECT_EQ(title(), QStringLiteral("Arbeitsplan"));
    viewer->hide();
    help->requests().showHelpContext(w.action("Arbeitsplan1")->property("helpContext").toInt(),
                                     HelpRequests::Origin::OtherWindow);
    EXPECT_EQ(title(), QStringLiteral("Arbeitsplan"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace sorvana
