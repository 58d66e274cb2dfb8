// The window "Lochbild" with the real main window and B window on the offscreen
// platform: the operator types a pattern, clicks Start and Weiter, and reads the targets,
// the digits' colours and the hole log.

#include "app/ProgramWindows.h"
#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "readout/ui/TAnzeige_1.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "ui/ValueBox.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

namespace sorvana {
namespace {

struct HolePatternWindow : test::WindowsFixture {
    TLochbild& patterns = *windows.holePatterns;

    HolePatternWindow()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        for (AxisId axis : {AxisId::X, AxisId::Y, AxisId::B})
            core.settingsOf(axis).periodLength = 0.001;
        deviceDelivers();
        showMainWindow();
    }
    // The machine at x / y mm and b degrees.
    void machineAt(double x, double y, double b = 0)
    {
        core.sample.channelValue[channelOf(AxisId::X)] = x * 1000;
        core.sample.channelValue[channelOf(AxisId::Y)] = y * 1000;
        core.sample.channelValue[channelOf(AxisId::B)] = b * 1000;
        w.SchleifeTimer();
    }
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = patterns.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void open()
    {
        w.findChild<QAction*>(QStringLiteral("Lochbild1"))->trigger();
        patterns.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&patterns, 10000));
    }
    void type(const char* entry, const QString& text)
    {
        QLineEdit* e = control<QLineEdit>(entry);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Types each text into its entry, in this order.
    void typeAll(std::initializer_list<std::pair<const char*, const char*>> inputs)
    {
        for (const auto& [entry, text] : inputs)
            type(entry, QString::fromUtf8(text));
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    QString text(const char* label) { return control<QLabel>(label)->text().trimmed(); }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
    QColor digitColour(AxisId axis) const { return w.block(axis).valueBox->palette().color(QPalette::WindowText); }
    // The bolt-hole circle beside Lochbild.
    TTeilkreis& circle = *windows.boltCircle;
    template <typename T = QWidget>
    T* circleControl(const char* name)
    {
        T* c = circle.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    }
    // Opens the circle, confirms its centre where the machine stands and starts it.
    void startCircle()
    {
        w.findChild<QAction*>(QStringLiteral("Teilkreis1"))->trigger();
        activate(&circle);
        dialogs.answer({true});
        QTest::mouseClick(circleControl<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(circleControl<QPushButton>("Start10"), Qt::LeftButton);
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?")});
        dialogs.shown.clear();
    }
    // A row of `count` holes from (x / y), 10 apart along X, started.
    void startRow(const char* x, const char* y, const char* count = "3")
    {
        open();
        QTest::mouseClick(control<QRadioButton>("Lochreihe"), Qt::LeftButton);
        typeAll({{"StartX", x}, {"StartY", y}, {"Winkel", "0"}, {"Abstand", "10"}, {"Anzahl", count}});
        click("Start");
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    }
    QList<QByteArray> holeLog() const
    {
        QFile log(QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = log.readAll().split('\n');
        lines.removeLast();  // after the last CR LF
        return lines;
    }
};

// A row of three from (10 / 10) at 30° with spacing 20: the targets, green at each hole
// and one log line per hole with where the machine stood.
TEST_F(HolePatternWindow, RowOfThreeHoleByHole)
{
    machineAt(0, 0);
    open();
    QTest::mouseClick(control<QRadioButton>("Lochreihe"), Qt::LeftButton);
    type("StartX", QStringLiteral("10"));
    type("StartY", QStringLiteral("5+5"));
    type("Winkel", QStringLiteral("30"));
    type("Abstand", QStringLiteral("20"));
    type("Anzahl", QStringLiteral("3"));
    click("Start");
    ASSERT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(control<QLineEdit>("StartY")->text(), QStringLiteral("10")) << "the result replaces the expression";

    struct Hole {
        const char* x;
        const char* y;
        double atX, atY;  // where the machine stands when Weiter is clicked
    };
    const Hole holes[] = {
        {"10,000", "10,000", 10.01, 10.0},
        {"27,321", "20,000", 27.321, 19.99},
        {"44,641", "30,000", 44.7, 30.0},  // X 0,059 off: out of tolerance
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(text("Loch"), QStringLiteral("%1 / 3").arg(i + 1));
        EXPECT_EQ(text("ZielX"), QString::fromLatin1(holes[i].x));
        EXPECT_EQ(text("ZielY"), QString::fromLatin1(holes[i].y));
        machineAt(0, 0);
        EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red));
        machineAt(holes[i].atX, holes[i].atY);
        EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));
        EXPECT_EQ(digitColour(AxisId::X), i < 2 ? QColor(Qt::green) : QColor(Qt::red));
        click(i < 2 ? "Weiter" : "Ende");
    }
    EXPECT_FALSE(patterns.isVisible());

    const QList<QByteArray> lines = holeLog();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Datum;Uhrzeit;Muster;Loch;")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(";Lochreihe;1;10,000;10,000;10,010;10,000;0,010;0,000;;;;ja;mm\r")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(";Lochreihe;2;27,321;20,000;27,321;19,990;0,000;-0,010;;;;ja;mm\r")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(";Lochreihe;3;44,641;30,000;44,700;30,000;0,059;0,000;;;;nein;mm\r")) << lines[3].toStdString();
}

// A grid of three by three from (5 / 5), 10 apart along X and 8 between the rows, the frame
// only: eight holes row by row, the middle one (15 / 13) left out. Weiter goes through all
// of them, and each goes into the hole log with where the machine stood.
TEST_F(HolePatternWindow, GridFrameHoleByHole)
{
    machineAt(0, 0);
    open();
    QTest::mouseClick(control<QRadioButton>("Lochfeld"), Qt::LeftButton);
    typeAll({{"StartX", "5"}, {"StartY", "5"}, {"Winkel", "0"}, {"Abstand", "10"}, {"Anzahl", "3"}, {"Abstand2", "8"},
             {"Anzahl2", "3"}});
    control<QCheckBox>("NurRand")->click();
    click("Start");
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();

    struct Hole {
        const char* x;
        const char* y;
        double atX, atY;  // where the machine stands when the hole is done
        const char* logged;
    };
    const Hole holes[] = {
        {"5,000", "5,000", 5, 5, ";Lochfeld;1;5,000;5,000;5,000;5,000;0,000;0,000;;;;ja;mm\r"},
        {"15,000", "5,000", 15.01, 5, ";Lochfeld;2;15,000;5,000;15,010;5,000;0,010;0,000;;;;ja;mm\r"},
        {"25,000", "5,000", 25, 5, ";Lochfeld;3;25,000;5,000;25,000;5,000;0,000;0,000;;;;ja;mm\r"},
        {"5,000", "13,000", 5, 13, ";Lochfeld;4;5,000;13,000;5,000;13,000;0,000;0,000;;;;ja;mm\r"},
        // Y 0,03 off: beyond the tolerance of 0,02.
        {"25,000", "13,000", 25, 13.03, ";Lochfeld;5;25,000;13,000;25,000;13,030;0,000;0,030;;;;nein;mm\r"},
        {"5,000", "21,000", 5, 21, ";Lochfeld;6;5,000;21,000;5,000;21,000;0,000;0,000;;;;ja;mm\r"},
        {"15,000", "21,000", 15, 20.995, ";Lochfeld;7;15,000;21,000;15,000;20,995;0,000;-0,005;;;;ja;mm\r"},
        {"25,000", "21,000", 25, 21, ";Lochfeld;8;25,000;21,000;25,000;21,000;0,000;0,000;;;;ja;mm\r"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(text("Loch"), QStringLiteral("%1 / 8").arg(i + 1));
        EXPECT_EQ(text("ZielX"), QString::fromLatin1(holes[i].x));
        EXPECT_EQ(text("ZielY"), QString::fromLatin1(holes[i].y));
        machineAt(holes[i].atX, holes[i].atY);
        EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
        EXPECT_EQ(digitColour(AxisId::Y), i == 4 ? QColor(Qt::red) : QColor(Qt::green));
        click(i < 7 ? "Weiter" : "Ende");
    }
    EXPECT_FALSE(patterns.isVisible());

    const QList<QByteArray> lines = holeLog();
    ASSERT_EQ(lines.size(), 9) << "header and eight holes";
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(lines[i + 1].endsWith(holes[i].logged)) << lines[i + 1].toStdString();
}

// Zoll on: the row is typed in inches, its targets have four decimals, and the hole log
// writes inches (1 in = 25,4 mm) with the unit "Zoll".
TEST_F(HolePatternWindow, InInchesTheHoleLogWritesInches)
{
    w.action("Zoll1")->trigger();
    ASSERT_EQ(core.lengthUnit, LengthUnit::Inch);
    machineAt(0, 0);
    open();
    QTest::mouseClick(control<QRadioButton>("Lochreihe"), Qt::LeftButton);
    EXPECT_EQ(text("ToleranzEinheit"), QStringLiteral("Zoll"));
    typeAll({{"StartX", "1"}, {"StartY", "0,5"}, {"Winkel", "0"}, {"Abstand", "1"}, {"Anzahl", "2"}, {"Toleranz", "0,002"}});
    click("Start");
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(text("ZielX"), QStringLiteral("1,0000"));
    EXPECT_EQ(text("ZielY"), QStringLiteral("0,5000"));
    // 25,4254 mm are 1,001 in and 12,7 mm 0,5 in: X 0,001 in off, within 0,002 in.
    machineAt(25.4254, 12.7);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("1,0010"));
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    click("Weiter");
    EXPECT_EQ(text("ZielX"), QStringLiteral("2,0000"));
    // 50,8 mm are 2 in and 12,6238 mm 0,497 in: Y 0,003 in off, beyond 0,002 in.
    machineAt(50.8, 12.6238);
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::red));
    click("Ende");

    const QList<QByteArray> lines = holeLog();
    ASSERT_EQ(lines.size(), 3) << "header and two holes";
    EXPECT_TRUE(lines[1].endsWith(";Lochreihe;1;1,0000;0,5000;1,0010;0,5000;0,0010;0,0000;;;;ja;Zoll\r")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(";Lochreihe;2;2,0000;0,5000;2,0000;0,4970;0,0000;-0,0030;;;;nein;Zoll\r"))
        << lines[2].toStdString();
}

// Each input is checked at Start with the circle's message; the focus goes to the input
// and no run starts.
TEST_F(HolePatternWindow, BadInputsAreNamedAndStartNothing)
{
    struct Case {
        const char* pattern;
        const char* entry;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"Lochreihe", "StartX", "zehn", "Keine Zahl bitte neu eingeben !"},
        {"Lochreihe", "Winkel", "dreißig", "Bitte geben Sie die Winkelverschiebung an !"},
        {"Lochreihe", "Abstand", "0", "Bitte einen gültigen Wert eingeben größer 0 !"},
        {"Lochreihe", "Anzahl", "2,5", "Bitte geben Sie die Teilung an !"},
        {"Lochfeld", "Anzahl2", "0", "Bitte einen gültigen Wert eingeben größer 0 !"},
        {"Lochfeld", "Abstand2", "-3", "Bitte einen gültigen Wert eingeben größer 0 !"},
        {"Lochreihe", "Toleranz", "x", "Bitte geben Sie die Tolaranz an !"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QTest::mouseClick(control<QRadioButton>(c.pattern), Qt::LeftButton);
        const QString before = control<QLineEdit>(c.entry)->text();
        type(c.entry, QString::fromUtf8(c.typed));
        dialogs.shown.clear();
        click("Start");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(control<QLineEdit>(c.entry)->hasFocus());
        EXPECT_FALSE(patterns.guide().running());
        EXPECT_EQ(text("Loch"), QString());
        control<QLineEdit>(c.entry)->setText(before);
    }
}

// With B shown: the divisions of B, green within the tolerance in degrees, and the
// distance to go the shorter way round, said by "B→".
TEST_F(HolePatternWindow, DivisionsOfB)
{
    core.bAxisWindowOn = false;
    open();
    EXPECT_FALSE(control<QRadioButton>("TeilungB")->isEnabled()) << "B is not shown";
    core.bAxisWindowOn = true;
    w.SchleifeTimer();
    patterns.hide();
    open();
    ASSERT_TRUE(control<QRadioButton>("TeilungB")->isEnabled());
    QTest::mouseClick(control<QRadioButton>("TeilungB"), Qt::LeftButton);
    EXPECT_EQ(text("ToleranzEinheit"), QStringLiteral("Grad"));
    type("Teilungen", QStringLiteral("4"));
    type("Startwinkel", QStringLiteral("10"));
    type("Toleranz", QStringLiteral("0,05"));
    click("Start");
    ASSERT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(text("ZielB"), QStringLiteral("10,000"));

    QLabel* b = windows.bAxis->findChild<QLabel*>(QStringLiteral("AnzeigeB"));
    QLabel* bLetter = windows.bAxis->findChild<QLabel*>(QStringLiteral("Label18"));
    ASSERT_NE(b, nullptr);
    auto bColour = [&] { return b->palette().color(QPalette::WindowText); };
    machineAt(0, 0, 10.04);
    EXPECT_EQ(bColour(), QColor(Qt::green));
    machineAt(0, 0, 10.06);
    EXPECT_EQ(bColour(), QColor(Qt::red));

    click("Weiter");
    EXPECT_EQ(text("ZielB"), QStringLiteral("100,000"));
    click("Weiter");
    click("Weiter");
    EXPECT_EQ(text("ZielB"), QStringLiteral("280,000"));
    control<QCheckBox>("Restweg")->click();
    machineAt(0, 0, 350);
    EXPECT_EQ(b->text().trimmed(), QStringLiteral("70,000"));
    EXPECT_EQ(bLetter->text(), QStringLiteral("B\u2192"));
    machineAt(0, 0, 5);  // across 0°: 85° back is shorter than 275° forward
    EXPECT_EQ(b->text().trimmed(), QStringLiteral("85,000"));
    machineAt(0, 0, 200);
    EXPECT_EQ(b->text().trimmed(), QStringLiteral("-80,000"));
    click("Ende");
    machineAt(0, 0, 200);
    EXPECT_EQ(b->text().trimmed(), QStringLiteral("200,000"));
    EXPECT_EQ(bLetter->text(), QStringLiteral("B"));

    const QList<QByteArray> lines = holeLog();
    ASSERT_EQ(lines.size(), 5) << "header and four divisions";
    EXPECT_TRUE(lines[4].endsWith(";Teilung B;4;;;;;;;280,000;200,000;-80,000;nein;Grad\r")) << lines[4].toStdString();
}

// ---- where the guides meet ---------------------------------------------------------------

// A circle left open with its run and Restweg, and a row started in Lochbild: only the
// guide the operator works with speaks. On the row's hole the digits read 0,000 in green,
// never the circle's distance; back in the circle, the circle's; its close box ends its
// run as "Ende" does; Restweg ticked off in Lochbild leaves no distance anywhere.
TEST_F(HolePatternWindow, OnlyTheGuideTheOperatorWorksWithSpeaks)
{
    machineAt(0, 0);
    startCircle();  // centre here; hole 1 of 12 on 100 at 0 / 50
    circleControl<QCheckBox>("Restweg")->click();
    ASSERT_TRUE(core.distanceToGo);
    startRow("10", "20");
    EXPECT_TRUE(control<QCheckBox>("Restweg")->isChecked()) << "one Restweg for every guide";

    machineAt(10, 20);  // exactly on the row's first hole
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("0,000"));
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));

    activate(&w);  // the operator looks at the main window: Lochbild still leads, in red
    machineAt(10, 20);
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("0,000"));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::red));

    activate(&circle);  // back in the circle: its hole 1 at 0 / 50 from the centre
    machineAt(10, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("10,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("-30,000"));

    circle.close();  // the title bar's close box
    EXPECT_FALSE(circle.isVisible());
    EXPECT_FALSE(circle.guide().running());
    EXPECT_FALSE(core.axis(AxisId::X).circleCentre.has_value()) << "the circle ended as with Ende";
    machineAt(10, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000")) << "the row, still under way, speaks again";

    activate(&patterns);
    control<QCheckBox>("Restweg")->click();
    EXPECT_FALSE(core.distanceToGo);
    EXPECT_FALSE(circleControl<QCheckBox>("Restweg")->isChecked());
    machineAt(10, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("10,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("20,000"));
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("X"));

    patterns.close();  // Lochbild's close box ends its run too
    EXPECT_FALSE(patterns.guide().running());
    EXPECT_TRUE(holeLog().isEmpty()) << "no hole was done";
}

// With a 10 mm cutter and "Radiuskorrektur +", Lochbild switches the compensation off while
// it guides and says so when left, as the circle does: the row turns green at the spindle,
// not 5 mm beside the hole.
TEST_F(HolePatternWindow, HolesAreJudgedAtTheSpindle)
{
    windows.toolTable.setText(1, ToolField::Diameter, QStringLiteral("10"));
    w.setToolNumberText(QStringLiteral("1"));
    w.block(AxisId::X).compensationItems[0]->click();
    machineAt(15, 20);
    ASSERT_EQ(digits(AxisId::X), QStringLiteral("20,000"));
    startRow("15", "20");
    EXPECT_TRUE(w.block(AxisId::X).compensationItems[2]->isChecked()) << "Radiuskorrektur Aus";
    machineAt(15, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("15,000"));
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    machineAt(10, 20);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red));
    activate(&w);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Radiuskorrektur wurde geändert !!!")});
}

// Zoll switched while Lochbild is open: the tolerance keeps its length and says so in the
// new unit, the targets follow the unit, and 0,5 mm off the hole stays red.
TEST_F(HolePatternWindow, TheToleranceKeepsItsMeaningAcrossZoll)
{
    machineAt(0, 0);
    startRow("25,4", "0");
    EXPECT_EQ(control<QLineEdit>("Toleranz")->text(), QStringLiteral("0,02"));
    w.action("Zoll1")->trigger();
    EXPECT_EQ(control<QLineEdit>("Toleranz")->text(), QStringLiteral("0,000787"));
    EXPECT_EQ(text("ToleranzEinheit"), QStringLiteral("Zoll"));
    EXPECT_EQ(text("ZielX"), QStringLiteral("1,0000"));
    EXPECT_EQ(text("ZielY"), QStringLiteral("0,0000"));
    activate(&patterns);
    machineAt(25.9, 0);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red)) << "0,5 mm off";
    machineAt(25.415, 0);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green)) << "0,015 mm off";
    machineAt(25.425, 0);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red)) << "0,025 mm off";
    w.action("Zoll1")->trigger();
    EXPECT_EQ(control<QLineEdit>("Toleranz")->text(), QStringLiteral("0,02"));
    EXPECT_EQ(text("ZielX"), QStringLiteral("25,400"));
}

// Renamed axes show in Lochbild as everywhere else.
TEST_F(HolePatternWindow, TargetsCarryTheAxisNamesInForce)
{
    w.block(AxisId::X).rename->setText(QStringLiteral("U"));
    w.renameStep(AxisId::X);
    open();
    EXPECT_EQ(text("Label_ZielX"), QStringLiteral("U"));
    EXPECT_EQ(text("Label_ZielY"), QStringLiteral("Y"));
    EXPECT_EQ(control<QLabel>("Label_StartX")->text(), QStringLiteral("Start &U"));
}

// The circle's centre stays where the operator confirmed it: datum changes in the main
// window do not move the circle on the machine. Confirming it is one step of undo.
TEST_F(HolePatternWindow, TheCircleCentreStaysWhereItWasConfirmed)
{
    machineAt(20, 40);
    startCircle();  // hole 1 at 20 / 90 on the machine
    activate(&w);
    machineAt(40, 40);
    QTest::mouseClick(w.block(AxisId::X).zero, Qt::LeftButton);  // Nullen 20 mm from the centre
    w.setZeroPointSelectionText(QStringLiteral("1"));
    windows.zeroPointTable.setCoordinate(1, AxisId::Y, QStringLiteral("7"));
    activate(&circle);
    machineAt(20, 90);
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));

    QTest::mouseClick(circleControl<QPushButton>("Ende"), Qt::LeftButton);
    machineAt(5, 5);
    startCircle();
    ASSERT_TRUE(core.axis(AxisId::X).circleCentre.has_value());
    activate(&w);
    w.action("Rueckgaengig1")->trigger();
    EXPECT_EQ(w.statusText(0), QStringLiteral("Y, X: Kreismitte rückgängig gemacht"));
    EXPECT_FALSE(core.axis(AxisId::X).circleCentre.has_value());
    EXPECT_FALSE(core.axis(AxisId::Y).circleCentre.has_value());
    machineAt(5, 5);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("-35,000")) << "the Nullen before the circle stays";
}

// ---- readings that may not be taken ------------------------------------------------------

// Grey digits (the unit no longer delivers) or an axis showing a device error: "Weiter" of
// the circle, a row and the divisions of B logs nothing of the axes it judges, says why and
// keeps the hole; an error on an axis the guide does not judge takes nothing away. Once the
// readings are measured again the same "Weiter" logs the hole and moves on.
TEST_F(HolePatternWindow, WeiterTakesNothingFromGreyOrFaultyAxes)
{
    enum class Guide { Circle, Row, Division };
    struct Case {
        const char* name;
        Guide guide;
        std::optional<AxisId> inError;  // none: the unit stops delivering
        std::optional<QString> refusal;
    };
    const QString grey = QStringLiteral("Keine Messwerte: die Anzeige ist grau");
    auto inError = [](const char* name) { return QStringLiteral("Keine Messwerte: %1 zeigt einen Gerätefehler").arg(QLatin1String(name)); };
    const Case cases[] = {
        {"circle, grey", Guide::Circle, std::nullopt, grey},
        {"circle, Y in error", Guide::Circle, AxisId::Y, inError("Y")},
        {"circle, B in error", Guide::Circle, AxisId::B, std::nullopt},
        {"row, grey", Guide::Row, std::nullopt, grey},
        {"row, X in error", Guide::Row, AxisId::X, inError("X")},
        {"row, B in error", Guide::Row, AxisId::B, std::nullopt},
        {"division, grey", Guide::Division, std::nullopt, grey},
        {"division, B in error", Guide::Division, AxisId::B, inError("B")},
        {"division, X in error", Guide::Division, AxisId::X, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
        deviceDelivers();
        core.sample.channelErrorCode = {};
        machineAt(0, 0, 0);
        // Started, and the machine on the first hole: the circle's hole 1 lies 50 mm on +Y
        // of the centre, the row's at 10 / 20, the first division at 0°.
        QLabel* hole = nullptr;
        QLabel* target = nullptr;
        QPushButton* weiter = nullptr;
        if (c.guide == Guide::Circle) {
            startCircle();
            machineAt(0, 50);
            hole = circleControl<QLabel>("bear_Loch");
            target = circleControl<QLabel>("Y_Anzeige");
            weiter = circleControl<QPushButton>("Weiter");
        } else {
            if (c.guide == Guide::Row) {
                startRow("10", "20");
                machineAt(10, 20);
            } else {
                open();
                QTest::mouseClick(control<QRadioButton>("TeilungB"), Qt::LeftButton);
                typeAll({{"Teilungen", "4"}, {"Startwinkel", "0"}});
                click("Start");
                ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
            }
            hole = control<QLabel>("Loch");
            target = control<QLabel>(c.guide == Guide::Row ? "ZielX" : "ZielB");
            weiter = control<QPushButton>("Weiter");
        }
        const QString holeBefore = hole->text();
        const QString targetBefore = target->text();

        if (c.inError)
            core.sample.channelErrorCode[channelOf(*c.inError)] = 1;
        else
            core.sample.status = 0;  // the unit stops delivering: the digits turn grey
        w.SchleifeTimer();
        QTest::mouseClick(weiter, Qt::LeftButton);
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), QStringList{*c.refusal});
            EXPECT_TRUE(holeLog().isEmpty()) << holeLog().join('\n').toStdString();
            EXPECT_EQ(hole->text(), holeBefore);
            EXPECT_EQ(target->text(), targetBefore);
            // Measured again: the hole is logged and the next one comes.
            dialogs.shown.clear();
            deviceDelivers();
            core.sample.channelErrorCode = {};
            w.SchleifeTimer();
            QTest::mouseClick(weiter, Qt::LeftButton);
        }
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        const QList<QByteArray> lines = holeLog();
        ASSERT_EQ(lines.size(), 2) << "the header and the hole done";
        EXPECT_TRUE(lines[1].contains(";1;")) << lines[1].toStdString();
        EXPECT_NE(hole->text(), holeBefore) << "the next hole";
        QTest::mouseClick(c.guide == Guide::Circle ? circleControl<QPushButton>("Ende") : control<QPushButton>("Ende"),
                          Qt::LeftButton);
        dialogs.shown.clear();
    }
}

// "Ende" on the last hole with grey digits ends the run all the same, logs nothing and
// says why, so the operator knows the hole is not in the log.
TEST_F(HolePatternWindow, EndeOnTheLastHoleWithGreyDigitsSaysItLoggedNothing)
{
    machineAt(0, 0);
    startRow("10", "20", "1");
    machineAt(10, 20);
    core.sample.status = 0;
    w.SchleifeTimer();
    click("Ende");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Keine Messwerte: die Anzeige ist grau")});
    EXPECT_FALSE(patterns.isVisible());
    EXPECT_FALSE(patterns.guide().running());
    EXPECT_TRUE(holeLog().isEmpty());
}

}  // namespace
}  // namespace sorvana
