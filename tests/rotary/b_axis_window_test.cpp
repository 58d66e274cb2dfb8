// The B-axis window driven as the operator drives it: typing into the preset entry,
// clicking its buttons, with the readout cycle's display step of B run in between.

#include "readout/AxisDisplay.h"
#include "core/ReadoutCore.h"
#include "ui/WidgetLook.h"
#include "rotary/RotaryWindowHost.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include <cmath>

namespace sorvana {
namespace {

// Checks the B-axis window against a real ReadoutCore, with scripted dialogs and this recording
// host in place of the program around it. Clicks and keys change the axis offset or the reference
// request in the core, or call the host; cycle() then sets a machine position, runs the display
// step and returns the text of the label. Tests therefore compare three things: the core's state,
// the recorded calls and messages, and the digits after the next cycle.
class RecordingRotaryHost : public RotaryWindowHost {
public:
    QString changeDatum(DatumKind kind, const std::function<QString()>& operation) override
    {
        // The operation is run at once and its text handed back unchanged, so a datum change that
        // comes through here still takes effect.
        datumKinds.push_back(kind);
        return operation();
    }
    std::vector<DatumKind> datumKinds;
    void setStatusText(const QString& text) override { status << text; }
    void referenceRun(int axisNumber) override { referenceRuns.push_back(axisNumber); }
    QStringList status;
    std::vector<int> referenceRuns;
};

// The core, the dialogs and the host are declared before the window because it is constructed from
// them; members are built in this order and destroyed in reverse.
struct BAxisWindow : ::testing::Test {
    ReadoutCore core;
    test::ScriptedDialogs dialogs;
    RecordingRotaryHost host;
    TB_Achse_Form window{core, dialogs, host};

    void SetUp() override
    {
        // Three decimals give the expected texts their form, such as 47,500.
        core.settingsOf(AxisId::B).decimals = 3;
        window.show();
        window.activateWindow();
        // A widget reports hasFocus() only while its window is active, so the focus checks depend
        // on this wait. If it fails, the body of the test is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    template <typename T>
    T* control(const char* name)
    {
        T* c = window.findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; the message names the control that was not found.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QComboBox* entry() { return control<QComboBox>("Setzen_B"); }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void type(const QString& text)
    {
        entry()->setFocus();
        // The first key replaces the selected text. An empty text sends no key and leaves the
        // entry as it was, so the empty case below relies on the entry having been cleared before.
        entry()->lineEdit()->selectAll();
        QTest::keyClicks(entry()->lineEdit(), text);
    }
    // One readout cycle of B with the machine standing at `device` degrees.
    QString cycle(double device)
    {
        // An offset changed by a click reaches the label only through this step, so tests call
        // cycle() again after a click before they compare digits.
        core.axis(AxisId::B).position = device;
        window.showValue(rotaryDisplayStep(core));
        return control<QLabel>("AnzeigeB")->text();
    }
};

TEST_F(BAxisWindow, PresetTakesOneTurnAndClearsTheEntry)
{
    struct Case {
        const char* typed;
        const char* message;  // empty: taken
        const char* shown;    // after the next cycle
    };
    // The limits are 0 and 360, both included; 360 is taken and shows as 0,000. A refused entry
    // leaves the offset at 0, so the reading stays at the machine's 47,500. The last case works
    // out as 90 + 30 - 15 + 0,5 = 105,5, with multiplication and division first and the comma as
    // decimal sign.
    const Case cases[] = {
        {"360", "", "0,000"},
        {"90", "", "90,000"},
        {"0", "", "0,000"},
        {"-0,5", "Zahl zu klein bitte neu eingeben !", "47,500"},
        {"720", "Zahl zu groß bitte neu eingeben !", "47,500"},
        {"360,001", "Zahl zu groß bitte neu eingeben !", "47,500"},
        {"", "Keine Zahl bitte neu eingeben !", "47,500"},
        {"abc", "Keine Zahl bitte neu eingeben !", "47,500"},
        // Arithmetic of any length is taken whole (cut to nine characters it would be 120).
        {"90+45/3*2-15+0,5", "", "105,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Offset and messages are reset for each case, so that a preset taken in one cannot pass
        // for the result of the next.
        core.axis(AxisId::B).setOffset = 0;
        dialogs.shown.clear();
        EXPECT_EQ(cycle(47.5), QStringLiteral("47,500"));
        type(QString::fromUtf8(c.typed));
        click("Setzenb");
        if (*c.message) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Error);
            EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
            EXPECT_TRUE(entry()->hasFocus()) << "the entry gets the focus after a message";
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        EXPECT_EQ(entry()->currentText(), QString()) << "the entry is cleared either way";
        EXPECT_EQ(cycle(47.5), QString::fromUtf8(c.shown));
    }
}

TEST_F(BAxisWindow, PresetZeroAndNullenGiveTheSameOffset)
{
    core.axis(AxisId::B).setOffset = 12;
    cycle(100);
    type(QStringLiteral("0"));
    click("Setzenb");
    const double afterPreset = core.axis(AxisId::B).setOffset;

    // Both ways must start from the same offset and position; without this reset the second would
    // start from a reading that is already zero.
    core.axis(AxisId::B).setOffset = 12;
    cycle(100);
    click("Zaehlerb_Nullen");
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).setOffset, afterPreset);
    EXPECT_EQ(cycle(100), QStringLiteral("0,000"));
}

TEST_F(BAxisWindow, ClearDropsTheOffsetAndTakesTheFocus)
{
    type(QStringLiteral("10"));
    click("Setzenb");
    // Makes sure there is an offset to drop, or the check after the clearing would prove nothing.
    ASSERT_NE(core.axis(AxisId::B).setOffset, 0.0);
    click("Nulpunktb_loeschen");
    EXPECT_EQ(core.axis(AxisId::B).setOffset, 0.0);
    EXPECT_EQ(cycle(33), QStringLiteral("33,000"));
    click("Button3");
    EXPECT_TRUE(control<QPushButton>("Nulpunktb_loeschen")->hasFocus());
}

TEST_F(BAxisWindow, ReferenceOnTheSerialPathOnlyClearsAndRequests)
{
    core.state.serialConnected = true;
    core.axis(AxisId::B).setOffset = 25;
    // The button starts disabled, and a disabled button ignores the click.
    window.setReferenceEnabled(true);
    click("Referenzpunkt_b");
    EXPECT_EQ(core.axis(AxisId::B).setOffset, 0.0);
    EXPECT_TRUE(core.axis(AxisId::B).referenceRequested);
    // With only the serial connection set, the request flag in the core is all that is raised; the
    // host is not asked for a run.
    EXPECT_TRUE(host.referenceRuns.empty());
    EXPECT_EQ(control<QPushButton>("Referenzpunkt_b")->text(), QStringLiteral("Ref"));
    EXPECT_TRUE(control<QPushButton>("Nulpunktb_loeschen")->hasFocus());
}

TEST_F(BAxisWindow, ReferenceWithTheLibraryRunsAxisFour)
{
    core.state.libraryActive = true;
    window.setReferenceEnabled(true);
    click("Referenzpunkt_b");
    // The braces make a vector with the single element 4, so this also checks that the run was
    // asked for just once.
    EXPECT_EQ(host.referenceRuns, std::vector<int>{4});
    EXPECT_TRUE(core.axis(AxisId::B).referenceRequested);
}

TEST_F(BAxisWindow, ReferenceButtonStartsDisabled)
{
    // A second window, since the fixture's own may have been enabled by a test; this one is never
    // shown and keeps its starting state.
    TB_Achse_Form fresh{core, dialogs, host};
    auto* ref = fresh.findChild<QPushButton*>(QStringLiteral("Referenzpunkt_b"));
    EXPECT_FALSE(ref->isEnabled());
    QTest::mouseClick(ref, Qt::LeftButton);
    EXPECT_FALSE(core.axis(AxisId::B).referenceRequested);
    fresh.setReferenceCaption(QStringLiteral("Ref4 OK"));
    EXPECT_EQ(ref->text(), QStringLiteral("Ref4 OK"));
}

TEST_F(BAxisWindow, EntryTellsTheStatusBarAndKeepsWhatWasTyped)
{
    // Takes the focus away from the entry first: setting it on a widget that already has it sends
    // no focus event, and no hint would be recorded.
    click("Zaehlerb_Nullen");
    host.status.clear();
    entry()->setFocus();
    // value(0) gives an empty string when nothing was recorded, so a missing hint fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(host.status.value(0), QStringLiteral(" Wert der in die Anzeige geschrieben werden soll eingeben "));

    QTest::keyClicks(entry()->lineEdit(), QStringLiteral("45"));
    // Leaving the entry is what adds its text to the list. The entry is left twice with 45 still
    // in it, hence two equal items.
    control<QPushButton>("Zaehlerb_Nullen")->setFocus(Qt::TabFocusReason);
    entry()->setFocus();
    control<QPushButton>("Zaehlerb_Nullen")->setFocus(Qt::TabFocusReason);
    QStringList items;
    for (int i = 0; i < entry()->count(); ++i)
        items << entry()->itemText(i);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(items, (QStringList{QStringLiteral("45"), QStringLiteral("45")}))
        << "each exit adds the text once, also when it is already there";

    entry()->setFocus();
    entry()->clearEditText();
    control<QPushButton>("Zaehlerb_Nullen")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entry()->count(), 3) << "an empty text is added too";
}

TEST_F(BAxisWindow, EnterMovesTheFocusLikeTab)
{
    entry()->setFocus();
    QTest::keyClick(entry()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(control<QPushButton>("Setzenb")->hasFocus());
    // The entry is empty here, and pressing Setzenb would bring up the message that there is no
    // number, so an empty dialog list shows that it was not pressed.
    EXPECT_TRUE(dialogs.shown.empty()) << "Enter does not press anything";
    EXPECT_TRUE(host.referenceRuns.empty());
    // Key_Enter is the key of the number pad and Key_Return the main one; both have to move the
    // focus.
    QTest::keyClick(control<QPushButton>("Setzenb"), Qt::Key_Enter);
    EXPECT_TRUE(control<QPushButton>("Zaehlerb_Nullen")->hasFocus());
    EXPECT_TRUE(dialogs.shown.empty()) << "Enter on a button moves on without pressing it";
}

TEST_F(BAxisWindow, ErrorTextsAndBackToTheValue)
{
    auto* value = control<QLabel>("AnzeigeB");
    auto* grad = control<QLabel>("Grad");
    window.showError(3);
    EXPECT_EQ(value->text(), QStringLiteral("Geschwindigkeitsfehler! "));
    EXPECT_EQ(value->font().pointSize(), 18);
    EXPECT_TRUE(errorBarIsRed(control<QFrame>("Fehler4")));
    // Depends on code 3 having been shown just before, which set the 18 points that are expected
    // to remain.
    window.showError(2);
    EXPECT_EQ(value->font().pointSize(), 18) << "code 2 keeps the size";
    // A normal value must undo what the error changed, both the font size and the red bar. The
    // position -90 is shown within one turn, as -90 + 360 = 270.
    EXPECT_EQ(cycle(-90), QStringLiteral("270,000"));
    EXPECT_EQ(value->font().pointSize(), grad->font().pointSize());
    EXPECT_FALSE(errorBarIsRed(control<QFrame>("Fehler4")));
}

TEST_F(BAxisWindow, LooksAsDesigned)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("B-Achse"));
    const Qt::WindowFlags flags = window.windowFlags();
    // The window stays above the others and its frame offers no close button or system menu.
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed border";

    // Designed 417 x 126 for 1024 x 768; the tests' screen (the offscreen platform's
    // 800 x 800) is 800 / 768 as high: 434,375 x 131,25.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800)) << "the sizes below are those of 800 x 800";
    // The width follows the height ratio too: 417 * 800 / 768 = 434,375, whereas 800 / 1024 would
    // give about 326.
    EXPECT_EQ(window.size(), QSize(434, 131));

    struct Hint {
        const char* control;
        const char* hint;
    };
    // The blanks at both ends belong to the texts and are compared; an empty hint means that the
    // control must have no tooltip.
    const Hint hints[] = {
        {"Nulpunktb_loeschen", " Werte die durch das SETZEN oder NULLEN Button gesetzt worden sind werden gelöscht "},
        {"Setzen_B", " Wert der in die Anzeige geschrieben werden soll eingeben "},
        {"Setzenb", " Wert wird in die Anzeige geschrieben "},
        {"Zaehlerb_Nullen", " Die Anzeige wird genullt "},
        {"Referenzpunkt_b", ""},
        {"Button3", ""},
    };
    for (const Hint& h : hints)
        EXPECT_EQ(control<QWidget>(h.control)->toolTip(), QString::fromUtf8(h.hint)) << h.control;
    // The ampersand makes B the button's shortcut letter and is not drawn as a character.
    EXPECT_EQ(control<QPushButton>("Button3")->text(), QStringLiteral("&B"));
    EXPECT_EQ(control<QPushButton>("Nulpunktb_loeschen")->text(), QStringLiteral("CE"));
    EXPECT_EQ(control<QLabel>("Label18")->text(), QStringLiteral("B"));
    // No caption of the design stands as a reading: nothing until the first value.
    EXPECT_EQ(control<QLabel>("AnzeigeB")->text(), QString());
    EXPECT_EQ(control<QLabel>("Grad")->text(), QString());
}

// The degree sign takes the digits' colour; a distance to go says so beside the letter,
// readably, as the main window's "X→".
TEST_F(BAxisWindow, DegreeSignAndArrowGoWithTheDigits)
{
    window.showValue(QStringLiteral("12,000"), ReadingColour::Grey);
    auto colourOf = [&](const char* name) { return control<QLabel>(name)->palette().color(QPalette::WindowText); };
    EXPECT_EQ(control<QLabel>("Grad")->text(), QStringLiteral("°"));
    EXPECT_EQ(colourOf("Grad"), QColor(Qt::gray));
    EXPECT_EQ(colourOf("AnzeigeB"), QColor(Qt::gray));
    // The third argument marks the value as a distance to go and adds the arrow to the letter; the
    // call above leaves it out.
    window.showValue(QStringLiteral("-55,000"), ReadingColour::Red, true);
    EXPECT_EQ(colourOf("Grad"), QColor(Qt::red));
    auto* letter = control<QLabel>("Label18");
    EXPECT_EQ(letter->text(), QStringLiteral("B\u2192"));
    // Measured in the label's own font, since the text with the arrow is wider than the single
    // letter.
    EXPECT_LE(letter->fontMetrics().horizontalAdvance(letter->text()), letter->width()) << "the arrow is not cut off";
    window.showError(1);
    EXPECT_EQ(control<QLabel>("Grad")->text(), QString()) << "an error text is no angle";
}

}  // namespace
}  // namespace sorvana
