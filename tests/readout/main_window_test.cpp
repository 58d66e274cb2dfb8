// The main window on the offscreen platform: its controls and menu as designed, the
// value boxes, the error layout and the exit command with scripted questions.

#include "app/ProgramWindows.h"
#include "readout/ui/TAnzeige_1.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "ui/ValueBox.h"
#include "ui/WidgetLook.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "support/WindowsFixture.h"
#include "tools/ui/TTooldaten.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include "platform/widgets/ScratchTextMeasure.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>

namespace sorvana {
namespace {

// These texts are compared whole, so the blanks at their ends and the carriage returns between the
// lines count as well.
const QString kTitle = QStringLiteral("     Abfrage ??");
const QString kExitQuestion = QStringLiteral("Soll das Programm verlassen werden ? ");
const QString kZeroPointQuestion = QStringLiteral("Nullpunktdaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? ");
const QString kToolQuestion = QStringLiteral("Tooldaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? ");

struct MainWindowFixture : test::WindowsFixture {
    // One readout cycle as the timer runs it, past the first cycle's port search.
    void cycle()
    {
        // Raises a count of 0 to 1 and leaves a higher one alone, so repeated calls do not set the
        // program's own counting back.
        core.state.cycleCount = std::max(core.state.cycleCount, 1);
        w.SchleifeTimer();
    }
    // Raw counts, not millimetres: the display multiplies them by the axis's `periodLength`, so
    // 5000 counts at 0.001 read 5,000.
    void deviceValue(AxisId axis, double counts) { core.sample.channelValue[channelOf(axis)] = counts; }
    // Code 0 means no error; the tests clear an error by writing it.
    void deviceError(AxisId axis, double code) { core.sample.channelErrorCode[channelOf(axis)] = code; }

    template <typename T>
    T* find(const char* name) const
    {
        // An ASSERT cannot stand in a function that returns a value, so a missing control is
        // recorded as a failure and null is returned. A call whose result is dropped is therefore
        // a complete check that the control exists with that type.
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(MainWindowFixture, HasEveryControlOfTheAxisBlocksAndSelectors)
{
    for (const char* n : {"Anzeige_x", "Anzeige_y", "Anzeige_z", "PanelX", "PanelY", "PanelZ", "Anzeige1X", "Anzeige2Y",
                          "Anzeige3Z", "PaintBox1", "PaintBox2", "PaintBox3", "x_umbenennen", "y_umbenennen",
                          "z_umbenennen", "Fehler1", "Fehler2", "Fehler3", "Werkzeug_Nr", "UpDown1", "ToolDatei",
                          "MemTool", "Nullpunkt_NR", "UpDown2", "NullpDatei", "MemNullpunkt", "StatusBar1", "Label_T",
                          "Label_N"})
        find<QWidget>(n);
    for (const char* n : {"ButtonX", "Nulpunktx_loeschen", "Setzen", "Zaehlerx_Nullen", "ButtonY", "Nulpunkty_loeschen",
                          "SetzenY", "Zaehlery_Nullen", "ButtonZ", "Nulpunktz_loeschen", "SetzenZ", "Zaehlerz_Nullen"})
        EXPECT_TRUE(find<QPushButton>(n)->isEnabled()) << n;
    for (const char* n : {"Referenzpunkt_X", "Referenzpunkt_y", "Referenzpunkt_z"})
        EXPECT_FALSE(find<QPushButton>(n)->isEnabled()) << n << " starts disabled";
    for (const char* n : {"Setzen_X", "Setzen_y", "Setzen_Z"})
        find<QComboBox>(n);
    EXPECT_EQ(find<QLabel>("ToolDatei")->text(), QStringLiteral("Keine"));
    EXPECT_EQ(find<QLabel>("NullpDatei")->text(), QStringLiteral("Keine"));
    // The window itself has not been shown, so `isVisible()` would be false for any control.
    // `isVisibleTo` asks whether the edit would appear once the window does.
    EXPECT_FALSE(find<QWidget>("x_umbenennen")->isVisibleTo(&w));
    EXPECT_EQ(find<QGroupBox>("RadioGroup3")->title(), QStringLiteral("Längenkorrektur in "));
    EXPECT_EQ(find<QRadioButton>("RadioGroup1_1")->text(), QStringLiteral("Radiuskorrektur    -"));
    // Item 2 of a compensation group is "Aus", so no compensation acts at the start.
    EXPECT_TRUE(find<QRadioButton>("RadioGroup2_2")->isChecked());
    EXPECT_EQ(w.statusText(0), QStringLiteral("Auswertelektronik nicht verbunden"));
    // The two timers take turns: `Timer1` runs from creation, and `Schleife` takes over in
    // `USB_Install` (see CycleKeepsRunningAndShowsTheClock). The fixture noted the first state at
    // creation, before a test could change it.
    EXPECT_TRUE(timer1ActiveAtCreation);
    EXPECT_FALSE(w.Schleife->isActive());
}

TEST_F(MainWindowFixture, MenuTreeAsDesigned)
{
    struct Item {
        const char* name;
        const char* caption;
        int helpContext;
        bool checkable;
        bool checked;
        bool enabled;
    };
    // A selection of the menu's commands with their starting state. A help context of 0 also fits
    // an action without that property, since `toInt()` of an unset property gives 0.
    const Item items[] = {
        {"Ende1", "Ende", 1300, false, false, true},
        {"loeschen", "Löschen", 0, false, false, false},
        {"X1", "X", 0, true, false, true},
        {"XY1", "X Y", 0, true, false, true},
        {"XYZ1", "X Y Z", 0, true, true, true},
        {"B_Achse", "B-Achse", 0, true, true, true},
        {"Xumbennenen", "X", 0, false, false, true},
        {"Normalx", "Normal", 0, true, true, true},
        {"umkehrb", "Zählrichtungsumkehr", 0, true, false, true},
        {"Referenzpunktverschiebung", "Einstellungen", 1800, false, false, true},
        {"Speichern1", "Speichern", 1900, false, false, true},
        {"Tooldaten1", "Tooldaten", 400, false, false, true},
        {"Nullpunktdaten1", "Nullpunktdaten", 600, false, false, true},
        {"Teilkreis1", "Teilkreis", 800, false, false, true},
        {"Info1", "Info", 0, false, false, true},
    };
    for (const Item& i : items) {
        QAction* a = w.action(i.name);
        // Stops the test here, because the checks below use the pointer.
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->property("helpContext").toInt(), i.helpContext) << i.name;
        EXPECT_EQ(a->isCheckable(), i.checkable) << i.name;
        EXPECT_EQ(a->isChecked(), i.checked) << i.name;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }
    struct Menu {
        const char* name;
        const char* caption;
        int helpContext;
    };
    // Captions are compared as stored, with the "&" that marks the shortcut letter and the leading
    // blanks of "    Info".
    for (const Menu m : {Menu{"Einstellungen1", "Ei&nstellungen", 1200}, Menu{"Umbenennen1", "Umbenennen", 1500},
                         Menu{"x_zaehlrichtung", "X", 1700}, Menu{"B1", "B", 0}, Menu{"Zaehlrichtung", "Zählrichtung", 1700},
                         Menu{"Bearbeiten", "Werkzeuge", 0}, Menu{"Info2", "    Info", 1400}}) {
        QMenu* menu = w.menu(m.name);
        ASSERT_NE(menu, nullptr) << m.name;
        EXPECT_EQ(menu->title(), QString::fromUtf8(m.caption));
        EXPECT_EQ(menu->property("helpContext").toInt(), m.helpContext) << m.name;
    }
    EXPECT_EQ(w.action("Hilfe1")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowFixture, ShorterValueLeavesNoStaleDigits)
{
    auto* box = find<ValueBox>("PaintBox1");
    // A fixed width with room to spare, so that the short text leaves a wide strip on the left
    // where remains of the long one would show.
    box->resize(400, 80);
    deviceDelivers();
    // One count is 0.001 here: -1234567 counts read -1234,567, and 5000 counts read 5,000.
    core.settingsOf(AxisId::X).periodLength = 0.001;
    deviceValue(AxisId::X, -1234567);
    cycle();
    EXPECT_EQ(box->text().trimmed(), QStringLiteral("-1234,567"));
    deviceValue(AxisId::X, 5000);
    cycle();
    const QImage image = box->grab().toImage();
    const QFontMetrics fm(box->font());
    // The text stands at the right edge, so this is the column where "5,000" begins. Anything red
    // to the left of it can only come from the longer text.
    const int digitsLeft = box->width() - fm.horizontalAdvance(QStringLiteral("5,000"));
    const QColor background = box->palette().color(QPalette::Button);
    int redLeft = 0;
    int redRight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits take in the blended pixels at the edges of the red digits, not just pure
            // red. The 2 pixels of tolerance allow for a glyph reaching slightly past its measured
            // width.
            if (c != background && c.red() > 150 && c.green() < 100)
                (x < digitsLeft - 2 ? redLeft : redRight)++;
        }
    EXPECT_EQ(redLeft, 0) << "digits of the longer text left behind";
    EXPECT_GT(redRight, 0) << "the new digits are drawn at the right edge";
}

TEST_F(MainWindowFixture, ErrorLayoutIsEnteredAndLeftOnce)
{
    const int before = w.layoutRunCount();
    deviceError(AxisId::X, 3);
    // Three cycles with a standing error must cost one layout run, the one on entering. Running
    // the layout in each cycle would give `before + 3`.
    for (int i = 0; i < 3; ++i)
        cycle();
    EXPECT_EQ(w.layoutRunCount(), before + 1);
    EXPECT_TRUE(errorBarIsRed(find<QFrame>("Fehler1")));
    EXPECT_EQ(find<ValueBox>("PaintBox1")->text(), QStringLiteral("  Geschwindigkeitsfehler! "));
    deviceError(AxisId::X, 0);
    for (int i = 0; i < 3; ++i)
        cycle();
    // One more run, for the way back to the normal layout; the cycles after it add none.
    EXPECT_EQ(w.layoutRunCount(), before + 2);
    EXPECT_FALSE(errorBarIsRed(find<QFrame>("Fehler1")));
    EXPECT_EQ(find<ValueBox>("PaintBox1")->text().trimmed(), QStringLiteral("0,000"));
}

TEST_F(MainWindowFixture, RotaryErrorSetsItsFontSizeAndBar)
{
    TB_Achse_Form& b = *windows.bAxis;
    deviceError(AxisId::B, 1);
    cycle();
    EXPECT_EQ(b.AnzeigeB->text(), QStringLiteral("Spannungsfehler! "));
    EXPECT_EQ(b.AnzeigeB->font().pointSize(), 30);
    // Goes from code 1 straight to code 2 without clearing the error, so the size set for code 1
    // is still in place and must survive the change.
    deviceError(AxisId::B, 2);
    cycle();
    EXPECT_EQ(b.AnzeigeB->font().pointSize(), 30) << "code 2 keeps the size";
    EXPECT_TRUE(errorBarIsRed(b.Fehler4));
    deviceError(AxisId::B, 0);
    // A negative angle is shown a full turn higher: -90 + 360 = 270.
    deviceValue(AxisId::B, -90);
    cycle();
    EXPECT_EQ(b.AnzeigeB->text(), QStringLiteral("270,000"));
    // After the error the digits return to the size of `Grad`, whose font the error leaves alone,
    // so it serves as the reference.
    EXPECT_EQ(b.AnzeigeB->font().pointSize(), b.Grad->font().pointSize());
    EXPECT_FALSE(errorBarIsRed(b.Fehler4));
}

TEST_F(MainWindowFixture, CycleKeepsRunningAndShowsTheClock)
{
    w.USB_Install();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(w.Schleife->isActive());
    // Called directly and not through `cycle()`, which would raise the count to 1 beforehand. This
    // is the real first cycle, and the count below shows that it was counted once.
    w.SchleifeTimer();
    EXPECT_TRUE(w.Schleife->isActive());
    // The time differs on each run, so only the form is checked: a leading blank and more than 10
    // characters.
    EXPECT_TRUE(w.statusText(1).startsWith(QLatin1Char(' ')));
    EXPECT_GT(w.statusText(1).size(), 10);
    EXPECT_EQ(core.state.cycleCount, 1);
}

// ---- every axis on the screen ----------------------------------------------------------

// The device stands at X 123,4567, Y 25,4321, Z -40,1234 (counts of 0,1 µm). Tool 3 has
// diameter 10 (radius 5) and length 12,5; zero point 2 lies at X 10, Y -5, Z 2,5. Each case
// is what the operator does in the main window (and the settings window for the decimals);
// all three axes are read back from their value boxes after one readout cycle, so a
// compensation, zero point, decimals setting or direction applied to the wrong axis shows.
struct AxesCase {
    const char* name;
    // `struct` in the parameter declares the fixture ahead of its definition. The fixture needs
    // `AxesCase` complete as its parameter type, so one of the two has to be named early.
    std::function<void(struct EveryAxisOnScreen&)> operatorDoes;
    // Indexed by `channelOf`, so the order of the texts must match the channels of the linear
    // axes.
    std::array<const char*, 3> shown;  // X, Y, Z as drawn
};

// Lets the test framework print a case by its name; without it a failure would show the bytes of
// the structure. It is found by argument type, so it has to stay in the namespace of `AxesCase`.
void PrintTo(const AxesCase& c, std::ostream* os) { *os << c.name; }

struct EveryAxisOnScreen : MainWindowFixture, ::testing::WithParamInterface<AxesCase> {
    void SetUp() override
    {
        showMainWindow();
        deviceDelivers();
        for (AxisId a : kLinearAxes)
            core.settingsOf(a).periodLength = 0.0001;
        deviceValue(AxisId::X, 1234567);
        deviceValue(AxisId::Y, 254321);
        deviceValue(AxisId::Z, -401234);
        // The table holds the diameter, while the compensation works with half of it: 10 here
        // moves X or Y by 5.
        windows.toolTable.setText(3, ToolField::Diameter, QStringLiteral("10"));
        windows.toolTable.setText(3, ToolField::Length, QStringLiteral("12,5"));
        windows.zeroPointTable.setCoordinate(2, AxisId::X, QStringLiteral("10"));
        windows.zeroPointTable.setCoordinate(2, AxisId::Y, QStringLiteral("-5"));
        windows.zeroPointTable.setCoordinate(2, AxisId::Z, QStringLiteral("2,5"));
    }
    void typeInto(QLineEdit* field, const QString& text)
    {
        // Selecting the old text first makes the typed keys replace it; otherwise they would be
        // added to the number already there.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // No Enter or Tab follows, so the typed number alone has to select the tool. The same holds
    // for the zero point below.
    void selectTool(const char* number) { typeInto(w.Werkzeug_Nr, QString::fromLatin1(number)); }
    void selectZeroPoint(const char* number) { typeInto(w.Nullpunkt_NR, QString::fromLatin1(number)); }
    // The item of an axis's compensation group: 0 "+", 1 "-", 2 "Aus".
    void compensation(AxisId axis, int item)
    {
        // Builds the button's name from the axis number, counted from 1, and the item: Y with "+"
        // gives "RadioGroup2_0".
        QTest::mouseClick(find<QRadioButton>(qPrintable(QStringLiteral("RadioGroup%1_%2").arg(axisNumberOf(axis)).arg(item))),
                          Qt::LeftButton);
    }
    // "Nachkommastelle" of each axis typed into the settings window, each field left with Tab.
    void decimals(int x, int y, int z)
    {
        TReferenzpunktverschiebungform& settings = *windows.axisSettings;
        settings.show();
        // Focus changes reach the fields only in the active window, and leaving a field is what
        // makes it take over its number.
        QApplication::setActiveWindow(&settings);
        const char* fields[3] = {"NachkommastelleX", "NachkommastelleY", "NachkommastelleZ"};
        const int values[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            auto* field = settings.findChild<QLineEdit*>(QString::fromLatin1(fields[i]));
            // On failure this leaves `decimals` but not the test, which then goes on to compare
            // the digits.
            ASSERT_NE(field, nullptr) << fields[i];
            field->setFocus(Qt::TabFocusReason);
            typeInto(field, QString::number(values[i]));
            QTest::keyClick(field, Qt::Key_Tab);
        }
        settings.hide();
        // A message here would mean that a field refused its number. The texts are joined so that
        // the failure shows which message came.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
    // Triggers the checkable menu action as a click on it would; the fixture is new for each case,
    // so one call turns the direction round.
    void reverse(const char* action) { w.action(action)->trigger(); }

    // The digits as the box draws them: its picture is that of a box of the same size, font
    // and colours drawing the expected text.
    ::testing::AssertionResult draws(AxisId axis, const QString& digits)
    {
        ValueBox* box = w.block(axis).valueBox;
        // A second box serves as the pattern. It must share font, palette and size with the real
        // one, as a difference in any of them would change pixels and be taken for wrong digits.
        ValueBox expected;
        expected.setFont(box->font());
        expected.setPalette(box->palette());
        expected.resize(box->size());
        // The cycle hands the box its digits behind 16 blanks, so the pattern gets the same text.
        expected.drawText(QString(16, QLatin1Char(' ')) + digits);
        const QImage want = expected.grab().toImage();
        const QImage got = box->grab().toImage();
        int red = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                red += want.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        // Guards against an empty comparison: if the digits did not fit or were not drawn, both
        // pictures could be equal and blank, and the check would pass without showing anything.
        if (red == 0)
            return ::testing::AssertionFailure() << "no red digit pixel in a box of " << box->width() << " x " << box->height();
        // Compares pixel by pixel. The message adds the text the box holds, which tells wrong
        // digits from right digits drawn wrongly.
        if (got != want)
            return ::testing::AssertionFailure() << "the box of axis " << channelOf(axis) << " does not draw \""
                                                 << digits.toStdString() << "\" (it holds \"" << box->text().trimmed().toStdString()
                                                 << "\")";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(EveryAxisOnScreen, TheCycleDrawsWhatTheOperatorChose)
{
    const AxesCase& c = GetParam();
    // Runs the operator's steps on this fixture; the cycle after it is what brings them to the
    // display.
    c.operatorDoes(*this);
    cycle();
    // The axes a case does not touch are checked as well, which is how a setting applied to the
    // wrong axis is caught.
    for (AxisId a : kLinearAxes) {
        SCOPED_TRACE("axis " + axisLetter(a).toStdString());
        const QString digits = QString::fromUtf8(c.shown[channelOf(a)]);
        // Three stages are compared: the text handed to the box, the text kept in the core without
        // the blanks, and the picture. The first one to fail shows where the value went wrong.
        EXPECT_EQ(w.block(a).valueBox->text(), QString(16, QLatin1Char(' ')) + digits);
        EXPECT_EQ(core.axis(a).displayText, digits);
        EXPECT_TRUE(draws(a, digits));
    }
}

// Compensations are added to or taken from the unrounded value, and rounding comes last: X with
// radius "-" gives 123,4567 - 5 = 118,4567, shown as 118,457. On Z, length "+" gives -40,1234 +
// 12,5 = -27,6234, shown as -27,623. A negative zero point raises the display: Y 25,4321 - (-5) =
// 30,4321.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, EveryAxisOnScreen,
    ::testing::Values(
        AxesCase{"AsDelivered", [](EveryAxisOnScreen&) {}, {"123,457", "25,432", "-40,123"}},
        // Radius 5 on X and Y, length 12,5 on Z; the other groups stay at "Aus".
        AxesCase{"RadiusPlusOnX", [](EveryAxisOnScreen& f) { f.selectTool("3"); f.compensation(AxisId::X, 0); },
                 {"128,457", "25,432", "-40,123"}},
        AxesCase{"RadiusMinusOnX", [](EveryAxisOnScreen& f) { f.selectTool("3"); f.compensation(AxisId::X, 1); },
                 {"118,457", "25,432", "-40,123"}},
        AxesCase{"RadiusPlusOnY", [](EveryAxisOnScreen& f) { f.selectTool("3"); f.compensation(AxisId::Y, 0); },
                 {"123,457", "30,432", "-40,123"}},
        AxesCase{"RadiusMinusOnY", [](EveryAxisOnScreen& f) { f.selectTool("3"); f.compensation(AxisId::Y, 1); },
                 {"123,457", "20,432", "-40,123"}},
        AxesCase{"LengthPlusOnZ", [](EveryAxisOnScreen& f) { f.selectTool("3"); f.compensation(AxisId::Z, 0); },
                 {"123,457", "25,432", "-27,623"}},
        AxesCase{"LengthMinusOnZ", [](EveryAxisOnScreen& f) { f.selectTool("3"); f.compensation(AxisId::Z, 1); },
                 {"123,457", "25,432", "-52,623"}},
        AxesCase{"AllThreeCompensated",
                 [](EveryAxisOnScreen& f) {
                     // One tool serves the three groups, with its radius on X and Y and its length
                     // on Z: 123,4567 - 5, 25,4321 + 5 and -40,1234 - 12,5. The signs are mixed so
                     // that swapped groups would show.
                     f.selectTool("3");
                     f.compensation(AxisId::X, 1);
                     f.compensation(AxisId::Y, 0);
                     f.compensation(AxisId::Z, 1);
                 },
                 {"118,457", "30,432", "-52,623"}},
        // Zero point 2 is taken off each axis: X 10, Y -5, Z 2,5.
        AxesCase{"ZeroPointShiftsEveryAxis", [](EveryAxisOnScreen& f) { f.selectZeroPoint("2"); },
                 {"113,457", "30,432", "-42,623"}},
        // Each of 0 to 4 decimals once on every axis, never the same on two axes.
        AxesCase{"Decimals012", [](EveryAxisOnScreen& f) { f.decimals(0, 1, 2); }, {"123", "25,4", "-40,12"}},
        AxesCase{"Decimals123", [](EveryAxisOnScreen& f) { f.decimals(1, 2, 3); }, {"123,5", "25,43", "-40,123"}},
        AxesCase{"Decimals234", [](EveryAxisOnScreen& f) { f.decimals(2, 3, 4); }, {"123,46", "25,432", "-40,1234"}},
        AxesCase{"Decimals340", [](EveryAxisOnScreen& f) { f.decimals(3, 4, 0); }, {"123,457", "25,4321", "-40"}},
        AxesCase{"Decimals401", [](EveryAxisOnScreen& f) { f.decimals(4, 0, 1); }, {"123,4567", "25", "-40,1"}},
        // "Zählrichtungsumkehr" of one axis.
        AxesCase{"ReversedX", [](EveryAxisOnScreen& f) { f.reverse("Umkehrx"); }, {"-123,457", "25,432", "-40,123"}},
        AxesCase{"ReversedY", [](EveryAxisOnScreen& f) { f.reverse("Umkehry"); }, {"123,457", "-25,432", "-40,123"}},
        AxesCase{"ReversedZ", [](EveryAxisOnScreen& f) { f.reverse("Umkehrz"); }, {"123,457", "25,432", "40,123"}},
        // Everything at once: reversed Z, length "-" on Z, zero point 2 and 4 decimals on Z.
        AxesCase{"ReversedZWithLengthZeroPointAndDecimals",
                 [](EveryAxisOnScreen& f) {
                     // The direction turns the device's value before length and zero point are
                     // taken off. Turning the finished result instead would give 40,1234 + 12,5 +
                     // 2,5 = 55,1234. X and Y keep their groups at "Aus", so the selected tool
                     // leaves them alone and only the zero point moves them.
                     f.reverse("Umkehrz");
                     f.selectTool("3");
                     f.compensation(AxisId::Z, 1);
                     f.selectZeroPoint("2");
                     f.decimals(3, 3, 4);
                 },
                 // 40,1234 - 12,5 - 2,5 = 25,1234
                 {"113,457", "30,432", "25,1234"}}),
    [](const ::testing::TestParamInfo<AxesCase>& p) { return std::string(p.param.name); });

struct ExitCase {
    bool zeroPointsChanged;
    bool toolsChanged;
    // One answer for each expected question, in the order asked; true is "yes".
    std::vector<bool> answers;
    std::vector<QString> questions;
    // The program's closing state after the command; it becomes true when the exit question itself
    // is answered with yes.
    bool closing;
    bool zeroPointWindowShown;
    bool toolWindowShown;
};

class ExitFlow : public MainWindowFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitFlow, AsksInOrder)
{
    const ExitCase& c = GetParam();
    // The two flags decide which save questions come before the exit question.
    windows.zeroPointTable.zeroPointDataChanged = c.zeroPointsChanged;
    windows.toolTable.setToolDataChanged(c.toolsChanged);
    for (bool a : c.answers)
        dialogs.answer({a});
    w.EndeClick();
    // Must hold before the loop, which reads `shown` by the index of the expected questions.
    ASSERT_EQ(dialogs.shown.size(), c.questions.size());
    for (size_t i = 0; i < c.questions.size(); ++i) {
        EXPECT_EQ(dialogs.shown[i].text, c.questions[i]);
        EXPECT_EQ(dialogs.shown[i].title, kTitle);
        EXPECT_EQ(dialogs.shown[i].kind, test::ShownBox::Question);
    }
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_EQ(core.state.closing, c.closing);
    EXPECT_EQ(windows.zeroPoints->isVisible(), c.zeroPointWindowShown);
    EXPECT_EQ(windows.tools->isVisible(), c.toolWindowShown);
    if (c.zeroPointWindowShown || c.toolWindowShown) {
        EXPECT_TRUE(stacking.calls.contains(QStringLiteral("B-Achse off"))) << "the B window steps back first";
    }
    // Agreeing to save opens the table's window and resets its changed flag, so the next "Ende"
    // does not put the same question again unless the data changes once more.
    if (c.zeroPointWindowShown) {
        EXPECT_FALSE(windows.zeroPointTable.zeroPointDataChanged);
    }
    if (c.toolWindowShown) {
        EXPECT_FALSE(windows.toolTable.toolDataChanged());
    }
}

// Zero points are asked about before tools, and the exit question comes last. A yes to a save
// question ends the sequence at that point: the first case opens the zero point window and never
// reaches the tools, although they changed too. A no moves on to the next question.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ExitFlow,
    ::testing::Values(
        ExitCase{true, true, {true}, {kZeroPointQuestion}, false, true, false},
        ExitCase{true, true, {false, false, true}, {kZeroPointQuestion, kToolQuestion, kExitQuestion}, true, false, false},
        ExitCase{true, true, {false, true}, {kZeroPointQuestion, kToolQuestion}, false, false, true},
        ExitCase{false, false, {false}, {kExitQuestion}, false, false, false},
        ExitCase{false, true, {false, true}, {kToolQuestion, kExitQuestion}, true, false, false}));

TEST_F(MainWindowFixture, DeclinedExitRestartsTheReadoutOnlyWithADevice)
{
    // Starts the readout by hand, so that the check after the declined exit shows it was really
    // stopped by the command.
    w.Schleife->start();
    dialogs.answer({false});
    w.EndeClick();
    EXPECT_FALSE(w.Schleife->isActive()) << "no device: the readout stays stopped";

    // Enabled reference buttons are what marks a connected device here; nothing else differs
    // between the two halves of the test.
    w.enableReferenceButtons();
    dialogs.answer({false});
    w.EndeClick();
    EXPECT_TRUE(w.Schleife->isActive()) << "a device is connected: the readout runs on";
}

TEST_F(MainWindowFixture, ClosingByTheFrameAsksLikeEnde)
{
    showMainWindow();
    dialogs.answer({false});
    // `close()` returns false when the window refuses the close event, so a declined question must
    // keep the window open.
    EXPECT_FALSE(w.close());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kExitQuestion);
    EXPECT_TRUE(w.isVisible());

    dialogs.answer({true});
    w.close();
    EXPECT_TRUE(core.state.closing);
}

TEST_F(MainWindowFixture, MissingSettingsFileIsReportedOnceOnFirstShow)
{
    w.show();
    EXPECT_TRUE(dialogs.shown.empty()) << "the message comes once the window is on the screen";
    // Called while the message is still waiting in the event queue, which is the moment when the
    // readout could start too early.
    w.USB_Install();
    EXPECT_FALSE(w.Schleife->isActive()) << "the start sequence waits for the message";
    QApplication::processEvents();
    // The second show must not bring the message again; the events are processed once more so that
    // a repeated one would have time to appear.
    w.hide();
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Error);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Die Datei Sorvana_Fräsen.ini konnte nicht gefunden werden! Die "
                                                    "Anzeige wird mit den Standard Werten gestartet"));
}

}  // namespace
}  // namespace sorvana
