// The bolt-hole circle where it meets the rest of the program: the main window's digits
// and compensation, undo and redo of the datum journal, and the unit the digits show.
// All windows are real, on the offscreen platform.

#include "app/ProgramWindows.h"
#include "boltcircle/ui/TTeilkreis.h"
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

namespace sorvana {
namespace {

struct CircleMeets : test::WindowsFixture {
    TTeilkreis& circle = *windows.boltCircle;

    CircleMeets()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        windows.journal.open(folder.path());
        core.settingsOf(AxisId::X).periodLength = 0.001;
        core.settingsOf(AxisId::Y).periodLength = 0.001;
        deviceDelivers();
        showMainWindow();
    }
    // The machine at x / y mm.
    void machineAt(double x, double y)
    {
        core.sample.channelValue[0] = x * 1000;
        core.sample.channelValue[1] = y * 1000;
        w.SchleifeTimer();
    }
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = circle.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void trigger(const char* name) { w.findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    }
    void openCircle()
    {
        trigger("Teilkreis1");
        activate(&circle);
    }
    void confirmCentre()
    {
        dialogs.answer({true});
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    }
    QColor digitColour(AxisId axis) const
    {
        return w.block(axis).valueBox->palette().color(QPalette::WindowText);
    }
};

// A message box of the circle closes and the main window is in front: the circle is no
// longer active, so a compensation switched on there stays on and nothing turns green.
TEST_F(CircleMeets, TheCircleIsActiveOnlyWhileItsWindowIs)
{
    machineAt(0, 0);  // on the targets "0" / "0" the circle shows before a run
    openCircle();
    ASSERT_TRUE(circle.guide().active());
    w.SchleifeTimer();
    ASSERT_EQ(digitColour(AxisId::X), QColor(Qt::green)) << "the circle's colour rule runs while it is active";

    // "Start" with no number of holes: its message is up while the focus goes to the
    // main window (as the box's owner takes it back when the box closes).
    QLineEdit* holes = control<QLineEdit>("Locher");
    holes->setText(QStringLiteral("viele"));
    dialogs.answer({false});
    dialogs.whileNextBoxIsOpen = [this] { activate(&w); };
    QTest::mouseClick(control<QPushButton>("Start10"), Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().last(), QStringLiteral("Bitte geben Sie die Teilung an !"));

    EXPECT_FALSE(circle.guide().active());
    w.block(AxisId::X).compensationItems[0]->click();
    for (int i = 0; i < 3; ++i)
        w.SchleifeTimer();
    EXPECT_TRUE(w.block(AxisId::X).compensationItems[0]->isChecked()) << "the compensation switched on stays on";
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::red));
}

// Once a circle has ended, no undo or redo brings its centre back, and the next circle's
// centre lies exactly where the operator confirms it.
TEST_F(CircleMeets, NoUndoOrRedoBringsBackTheCentreOfAnEndedCircle)
{
    machineAt(5, 5);
    QTest::mouseClick(w.block(AxisId::X).zero, Qt::LeftButton);  // something else to undo
    machineAt(20, 40);
    openCircle();
    confirmCentre();
    ASSERT_TRUE(core.axis(AxisId::X).circleCentre.has_value());
    QTest::mouseClick(control<QPushButton>("Ende"), Qt::LeftButton);

    for (const char* steps : {"ZYYZ", "ZZZYYY", "YZYZ"}) {
        SCOPED_TRACE(steps);
        for (const char* s = steps; *s; ++s) {
            trigger(*s == 'Z' ? "Rueckgaengig1" : "Wiederholen1");
            w.SchleifeTimer();
            EXPECT_FALSE(core.axis(AxisId::X).circleCentre.has_value());
            EXPECT_FALSE(core.axis(AxisId::Y).circleCentre.has_value());
        }
    }

    machineAt(31.25, -7.5);
    openCircle();
    confirmCentre();
    w.SchleifeTimer();
    EXPECT_EQ(core.axis(AxisId::X).centreRelativePosition, 0.0);
    EXPECT_EQ(core.axis(AxisId::Y).centreRelativePosition, 0.0);
    machineAt(31.25, 42.5);  // hole 1 of the default circle lies 50 mm on +Y
    dialogs.answer({});
    QTest::mouseClick(control<QPushButton>("Start10"), Qt::LeftButton);
    w.SchleifeTimer();
    w.SchleifeTimer();
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));
}

// The digits may show inches; the circle keeps millimetres and says so, and its green
// rule compares millimetres with millimetres.
TEST_F(CircleMeets, InInchesTheCircleSaysItWorksInMillimetres)
{
    w.action("Zoll1")->setChecked(true);
    machineAt(0, 0);
    openCircle();
    EXPECT_TRUE(control<QLabel>("Einheit")->isVisible());
    EXPECT_EQ(control<QLabel>("Einheit")->text(), QStringLiteral("Maße in mm"));
    confirmCentre();
    QTest::mouseClick(control<QPushButton>("Start10"), Qt::LeftButton);
    machineAt(0, 50);  // hole 1: X 0, Y 50 mm
    w.SchleifeTimer();
    EXPECT_EQ(w.block(AxisId::Y).valueBox->text().trimmed(), QStringLiteral("1,9685"));
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));
    machineAt(0, 50.03);
    w.SchleifeTimer();
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::red)) << "0,03 mm is outside the tolerance of 0,02 mm";

    QTest::mouseClick(control<QPushButton>("Ende"), Qt::LeftButton);
    w.action("Zoll1")->setChecked(false);
    openCircle();
    EXPECT_FALSE(control<QLabel>("Einheit")->isVisible());
}

// "Restweg": while a run is under way X and Y show the distance still to go to the
// current hole, and the letters say so; off, or after "Ende", the positions again.
TEST_F(CircleMeets, RestwegShowsTheDistanceStillToGo)
{
    machineAt(0, 0);
    openCircle();
    confirmCentre();
    QTest::mouseClick(control<QPushButton>("Start10"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Weiter"), Qt::LeftButton);  // hole 2: 25 / 43,3
    control<QCheckBox>("Restweg")->click();
    machineAt(20, 40);
    EXPECT_EQ(w.block(AxisId::X).valueBox->text().trimmed(), QStringLiteral("-5,000"));
    EXPECT_EQ(w.block(AxisId::Y).valueBox->text().trimmed(), QStringLiteral("-3,300"));
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("X\u2192"));
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::red));
    machineAt(25, 43.3);
    w.SchleifeTimer();
    EXPECT_EQ(w.block(AxisId::X).valueBox->text().trimmed(), QStringLiteral("0,000"));
    EXPECT_EQ(digitColour(AxisId::X), QColor(Qt::green)) << "the green rule is that of the positions";
    EXPECT_EQ(digitColour(AxisId::Y), QColor(Qt::green));
    EXPECT_TRUE(core.distanceToGo) << "remembered for the settings file";

    QTest::mouseClick(control<QPushButton>("Ende"), Qt::LeftButton);
    machineAt(20, 40);
    EXPECT_EQ(w.block(AxisId::X).valueBox->text().trimmed(), QStringLiteral("20,000"));
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("X"));
}

// An axis renamed while the letters show the distance to go: the menu of the axes names
// the axes, not their arrows, and the renamed letter keeps its arrow.
TEST_F(CircleMeets, RenamedBesideTheArrowTheMenuNamesTheAxes)
{
    machineAt(0, 0);
    openCircle();
    confirmCentre();
    QTest::mouseClick(control<QPushButton>("Start10"), Qt::LeftButton);
    control<QCheckBox>("Restweg")->click();
    machineAt(20, 40);
    ASSERT_EQ(w.block(AxisId::Y).letter->text(), QStringLiteral("Y\u2192"));
    w.block(AxisId::X).rename->setText(QStringLiteral("U"));
    w.renameStep(AxisId::X);
    EXPECT_EQ(w.action("XY1")->text(), QStringLiteral("U Y"));
    EXPECT_EQ(w.action("XYZ1")->text(), QStringLiteral("U Y Z"));
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("U\u2192"));
    machineAt(20, 40);
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("U\u2192"));
}

// Every hole done with "Weiter" (and the last with "Ende") goes into the hole log with
// where the machine stood.
TEST_F(CircleMeets, WeiterWritesTheHoleJustDoneIntoTheHoleLog)
{
    machineAt(0, 0);
    openCircle();
    control<QLineEdit>("Locher")->setText(QStringLiteral("2"));
    confirmCentre();
    QTest::mouseClick(control<QPushButton>("Start10"), Qt::LeftButton);
    machineAt(0.01, 49.995);  // hole 1: 0 / 50
    w.SchleifeTimer();
    QTest::mouseClick(control<QPushButton>("Weiter"), Qt::LeftButton);
    machineAt(0.5, -50);  // hole 2: 0 / -50, X out of tolerance
    w.SchleifeTimer();
    QTest::mouseClick(control<QPushButton>("Weiter"), Qt::LeftButton);
    QFile log(QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4) << "header, two holes and the end";
    EXPECT_TRUE(lines[1].contains(";Teilkreis;1;0,000;50,000;0,010;49,995;0,010;-0,005;;;;ja;mm")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(";Teilkreis;2;0,000;-50,000;0,500;-50,000;0,500;0,000;;;;nein;mm")) << lines[2].toStdString();
}

}  // namespace
}  // namespace sorvana
