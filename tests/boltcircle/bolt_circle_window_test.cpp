// The bolt-hole circle window driven as the operator drives it: clicks and keys on its
// controls, answers from scripted message boxes, and what the window shows.

#include "boltcircle/BoltCircleHost.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "platform/WindowStacking.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sorvana {
namespace {

// The picture on the screen the tests run on, and its top hole (see CirclePicture).
const QSize kPictureOnTestScreen(163, 163);
// The picture's centre is at 82 and the holes lie 21 pixels from it, so the top one is at 82 - 21
// = 61. It holds only for the picture size above.
const QPoint kTopHole(82, 61);

// Stands in for the main program and writes down what the window asks of it. The calls share one
// list, so a test can check their order; tool numbers and hole records go to lists of their own
// and do not disturb it.
class RecordingHost : public BoltCircleHost {
public:
    void pauseReadout() override { calls << QStringLiteral("pause"); }
    void resumeReadout() override { calls << QStringLiteral("resume"); }
    void confirmCircleCentre() override { calls << QStringLiteral("centre"); }
    void clearCircleCentre() override { calls << QStringLiteral("clear centre"); }
    // Answers whether the compensation was on and leaves it off, so a second call answers false.
    // The test that expects the message only once depends on this.
    bool switchRadiusCompensationOff() override
    {
        calls << QStringLiteral("compensation off");
        const bool was = compensationOn;
        compensationOn = false;
        return was;
    }
    void showReadingsRed() override { calls << QStringLiteral("red"); }
    void setToolNumberText(const QString& text) override { toolNumbers << text; }
    void showToolWindow() override { calls << QStringLiteral("tool window"); }
    void showMainWindow() override { calls << QStringLiteral("main window"); }
    bool lengthsInInches() const override { return inches; }
    bool distanceToGo() const override { return remaining; }
    void setDistanceToGo(bool on) override { remaining = on; }
    bool logHole(const HoleRecord& record) override
    {
        holes.push_back(record);
        return true;
    }
    bool rotaryAxisShown() const override { return true; }
    int shownDecimals(AxisId) const override { return 3; }

    bool compensationOn = false;
    bool inches = false;
    bool remaining = false;
    std::vector<HoleRecord> holes;
    QStringList calls;
    QStringList toolNumbers;
};

// Notes each request as the window title followed by " on" or " off", in the order of the calls,
// and changes no real window.
class RecordingStacking : public WindowStacking {
public:
    void setTopmost(const QString& title, bool topmost) override
    {
        calls << (title + (topmost ? QStringLiteral(" on") : QStringLiteral(" off")));
    }
    QStringList calls;
};

// The dialogs, the stacking and the host are declared before the window because it is built on
// them. Members are destroyed in reverse order, so they also outlive it.
struct CircleWindow : ::testing::Test {
    test::ScriptedDialogs dialogs;
    RecordingStacking stacking;
    RecordingHost host;
    TTeilkreis window{dialogs, stacking, host};
    QWidget other;  // stands for the main window

    // The other window is shown first and the circle window activated last, so each test begins
    // with the circle window active and its activation already handled. Calls made during that
    // activation are already in the host's list.
    void SetUp() override
    {
        other.setWindowTitle(QStringLiteral("Sorvana Fräsen"));
        other.resize(200, 100);
        other.show();
        activate(&window);
    }
    // Activation arrives as an event some time after the request, so this waits up to ten seconds
    // for it. The window does its opening and leaving work on activation changes, and checks made
    // earlier would see the old state.
    static void activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, 10000));
    }

    // Looks a control up by its object name and type; a name that is not found fails the test with
    // that name in the message. With the default type it finds a control of whatever class, which
    // is enough for visibility and focus.
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    QString text(const char* label) { return control<QLabel>(label)->text(); }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // Types into an edit as the operator does and leaves it with Tab.
    void typeAndLeave(const char* name, const QString& typed)
    {
        // Selecting the old text first makes the typed keys replace it. The Tab at the end matters
        // as much as the typing, since the input is checked and redrawn when it is left.
        QLineEdit* e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, typed);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    void confirmCentre()
    {
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is being handled. The question stays in the list of shown boxes, so
        // later checks count it.
        dialogs.answer({true});
        click("Button1");
    }
    QImage picture() { return control<QLabel>("Image1")->pixmap().toImage(); }
};

TEST_F(CircleWindow, OpensWithItsDefaults)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Teilkreis"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(edit("Locher")->text(), QStringLiteral("12"));
    EXPECT_EQ(edit("Durchmesser")->text(), QStringLiteral("100"));
    EXPECT_EQ(edit("Winkel")->text(), QString());
    // The angle between the holes follows from the division, so its field is disabled and stays
    // empty until a run fills it.
    EXPECT_FALSE(edit("Winkel")->isEnabled());
    EXPECT_EQ(edit("Winkelver")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("Tolaranz")->text(), QStringLiteral("0,02"));
    EXPECT_EQ(edit("Werkzeug_Nr1")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("Locher")->toolTip(), QStringLiteral("Wert muß größer 0 sein !!!"));
    EXPECT_EQ(edit("Durchmesser")->toolTip(), QStringLiteral("Wert muß größer 0 sein !!!"));
    EXPECT_EQ(control<QPushButton>("Button1")->text(), QStringLiteral("&Kreismittelpunkt bitte Anfahren"));
    EXPECT_FALSE(control("Start10")->isVisible());
    EXPECT_FALSE(control("Weiter")->isVisible());
    EXPECT_TRUE(control("Einstellungen")->isVisible());
    // These labels take the place of the input fields during a run, so they are hidden while the
    // fields can be edited.
    for (const char* l : {"Label6", "Label9", "Label8", "Label7", "Label11"})
        EXPECT_FALSE(control(l)->isVisible()) << l;
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0")) << "activation shows 0";
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("0"));
    EXPECT_EQ(text("bear_Loch"), QStringLiteral("1"));

    // Designed 354 x 530 with a picture of 209 x 209 for 1024 x 768; the tests' screen (the
    // offscreen platform's 800 x 800) is 0,78125 of 1024 wide: 276,56 x 414,06, and the
    // picture's edges 7,81 to 171,09 and 218,75 to 382,03.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800)) << "the sizes below are those of 800 x 800";
    // Edges are rounded, not widths: the picture runs from 8 to 171 and from 219 to 382, which
    // makes 163 pixels each way.
    EXPECT_EQ(window.size(), QSize(277, 414));
    EXPECT_EQ(control("Image1")->geometry(), QRect(8, 219, 163, 163));
    // The window opens in the upper right corner of the screen, ten pixels in from both edges,
    // measured with its frame.
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.frameGeometry().top(), area.top() + 10);
    EXPECT_EQ(window.frameGeometry().right(), area.right() - 10);
}

TEST_F(CircleWindow, CentreConfirmedOnYesOnly)
{
    // Answering no leaves the centre unset: the caption changes, "Start" stays hidden and the
    // button can be pressed again.
    dialogs.answer({false});
    click("Button1");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Confirm);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?"));
    EXPECT_EQ(control<QPushButton>("Button1")->text(), QStringLiteral("Kreismittelpunkt bitte anfahren"));
    EXPECT_FALSE(control("Start10")->isVisible());
    // The filter matches parts of a text, so this covers "clear centre" as well: up to here the
    // centre was neither set nor cleared.
    EXPECT_EQ(host.calls.filter(QStringLiteral("centre")), QStringList());

    // Drops what opening the window and the refused question left in the list, so that the next
    // comparison sees only the confirmed click.
    host.calls.clear();
    confirmCentre();
    // The readout rests while the centre is taken over and resumes afterwards; the order is part
    // of the check.
    EXPECT_EQ(host.calls, (QStringList{"pause", "centre", "resume"}));
    EXPECT_EQ(control<QPushButton>("Button1")->text(), QStringLiteral("Kreismittelpunkt angefahren"));
    EXPECT_FALSE(control("Button1")->isEnabled()) << "once per circle";
    EXPECT_TRUE(control("Start10")->isVisible());
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0"));
}

// Runs 12 holes on 100 mm from start to end. Each step adds 30° clockwise, and the run layout
// shows the inputs as labels.
TEST_F(CircleWindow, GuidesHoleByHoleToTheEnd)
{
    confirmCentre();
    click("Start10");
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("50"));
    EXPECT_EQ(text("bear_Loch"), QStringLiteral("1"));
    EXPECT_EQ(text("Label6"), QStringLiteral("12"));
    EXPECT_EQ(text("Label9"), QStringLiteral("100"));
    EXPECT_EQ(text("Label8"), QStringLiteral("30°"));
    EXPECT_EQ(edit("Winkel")->text(), QStringLiteral("30°"));
    EXPECT_EQ(text("Label7"), QStringLiteral("0°"));
    EXPECT_EQ(text("Label11"), QStringLiteral("0,02"));
    for (const char* e : {"Locher", "Durchmesser", "Winkel", "Winkelver", "Tolaranz"})
        EXPECT_FALSE(control(e)->isVisible()) << e;
    EXPECT_FALSE(control("Start10")->isVisible());
    // The focus on "Weiter" lets the operator step on with the space bar, which the loop for the
    // later holes uses.
    EXPECT_TRUE(control("Weiter")->hasFocus());

    struct Hole {
        const char* x;
        const char* y;
    };
    // Holes 2 to 5, at 30°, 60°, 90° and 120°. The sign of Y changes after hole 4, when the circle
    // passes the X axis.
    const Hole holes[] = {{"25", "43,3"}, {"43,3", "25"}, {"50", "0"}, {"43,3", "-25"}};
    for (int i = 0; i < 4; ++i) {
        click("Weiter");
        EXPECT_EQ(text("bear_Loch"), QString::number(i + 2));
        EXPECT_EQ(text("X_Anzeige"), QString::fromUtf8(holes[i].x)) << "hole " << i + 2;
        EXPECT_EQ(text("Y_Anzeige"), QString::fromUtf8(holes[i].y)) << "hole " << i + 2;
    }
    // Seven key presses lead from hole 5 to hole 12.
    for (int h = 6; h <= 12; ++h)
        QTest::keyClick(control("Weiter"), Qt::Key_Space);
    EXPECT_EQ(text("bear_Loch"), QStringLiteral("12"));
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("-25"));
    // The one box is the question about the centre; stepping through the holes asks nothing.
    EXPECT_TRUE(dialogs.shown.size() == 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The step after the last hole ends the run: the hole number stays at 12 and "Start" replaces
    // "Weiter".
    click("Weiter");
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("Ende"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("Ende"));
    EXPECT_EQ(text("bear_Loch"), QStringLiteral("12"));
    EXPECT_TRUE(control("Start10")->isVisible());
    EXPECT_FALSE(control("Weiter")->isVisible());

    // Running the circle again needs no new confirmation of the centre.
    click("Start10");
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("50")) << "\"Start\" runs the circle again";
    EXPECT_EQ(text("bear_Loch"), QStringLiteral("1"));
}

TEST_F(CircleWindow, AendernBringsTheInputsBackForAnotherCircle)
{
    confirmCentre();
    click("Start10");
    click("Weiter");
    // Going back in the middle of a run swaps the labels for the input fields and puts the focus
    // on the first of them. The centre stays confirmed, since "Start" is offered at once.
    click("Einstellungen");
    for (const char* e : {"Locher", "Durchmesser", "Winkel", "Winkelver", "Tolaranz"})
        EXPECT_TRUE(control(e)->isVisible()) << e;
    for (const char* l : {"Label6", "Label9", "Label8", "Label7", "Label11"})
        EXPECT_FALSE(control(l)->isVisible()) << l;
    EXPECT_FALSE(control("Weiter")->isVisible());
    EXPECT_TRUE(control("Start10")->isVisible());
    EXPECT_TRUE(edit("Locher")->hasFocus());

    // Four holes on 60 mm are 90° apart on a radius of 30, so hole 1 is at 0 / 30 and hole 2 at 30
    // / 0.
    typeAndLeave("Locher", QStringLiteral("4"));
    typeAndLeave("Durchmesser", QStringLiteral("60"));
    click("Start10");
    EXPECT_EQ(text("Label6"), QStringLiteral("4"));
    EXPECT_EQ(text("Label8"), QStringLiteral("90°"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("30"));
    click("Weiter");
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("30"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("0"));
    // Still only the question about the centre: the second circle did not ask it again.
    EXPECT_TRUE(dialogs.shown.size() == 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CircleWindow, AngleOffsetMovesTheFirstHole)
{
    confirmCentre();
    // The offset turns the whole circle clockwise, so hole 1 moves off the top toward positive X:
    // 50 sin 0,5° = 0,436, shown as 0,4.
    typeAndLeave("Winkelver", QStringLiteral("0,5"));
    click("Start10");
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0,4"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("50"));
    EXPECT_EQ(text("Label7"), QStringLiteral("0,5°"));
}

TEST_F(CircleWindow, ReadingsGreenWithinTheTolerance)
{
    confirmCentre();
    click("Start10");
    click("Weiter");  // hole 2: X 25, Y 43,3
    // Uses the window's own guide, with the tolerance it took from its input field, so this also
    // covers the way from the field to the colours.
    HoleGuide& guide = window.guide();
    ASSERT_TRUE(guide.coloursWanted());
    struct Case {
        double y;
        ReadingColour colour;
    };
    for (const Case& c : {Case{43.29, ReadingColour::Green}, Case{43.31, ReadingColour::Green},
                          Case{43.27, ReadingColour::Red}, Case{43.33, ReadingColour::Red}}) {
        const ReadingColours colours = guide.colours({25, c.y, 0, 0, 0});
        EXPECT_EQ(colours.y, c.colour) << c.y;
        EXPECT_EQ(colours.x, ReadingColour::Green);
    }
}

// Arithmetic in an input is replaced by its result when the input is left, so the
// window shows the numbers the run uses.
TEST_F(CircleWindow, ArithmeticInTheInputsShowsItsResultOnceLeft)
{
    struct Case {
        const char* input;
        const char* typed;
        const char* shown;
    };
    // The order counts: the values left here, 80, 22,5 and 0,025, are the ones the run below
    // starts from.
    const Case cases[] = {
        {"Durchmesser", "2*40", "80"},
        {"Winkelver", "45/2", "22,5"},
        {"Tolaranz", "0,1/4", "0,025"},
        {"Durchmesser", "80", "80"},  // a plain number stays as typed
    };
    for (const Case& c : cases) {
        typeAndLeave(c.input, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit(c.input)->text(), QString::fromUtf8(c.shown)) << c.input << " " << c.typed;
    }
    EXPECT_TRUE(dialogs.shown.empty());
    confirmCentre();
    // Setting the text by code moves no focus, so the check on leaving does not turn it into 80.
    // "Start" has to work the sum out itself.
    edit("Durchmesser")->setText(QStringLiteral("100-20"));  // changed without leaving it
    click("Start10");
    EXPECT_EQ(text("Label9"), QStringLiteral("80"));
    EXPECT_EQ(text("Label7"), QStringLiteral("22,5°"));
    EXPECT_EQ(text("Label11"), QStringLiteral("0,025"));
    // Hole 1 at 22,5°: X = 40 sin 22,5° = 15,307, Y = 40 cos 22,5° = 36,955 (to 0,05 down).
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("15,3"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("36,95"));
}

TEST_F(CircleWindow, DiameterMustBeAtLeastOne)
{
    struct Case {
        const char* typed;
        const char* message;
        const char* after;
    };
    // The last column is the text after yes: a value that is too small stays for the operator to
    // correct, text that is no number becomes 100, and a number out of range becomes 1.
    const Case cases[] = {
        {"0,5", "Bitte geben Sie den Durchmesser größer 0 an !", "0,5"},
        {"-100", "Bitte geben Sie den Durchmesser größer 0 an !", "-100"},
        {"abc", "Bitte geben Sie den Durchmesser an !", "100"},
        {"9999999999", "Bitte geben sie eine Zahl von 1 bis 2147483647 ein !", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each round starts with an empty list and a queued yes, so the size of 1 below counts
        // only the box of this value.
        dialogs.shown.clear();
        dialogs.answer({true});
        typeAndLeave("Durchmesser", QString::fromUtf8(c.typed));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(edit("Durchmesser")->text(), QString::fromUtf8(c.after));
        EXPECT_TRUE(edit("Durchmesser")->hasFocus()) << "focus back on yes";
    }
    // The centre was not confirmed in this test, so "Start" is visible only because of the yes to
    // the diameter message.
    EXPECT_TRUE(control("Start10")->isVisible()) << "on yes \"Start\" is shown";
}

TEST_F(CircleWindow, DivisionChecksOnLeaving)
{
    // On yes the unreadable division is replaced by 4 and the focus returns, so the operator goes
    // on in the same field.
    dialogs.answer({true});
    typeAndLeave("Locher", QStringLiteral("abc"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bitte geben Sie die Teilung an !")});
    EXPECT_EQ(edit("Locher")->text(), QStringLiteral("4"));
    EXPECT_TRUE(edit("Locher")->hasFocus());

    dialogs.shown.clear();
    dialogs.answer({true});
    typeAndLeave("Locher", QStringLiteral("0"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bitte einen gültigen Wert eingeben größer 0 !")});
    EXPECT_TRUE(edit("Locher")->hasFocus());

    // A valid division asks nothing, which leaves the list empty; the offset message further down
    // is then the only entry.
    dialogs.shown.clear();
    dialogs.answer({true});
    typeAndLeave("Locher", QStringLiteral("4"));
    EXPECT_TRUE(dialogs.shown.empty());
    dialogs.answer({true});
    typeAndLeave("Winkelver", QStringLiteral("x"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bitte geben Sie die Winkelverschiebung an !")});
    EXPECT_EQ(edit("Winkelver")->text(), QStringLiteral("0"));
    EXPECT_TRUE(edit("Winkelver")->hasFocus());
}

TEST_F(CircleWindow, StartComputesNothingFromRejectedInputs)
{
    confirmCentre();
    dialogs.shown.clear();
    // Answering no keeps the rejected 0 in the field and lets the focus move on, so "Start" meets
    // an input that is still wrong.
    dialogs.answer({false});
    typeAndLeave("Locher", QStringLiteral("0"));
    ASSERT_EQ(dialogs.shown.size(), 1u);

    dialogs.answer({false});
    click("Start10");
    // The second box comes from "Start", which checks the inputs again and does not rely on the
    // check made on leaving.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Bitte einen gültigen Wert eingeben größer 0 !"));
    EXPECT_TRUE(edit("Locher")->isVisible());
    // The focus goes to the failing input here although the answer was no.
    EXPECT_TRUE(edit("Locher")->hasFocus()) << "the failing input takes the focus";
    EXPECT_FALSE(control("Weiter")->isVisible());
    EXPECT_TRUE(control("Start10")->isVisible());
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0"));
    const QImage image = picture();
    // The pixel below is meaningful only in a picture of this size, so another size stops the test
    // first.
    ASSERT_EQ(image.size(), kPictureOnTestScreen);
    EXPECT_EQ(image.pixelColor(kTopHole), QColor(Qt::red)) << "no holes drawn";
}

TEST_F(CircleWindow, ToleranceThatIsNoNumberComesBack)
{
    confirmCentre();
    dialogs.answer({true});
    typeAndLeave("Tolaranz", QStringLiteral("x"));
    // Only the last text is compared because the question about the centre is already in the list.
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Bitte geben Sie die Tolaranz an !"));
    EXPECT_EQ(edit("Tolaranz")->text(), QStringLiteral("0,02"));
    EXPECT_TRUE(edit("Tolaranz")->hasFocus());
}

TEST_F(CircleWindow, RadiusCompensationSwitchedOffAndToldOnce)
{
    // Opened again with the compensation "+" on X.
    window.hide();
    // The window has to lose the activation first, otherwise showing it again would not count as a
    // new opening.
    activate(&other);
    host.compensationOn = true;
    host.calls.clear();
    activate(&window);
    // Opening switches the compensation off at once, but the operator is told only when the window
    // is left.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("compensation off")});
    EXPECT_TRUE(window.guide().active());

    // From here the list holds only the requests made on leaving the window.
    stacking.calls.clear();
    activate(&other);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Radiuskorrektur wurde geändert !!!")});
    // Leaving the window makes the guide inactive and has the readings shown red, so no green
    // stays behind from the circle.
    EXPECT_FALSE(window.guide().active());
    EXPECT_TRUE(host.calls.contains(QStringLiteral("red")));
    EXPECT_EQ(stacking.calls, (QStringList{"B-Achse on", "DXF erstellen on"}));

    // A second round trip finds the compensation already off: the host now answers false, and no
    // message is due.
    activate(&window);
    activate(&other);
    EXPECT_EQ(dialogs.shown.size(), 1u) << "the message comes once";
}

// "Ende" ends the run: nothing of it stays, and opening the window again is like the
// first opening (the inputs keep what was typed).
TEST_F(CircleWindow, EndeEndsTheRunAndTheNextOpeningIsLikeTheFirst)
{
    // Six holes are 60° apart, so hole 2 has X = 50 sin 60° = 43,3 and Y = 25. Those numbers
    // return below as readings that must no longer be green.
    typeAndLeave("Locher", QStringLiteral("6"));
    confirmCentre();
    click("Start10");
    click("Weiter");
    ASSERT_EQ(text("X_Anzeige"), QStringLiteral("43,3"));
    host.calls.clear();
    click("Ende");
    // Stops the test on an empty list, on which first() and last() must not be called.
    ASSERT_FALSE(host.calls.isEmpty());
    // The centre is cleared before anything else, and the main window is shown once the rest is
    // done.
    EXPECT_EQ(host.calls.first(), QStringLiteral("clear centre"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("red")));
    EXPECT_EQ(host.calls.last(), QStringLiteral("main window"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.guide().active());
    EXPECT_FALSE(window.guide().running());

    // Showing the window again must reset the run, the centre button and the displays, while the
    // division typed earlier stays.
    activate(&window);
    EXPECT_TRUE(window.guide().active());
    EXPECT_TRUE(control("Button1")->isEnabled());
    EXPECT_EQ(control<QPushButton>("Button1")->text(), QStringLiteral("&Kreismittelpunkt bitte Anfahren"));
    EXPECT_FALSE(control("Start10")->isVisible()) << "a new circle starts with its centre";
    EXPECT_FALSE(control("Weiter")->isVisible());
    EXPECT_TRUE(edit("Locher")->isVisible());
    EXPECT_EQ(edit("Locher")->text(), QStringLiteral("6"));
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0"));
    EXPECT_EQ(text("Y_Anzeige"), QStringLiteral("0"));
    EXPECT_EQ(text("bear_Loch"), QStringLiteral("1"));
    // Hole 2 of the ended circle is no target any more.
    EXPECT_EQ(window.guide().colours({43.3, 25, 0, 0, 0}).x, ReadingColour::Red);
    EXPECT_EQ(window.guide().colours({43.3, 25, 0, 0, 0}).y, ReadingColour::Red);
    // The click reaches the button although it is hidden, so the guide itself has to refuse a step
    // when no run is going.
    click("Weiter");
    EXPECT_EQ(text("X_Anzeige"), QStringLiteral("0")) << "Weiter of the ended run does nothing";
}

// Covers both the Return key and the Enter key of the number pad. The default values are valid, so
// leaving the fields this way raises no message.
TEST_F(CircleWindow, EnterMovesTheFocusLikeTab)
{
    edit("Locher")->setFocus();
    QTest::keyClick(edit("Locher"), Qt::Key_Return);
    EXPECT_TRUE(edit("Durchmesser")->hasFocus());
    QTest::keyClick(edit("Durchmesser"), Qt::Key_Enter);
    EXPECT_TRUE(edit("Winkelver")->hasFocus()) << "the angle between holes takes no focus";
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CircleWindow, ToolNumberGoesBothWays)
{
    // Drops what opening the window may have sent, so the last entry is the number typed here.
    host.toolNumbers.clear();
    typeAndLeave("Werkzeug_Nr1", QStringLiteral("5"));
    EXPECT_EQ(host.toolNumbers.last(), QStringLiteral("5"));

    // The number is checked at each key: the first 1 is valid, the second makes 11 and brings the
    // message before the field is left. The answer must therefore be queued before typing. On yes
    // the field and the host both go back to 0.
    dialogs.answer({true});
    edit("Werkzeug_Nr1")->setFocus();
    edit("Werkzeug_Nr1")->selectAll();
    QTest::keyClicks(edit("Werkzeug_Nr1"), QStringLiteral("11"));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !"));
    EXPECT_EQ(edit("Werkzeug_Nr1")->text(), QStringLiteral("0"));
    EXPECT_EQ(host.toolNumbers.last(), QStringLiteral("0"));

    // A number set from outside changes the field without being reported to the host; otherwise
    // the two windows would answer each other.
    host.toolNumbers.clear();
    window.setToolNumber(QStringLiteral("7"));
    EXPECT_EQ(edit("Werkzeug_Nr1")->text(), QStringLiteral("7"));
    EXPECT_TRUE(host.toolNumbers.isEmpty()) << "what comes from the main window is not sent back";

    // The list already holds earlier messages, so the check below compares with the count taken
    // here.
    const auto before = dialogs.shown.size();
    dialogs.answer({true});
    // Clearing the field sends 0 and asks nothing yet; the message comes only with the Tab, when
    // the empty field is left.
    edit("Werkzeug_Nr1")->clear();
    EXPECT_EQ(host.toolNumbers.last(), QStringLiteral("0")) << "empty passes 0";
    QTest::keyClick(edit("Werkzeug_Nr1"), Qt::Key_Tab);
    EXPECT_EQ(dialogs.shown.size(), before + 1);
    EXPECT_TRUE(edit("Werkzeug_Nr1")->hasFocus()) << "an empty number gets the focus back";

    // A double click into the field opens the tool window.
    QTest::mouseDClick(edit("Werkzeug_Nr1"), Qt::LeftButton);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("tool window")));
}

// Pixel colours of the picture where the holes should be: on a circle around the
// centre, the first hole at the top, the others clockwise.
//
// The places are those of the screen the tests run on (the offscreen platform's 800 x 800,
// which is 0,78125 of 1024 wide): the picture, designed at (10, 280) 209 x 209, has its
// edges at round(7,81) = 8 and round(171,09) = 171, so 163 pixels, with its centre at
// round(81,5) = 82 (half to even). The holes lie round(163 / 6) = 27 picture pixels from
// the centre, each offset cut toward zero and scaled by 800 / 1024: 27 gives 21,09, so 21;
// 27 x cos 30° = 23,38 cut to 23 gives 17,97, so 18; 27 x sin 30° = 13,5 cut to 13 gives
// 10,16, so 10. Each hole is 8 pixels across around the point given.
class CirclePicture : public CircleWindow, public ::testing::WithParamInterface<std::vector<QPoint>> {};

// Each parameter lists the centres of the holes in the order they are drilled, starting at the
// top, and its length is the division typed into the window.
TEST_P(CirclePicture, HolesBlackCurrentBlueGroundRed)
{
    const std::vector<QPoint>& holes = GetParam();
    const int n = static_cast<int>(holes.size());
    typeAndLeave("Locher", QString::number(n));
    // Leaving the field redraws the picture, so the holes are there before the centre is confirmed
    // or the run started.
    QImage image = picture();
    ASSERT_EQ(image.size(), kPictureOnTestScreen) << "the places are those of an 800 x 800 screen, not of "
                                                  << QGuiApplication::primaryScreen()->geometry().width() << " x "
                                                  << QGuiApplication::primaryScreen()->geometry().height();
    // Holes count from 1 and the list from 0, hence h - 1. Before the run no hole is marked, so
    // they are all black.
    for (int h = 1; h <= n; ++h)
        EXPECT_EQ(image.pixelColor(holes[h - 1]), QColor(Qt::black)) << "hole " << h;
    EXPECT_EQ(image.pixelColor(82, 82), QColor(Qt::red)) << "centre";
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red)) << "corner";

    confirmCentre();
    click("Start10");
    click("Weiter");
    image = picture();
    // Marks add up during a run: after one step holes 1 and 2 are blue, and those still to come
    // are black.
    EXPECT_EQ(image.pixelColor(holes[0]), QColor(Qt::blue)) << "hole 1 keeps its mark";
    EXPECT_EQ(image.pixelColor(holes[1]), QColor(Qt::blue)) << "hole 2 is current";
    for (int h = 3; h <= n; ++h)
        EXPECT_EQ(image.pixelColor(holes[h - 1]), QColor(Qt::black)) << "hole " << h;
    // Between two holes of four lies red ground.
    if (n == 4) {
        // The point lies midway between the top hole at 82 / 61 and the right one at 103 / 82,
        // about 14 pixels from either, well beyond the 4 pixels from a hole's centre to its edge.
        EXPECT_EQ(image.pixelColor(92, 71), QColor(Qt::red));
    }
}

// The last argument names the cases "4Holes" and "12Holes". GoogleTest needs these names to be
// unique, so a further list of the same length would need another naming rule.
INSTANTIATE_TEST_SUITE_P(
    Holes, CirclePicture,
    ::testing::Values(
        // 4 holes: top, right, bottom, left.
        std::vector<QPoint>{{82, 61}, {103, 82}, {82, 103}, {61, 82}},
        // 12 holes, 30° apart, clockwise from the top.
        std::vector<QPoint>{{82, 61}, {92, 64}, {100, 72}, {103, 82}, {100, 92}, {92, 100}, {82, 103},
                            {72, 100}, {64, 92}, {61, 82}, {64, 72}, {72, 64}}),
    [](const ::testing::TestParamInfo<std::vector<QPoint>>& p) { return std::to_string(p.param.size()) + "Holes"; });

}  // namespace
}  // namespace sorvana
