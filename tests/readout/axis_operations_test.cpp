// Preset, zero, clear and reference requests under the digits, and the circle-centre
// zeroing: first on the records, then through the main window's buttons.

#include "readout/AxisDisplay.h"
#include "readout/AxisOperations.h"
#include "app/ProgramWindows.h"
#include "ui/ValueBox.h"
#include "support/WindowsFixture.h"

#include "core/SensorLibrary.h"
#include "platform/widgets/ScratchTextMeasure.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// The display step as the cycle runs it: the working position, then what is shown.
double shown(ReadoutCore& core, AxisId axis, double working, DisplayAdjustment adj = {})
{
    // The display step works in place: position goes in as the working value and comes out as the
    // shown one. It must be written anew on each call, or the offset would be added on top of a
    // value that already holds it.
    core.axis(axis).position = working;
    linearDisplayStep(core, axis, adj);
    return core.axis(axis).position;
}

TEST(AxisOperations, PresetBoundsAndMessages)
{
    // A refused entry leaves the offset alone, so the axis still shows 7. A taken one moves only
    // the offset: "25,5" over a working 7 needs 18,5.
    struct Case {
        const char* typed;
        const char* message;
        double shownAfter;
    };
    const Case cases[] = {
        {"", "Keine Zahl bitte neu eingeben !", 7},
        {"12a", "Keine Zahl bitte neu eingeben !", 7},
        {"9999999,999", "", 9999999.999},
        {"-9999999,999", "", -9999999.999},
        {"10000000", "Zahl zu groß bitte neu eingeben !", 7},
        {"-10000000", "Zahl zu klein bitte neu eingeben !", 7},
        {"25,5", "", 25.5},
    };
    for (const Case& c : cases) {
        ReadoutCore core;
        // presetAxis is given no working position and goes by the records, so the axis has to have
        // shown its 7 before the entry is made.
        shown(core, AxisId::Y, 7);
        EXPECT_EQ(presetAxis(core, AxisId::Y, QString::fromUtf8(c.typed)), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_NEAR(shown(core, AxisId::Y, 7), c.shownAfter, 1e-6) << c.typed;
    }
}

// The limit is checked after the conversion: 9999999 passes as millimetres but is refused as
// inches, being about 254 million mm. The records stay in millimetres, so a preset of 1 inch reads
// back as 25,4.
TEST(AxisOperations, PresetBoundsInInchesAreThoseOfTheMillimetres)
{
    struct Case {
        const char* typed;
        const char* message;
        double shownAfterMm;
    };
    const Case cases[] = {
        {"393700", "", 9999980},                                // 393700 in = 9 999 980 mm
        {"393701", "Zahl zu groß bitte neu eingeben !", 7},     // 10 000 005,4 mm
        {"-393701", "Zahl zu klein bitte neu eingeben !", 7},
        {"9999999", "Zahl zu groß bitte neu eingeben !", 7},
        {"1", "", 25.4},
    };
    for (const Case& c : cases) {
        ReadoutCore core;
        core.lengthUnit = LengthUnit::Inch;
        shown(core, AxisId::X, 7);
        EXPECT_EQ(presetAxis(core, AxisId::X, QString::fromUtf8(c.typed)), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_NEAR(shown(core, AxisId::X, 7), c.shownAfterMm, 1e-6) << c.typed;
    }
}

TEST(AxisOperations, PresetZeroEqualsNullenAndClearRestoresTheWorkingPosition)
{
    ReadoutCore a;
    ReadoutCore b;
    shown(a, AxisId::X, 12.25);
    shown(b, AxisId::X, 12.25);
    ASSERT_EQ(presetAxis(a, AxisId::X, QStringLiteral("0")), QString());
    zeroAxis(b, AxisId::X);
    EXPECT_DOUBLE_EQ(a.axis(AxisId::X).setOffset, b.axis(AxisId::X).setOffset);
    EXPECT_DOUBLE_EQ(shown(a, AxisId::X, 12.25), 0.0);

    // Each request replaces the offset instead of stacking on it. At 12,25 the preset of 100 needs
    // 87,75; zeroing at 15 makes it -15; the preset of -3 at 16 makes it -19. Clearing drops all
    // of that at once and the working 16 shows again.
    presetAxis(a, AxisId::X, QStringLiteral("100"));
    shown(a, AxisId::X, 15);
    zeroAxis(a, AxisId::X);
    shown(a, AxisId::X, 16);
    presetAxis(a, AxisId::X, QStringLiteral("-3"));
    clearAxisOffset(a, AxisId::X);
    EXPECT_DOUBLE_EQ(shown(a, AxisId::X, 16), 16.0);
}

// With Plus 4 a working 10 shows 14, so zeroing stores -14. The compensation is thereby part of
// the offset: switched off, the axis reads 10 - 14 = -4.
TEST(AxisOperations, ZeroWithCompensationOnShowsTheNegatedCompensationOnceItIsOff)
{
    ReadoutCore core;
    const DisplayAdjustment plus{CompensationMode::Plus, 4, 0};
    shown(core, AxisId::X, 10, plus);
    zeroAxis(core, AxisId::X);
    EXPECT_DOUBLE_EQ(shown(core, AxisId::X, 10, plus), 0.0);
    EXPECT_DOUBLE_EQ(shown(core, AxisId::X, 10), -4.0);
}

class RecordingLibrary : public SensorLibrary {
public:
    void install(DeviceSample&) override {}
    void sensorwert(DeviceSample&) override {}
    void referenceRun(int axisNumber) override { runs.push_back(axisNumber); }
    void close() override {}
    std::vector<int> runs;
};

using AxisButtonsFixture = test::WindowsFixture;

TEST_F(AxisButtonsFixture, PresetMessageKeepsTheTextAndTheFocus)
{
    showMainWindow();
    // A widget reports the keyboard focus only in the active window, so the focus check below
    // depends on this call.
    QApplication::setActiveWindow(&w);
    AxisBlock& b = w.block(AxisId::Z);
    // "1e9" is read as a number, one thousand million, and therefore meets the upper limit and not
    // the message for text that is no number.
    b.presetEntry->setEditText(QStringLiteral("1e9"));
    w.SetzenZClick();
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Zahl zu groß bitte neu eingeben !")});
    EXPECT_EQ(b.presetEntry->currentText(), QStringLiteral("1e9"));
    EXPECT_TRUE(b.presetEntry->hasFocus() || b.presetEntry->lineEdit()->hasFocus());

    b.presetEntry->setEditText(QStringLiteral("2,5"));
    w.SetzenZClick();
    EXPECT_EQ(b.presetEntry->currentText(), QString()) << "a taken preset empties the entry";
    EXPECT_EQ(b.valueBox->text(), QString()) << "the box stays empty until the next cycle draws";
}

TEST_F(AxisButtonsFixture, ReferenceWithoutDeviceOnlyClearsAndRequests)
{
    // An offset other than 0 is needed to see that the click clears it.
    core.axis(AxisId::X).setOffset = 5;
    w.Referenzpunkt_XClick();
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 0);
    EXPECT_TRUE(core.axis(AxisId::X).referenceRequested);
    EXPECT_EQ(w.block(AxisId::X).reference->text(), QStringLiteral("Ref"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AxisButtonsFixture, ReferenceThroughTheLibraryPassesTheAxisNumber)
{
    RecordingLibrary library;
    w.setSensorLibrary(&library);
    // The click reaches referenceRun only with a library set and marked active. Axis numbers
    // passed there count from 1, unlike the channel indices, so Y is 2 and Z is 3.
    core.state.libraryActive = true;
    w.Referenzpunkt_yClick();
    w.Referenzpunkt_zClick();
    EXPECT_EQ(library.runs, (std::vector<int>{2, 3}));
}

TEST_F(AxisButtonsFixture, EnterInThePresetEntryMovesOnAndListsTheTextWithoutPresetting)
{
    showMainWindow();
    QApplication::setActiveWindow(&w);
    AxisBlock& b = w.block(AxisId::X);
    // The entry must hold the focus first, or its loss after Return would prove nothing.
    b.presetEntry->setFocus();
    QTest::keyClicks(b.presetEntry->lineEdit(), QStringLiteral("12,5"));
    QTest::keyClick(b.presetEntry->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(b.presetEntry->lineEdit()->hasFocus());
    ASSERT_EQ(b.presetEntry->count(), 1);
    EXPECT_EQ(b.presetEntry->itemText(0), QStringLiteral("12,5"));
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 0) << "Enter does not press \"Setzen\"";
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace sorvana
