// The USB unit through the main window: the simulated sensor library copied into the
// program folder, loaded by the start sequence and read by every readout cycle. A control
// file changes the running device (error codes) between cycles.

#include "e2e_support.h"

#include "readout/ui/TAnzeige_1.h"
#include "ui/ValueBox.h"
#include "ui/WidgetLook.h"
#include "rotary/ui/TB_Achse_Form.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace sorvana::e2e {
namespace {

// The simulated device's counts 1000, 2000, 3000 at period length 0,001.
const std::array<QString, 3> kStillValues{QStringLiteral("1,000"), QStringLiteral("2,000"), QStringLiteral("3,000")};

// Tests of this fixture start the program themselves: SetUp only prepares the folder, the library
// search, the ports and the settings. What the simulated device needs (its KELVRIN_SIM variables
// and the library copy) goes in before startProgram, because the start sequence loads the library.
class UsbUnitTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        librarySearch.usbSupportMarker = folder.path();  // this system has USB support
        ports.leaveOthersUnreachable();
        // The empty braces keep the SettingsSpec defaults. A test that needs other settings writes
        // the file again before startProgram, as the reference run of Y does.
        writeSettingsFile(folder.path(), {});
    }
    // One string for all three axes, so that a single comparison covers them and a failure prints
    // them together: at rest it is "1,000|2,000|3,000", the same text that kStillValues gives when
    // joined with '|'.
    QString shownXyz()
    {
        return shown(AxisId::X) + QLatin1Char('|') + shown(AxisId::Y) + QLatin1Char('|') + shown(AxisId::Z);
    }
};

struct ModelCase {
    const char* productId;
    const char* status;
    const char* description;
    // Concerns X, Y and Z only; the button of B is expected to be visible for both models.
    bool linearReferenceButtonsHidden;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModelCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.productId; }

class UsbModelTest : public UsbUnitTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(UsbModelTest, FirstCycleIdentifiesTheDeviceAndShowsItsValues)
{
    const ModelCase& c = GetParam();
    // The model is chosen through the process environment, so it is set before the library is
    // placed and the program started.
    qputenv("KELVRIN_SIM_PID", c.productId);
    placeSimulatedLibrary(folder.path());
    startProgram();
    // Loading belongs to the start sequence, identifying to the first cycle. If the library is not
    // active here, the checks after the cycle would say nothing about the model, so the test
    // stops.
    ASSERT_TRUE(core.state.libraryActive);

    w().SchleifeTimer();

    EXPECT_EQ(w().statusText(0), QString::fromUtf8(c.status));
    EXPECT_EQ(core.state.deviceDescription, QString::fromUtf8(c.description));
    EXPECT_TRUE(core.state.deviceIdentified);
    // Hidden and enabled are checked apart because they are independent: with 0x2A11 the three
    // buttons are hidden and still enabled.
    for (AxisId a : kLinearAxes) {
        EXPECT_EQ(w().block(a).reference->isHidden(), c.linearReferenceButtonsHidden) << axisLetter(a).toStdString();
        EXPECT_TRUE(w().block(a).reference->isEnabled()) << axisLetter(a).toStdString();
    }
    EXPECT_FALSE(windows->bAxis->Referenzpunkt_b->isHidden()) << "B's reference button stays";
    EXPECT_TRUE(windows->bAxis->Referenzpunkt_b->isEnabled());
    EXPECT_EQ(shownXyz(), QStringList(kStillValues.begin(), kStillValues.end()).join(QLatin1Char('|')));
    EXPECT_TRUE(dialogs.shown.empty()) << "a USB device answers: no port search, no question";
}

// The product id doubles as the test name. googletest accepts only letters, digits and underscores
// there, which "0x2A01" and "0x2A11" satisfy.
INSTANTIATE_TEST_SUITE_P(
    Models, UsbModelTest,
    testing::Values(ModelCase{"0x2A01", "Tarvenik DX-1 verbunden!", "Tarvenik DX-1: USB Version 1.05 PID 2A01", false},
                    ModelCase{"0x2A11", "Tarvenik Linea verbunden!", "Tarvenik Linea: USB Version 1.05 PID 2A11", true}),
    [](const testing::TestParamInfo<ModelCase>& p) { return std::string(p.param.productId); });

TEST_F(UsbUnitTest, ErrorCodesShowOnTheirAxisAndClearWhenTheyClear)
{
    const QString control = programPath(QStringLiteral("device-control"));
    // Writes the codes of all four channels each time, with zero for the axes not named, so
    // setting one axis also clears the others. Y with code 2 gives "KELVRIN_SIM_ERRORS=0,2,0,0".
    auto setErrors = [&](AxisId axis, int code) {
        std::array<int, 4> codes{};
        codes[channelOf(axis)] = code;
        const QString line = QStringLiteral("KELVRIN_SIM_ERRORS=%1,%2,%3,%4\n").arg(codes[0]).arg(codes[1]).arg(codes[2]).arg(codes[3]);
        test::writeFile(control, line.toLatin1());
    };
    // The device learns the path before it is loaded. The test has not written the file yet, so
    // the first cycle is expected to show the still values without an error.
    qputenv("KELVRIN_SIM_CONTROL", control.toLocal8Bit());
    placeSimulatedLibrary(folder.path());
    startProgram();
    w().SchleifeTimer();
    ASSERT_EQ(shownXyz(), QStringList(kStillValues.begin(), kStillValues.end()).join(QLatin1Char('|')));

    struct ErrorCase {
        AxisId axis;
        int code;
        const char* text;  // nullptr: no error, the value is shown
    };
    // The blanks around the texts are part of what is shown and are compared exactly. X, Y and Z
    // each get at least one error text.
    const ErrorCase cases[] = {
        {AxisId::X, 1, "  Spannungsfehler! "},   {AxisId::Y, 2, "  Prüfsummenfehler! "},
        {AxisId::Y, 3, "  Geschwindigkeitsfehler! "}, {AxisId::Z, 5, "  Sensor bereit Fehler! "},
        {AxisId::X, 7, "  Fehler 5V! "},         {AxisId::Z, 4, nullptr},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(axisLetter(c.axis).toStdString() + " code " + std::to_string(c.code));
        // The new code becomes visible only through the next cycle, so each change of the file is
        // followed by one SchleifeTimer call.
        setErrors(c.axis, c.code);
        w().SchleifeTimer();
        for (AxisId a : kLinearAxes) {
            const AxisBlock& b = w().block(a);
            // True for at most one axis per case, and for none with Z and code 4. The other axes
            // must keep their digits and an errorBar that is not red while one axis is in error.
            const bool inError = a == c.axis && c.text != nullptr;
            EXPECT_EQ(errorBarIsRed(b.errorBar), inError) << axisLetter(a).toStdString();
            if (inError)
                EXPECT_EQ(b.valueBox->text(), QString::fromUtf8(c.text));
            else
                EXPECT_EQ(shown(a), kStillValues[channelOf(a)]) << axisLetter(a).toStdString();
        }

        // Back to four zeros, so that the next case starts without an error left from this one,
        // and the way back from error to value is tested for each axis.
        setErrors(c.axis, 0);
        w().SchleifeTimer();
        EXPECT_EQ(shownXyz(), QStringList(kStillValues.begin(), kStillValues.end()).join(QLatin1Char('|')));
        for (AxisId a : kLinearAxes) {
            EXPECT_FALSE(errorBarIsRed(w().block(a).errorBar)) << axisLetter(a).toStdString();
            // The state in core must drop the error too, not only the look of the bar.
            EXPECT_FALSE(core.axis(a).errorShown) << axisLetter(a).toStdString();
        }
    }
}

TEST_F(UsbUnitTest, ReferenceRunOfYGoesThroughApproachToFoundAndAddsTheShift)
{
    SettingsSpec settings;
    settings.referenceShifts[channelOf(AxisId::Y)] = QStringLiteral("1,5");
    // Replaces the file written by SetUp; it has to happen before startProgram for the shift to
    // count in this run.
    writeSettingsFile(folder.path(), settings);
    qputenv("KELVRIN_SIM_REF_CYCLES", "3");
    placeSimulatedLibrary(folder.path());
    startProgram();
    // Brings the program to its resting state first: the button asks "Ref2?" and Y shows 2,000
    // without the shift, which makes the later 3,500 attributable to the reference run.
    runCycles(2);
    QPushButton* ref = w().block(AxisId::Y).reference;
    EXPECT_EQ(ref->text(), QStringLiteral("Ref2?"));
    EXPECT_EQ(shown(AxisId::Y), QStringLiteral("2,000"));

    w().Referenzpunkt_yClick();
    QStringList captions;
    for (int cycle = 0; cycle < 8; ++cycle) {
        w().SchleifeTimer();
        // Records a caption only when it differs from the last one, so the list holds the sequence
        // and not how many cycles each caption lasted. Eight cycles therefore shrink to two
        // entries. The caption directly after the click is not recorded, as the first look comes
        // after a cycle.
        if (captions.isEmpty() || captions.last() != ref->text())
            captions << ref->text();
    }

    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ref2 anfahren"), QStringLiteral("Ref2 OK")}));
    // The still value 2,000 plus the shift 1,5 from the settings. The shift is added once,
    // although cycles go on after the mark is found.
    EXPECT_EQ(shown(AxisId::Y), QStringLiteral("3,500"));
    EXPECT_EQ(shown(AxisId::X), QStringLiteral("1,000")) << "X was not referenced";
}

struct UnusableLibraryCase {
    const char* name;
    std::optional<SimulatedLibrary> build;  // copied as the library; none: no library at all
    // Whether the "nicht gefunden" message is expected. A library that is there but lacks the
    // close function is passed over without a message; only the absent file is reported.
    bool message;
};

void PrintTo(const UnusableLibraryCase& c, std::ostream* os) { *os << c.name; }

class UnusableLibraryTest : public UsbUnitTest, public testing::WithParamInterface<UnusableLibraryCase> {};

TEST_P(UnusableLibraryTest, ProgramRunsOnWithoutTheUsbSource)
{
    const UnusableLibraryCase& c = GetParam();
    if (c.build)
        placeSimulatedLibrary(folder.path(), *c.build);
    // Scripted before the program starts, because the first cycle already asks. The checks on
    // dialogs.unscripted make sure that no further question came up without a prepared answer.
    dialogs.answer({false});  // the port question of the first cycle
    startProgram();
    EXPECT_FALSE(core.state.libraryActive);

    // Many cycles, so that a message or port question repeated per cycle would show: the error
    // list must hold one entry at most and the question must be counted exactly once.
    runCycles(50);

    const QStringList expectedErrors = c.message
        ? QStringList{QStringLiteral("Die Datei \"%1\" wurde nicht gefunden!").arg(sensorLibraryFileName())}
        : QStringList{};
    EXPECT_EQ(errorTexts(), expectedErrors);
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("Ist eine Velmora an einer Seriellen Schnittstelle angeschlossen ?")), 1);
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_EQ(w().statusText(0), QStringLiteral("Kein Auswertegerät verbunden!"));
    EXPECT_TRUE(w().Schleife->isActive()) << "the readout keeps running";
    // The readout timer, not the test, draws what the operator does next: a preset of X.
    EXPECT_EQ(shown(AxisId::X), QStringLiteral("0,000"));
    // The entry takes "12,5" and the display gives it back with three decimals as "12,500".
    w().block(AxisId::X).presetEntry->setEditText(QStringLiteral("12,5"));
    QTest::mouseClick(w().block(AxisId::X).preset, Qt::LeftButton);
    EXPECT_EQ(shown(AxisId::X), QString()) << "the box is empty until the next cycle draws";
    EXPECT_TRUE(waitUntil([&] { return shown(AxisId::X) == QStringLiteral("12,500"); }))
        << "X shows " << shown(AxisId::X).toStdString();
    EXPECT_EQ(dialogs.unscripted, 0);
}

INSTANTIATE_TEST_SUITE_P(Libraries, UnusableLibraryTest,
                         testing::Values(UnusableLibraryCase{"WithoutUSBClose", SimulatedLibrary::WithoutClose, false},
                                         UnusableLibraryCase{"Missing", std::nullopt, true}),
                         [](const testing::TestParamInfo<UnusableLibraryCase>& p) {
                             // The case name becomes the test name, so it may hold only letters,
                             // digits and underscores.
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace sorvana::e2e
