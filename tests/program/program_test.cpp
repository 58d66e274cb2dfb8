// The real program binary on a virtual X server, driven with the mouse and keys as an
// operator drives it, against the box simulator on COM 1. The tests check what the
// operator and the system see: windows and their titles, the colours of the digits on the
// screen, texts read from the screen by OCR, whether the process ends and with which status.
//
// Each test starts its own Xvfb (1280 x 1024) and needs xvfb, xdotool, imagemagick and
// tesseract-ocr-deu (scripts/bootstrap installs them). Alone:
//   cmake --build build --target test_program && build/tests/test_program
// A failed test leaves the last screen in /tmp/sorvana-program-test-<test name>.png.

#include "ProgramOnScreen.h"

#include <functional>
#include <ostream>
#include <string>

namespace sorvana::program {
namespace {

using ProgramTest = ProgramOnScreen;

TEST_F(ProgramTest, StartsWithRedDigitsThatFollowTheMovingBox)
{
    startProgram();
    const QImage image = screen->grab();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_GT(redDigitPixels(image)[static_cast<size_t>(axis)], 200) << "axis " << axis;
    EXPECT_TRUE(waitForXToMove()) << "the X digits do not change while the box simulator moves X";
    EXPECT_EQ(statusText(image), QStringLiteral("Velmora an COM1 angeschlossen!"));
}

// ---- "Ja" to the exit question ends the process ------------------------------------------

class ProgramEnd;

// What stands before the operator asks to end, and how the question comes: "Ende" in the
// menu bar, or the close button of the main window's frame.
struct EndCase {
    const char* name;
    bool usbUnit;  // reading the simulated USB unit instead of the box
    std::function<void(ProgramEnd&)> before;
    bool closeByFrame;
    // While the question is open: what must still be there.
    std::function<void(ProgramEnd&)> whileAsked;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ProgramEnd : public ProgramOnScreen, public ::testing::WithParamInterface<EndCase> {
public:
    using ProgramOnScreen::box;
    using ProgramOnScreen::chooseFromMenu;
    using ProgramOnScreen::mainWindow;
    using ProgramOnScreen::program;
    using ProgramOnScreen::screen;
    using ProgramOnScreen::waitForWindow;
};

TEST_P(ProgramEnd, JaEndsTheProcess)
{
    const EndCase& c = GetParam();
    if (c.usbUnit)
        useUsbUnit();
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "the X digits do not follow the " << (c.usbUnit ? "USB unit" : "box");
    if (c.before)
        c.before(*this);
    if (HasFatalFailure())
        return;
    WindowId question = 0;
    if (c.closeByFrame) {
        ASSERT_TRUE(screen->closeByFrame(mainWindow)) << "could not send WM_DELETE_WINDOW (is sorvana-wmclose built?)";
        const std::optional<WindowId> asked = waitForWindow(kQuestionTitle);
        ASSERT_TRUE(asked) << "closing the main window by its frame asked no question";
        question = *asked;
    } else {
        question = askToEnd();
        ASSERT_NE(question, 0u);
    }
    if (c.whileAsked)
        c.whileAsked(*this);
    answerJaAndExpectEnd(question);
}

INSTANTIATE_TEST_SUITE_P(
    Preconditions, ProgramEnd,
    ::testing::Values(
        EndCase{"WhileFramesFlow", false, nullptr, false, nullptr},
        EndCase{"ReadingTheUsbUnit", true, nullptr, false, nullptr},
        EndCase{"AfterTheBoxHungUp", false,
                [](ProgramEnd& p) {
                    p.box->command(QStringLiteral("hangup"));
                    ASSERT_TRUE(p.box->waitForReport(QStringLiteral("hangup")));
                },
                false, nullptr},
        EndCase{"ClosingTheWindowByItsFrame", false, nullptr, true,
                [](ProgramEnd& p) {
                    EXPECT_TRUE(p.screen->windowTitled(p.program->pid(), p.screen->title(p.mainWindow)))
                        << "the main window went away before the question was answered";
                }},
        EndCase{"WithTheSettingsWindowOpen", false,
                [](ProgramEnd& p) {
                    p.chooseFromMenu(1, {1, 6});  // "Einstellungen" → "Achse" → "Einstellungen"
                    ASSERT_TRUE(p.waitForWindow(QStringLiteral("Einstellungen"))) << "the settings window did not open";
                    // The operator brings the main window to the front and chooses "Ende" there.
                    p.screen->raise(p.mainWindow);
                },
                false,
                [](ProgramEnd& p) {
                    ASSERT_TRUE(p.screen->windowTitled(p.program->pid(), QStringLiteral("Einstellungen")))
                        << "the settings window closed before the exit question was answered";
                }}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// The buttons read "Ja" and "Nein" on the screen; Alt+N declines and the readout goes on,
// Alt+J ends (English "&Yes" would not answer Alt+J at all).
TEST_F(ProgramTest, ExitQuestionHasGermanButtons)
{
    startProgram();
    WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    const QStringList words = buttonWords(question);
    const std::string read = "the buttons of the exit question read \"" + words.join(QLatin1Char(' ')).toStdString() + "\"";
    EXPECT_TRUE(words.contains(QStringLiteral("Ja"), Qt::CaseInsensitive)) << read;
    EXPECT_TRUE(words.contains(QStringLiteral("Nein"), Qt::CaseInsensitive)) << read;
    for (const char* english : {"Yes", "No"})
        EXPECT_FALSE(words.contains(QLatin1String(english), Qt::CaseInsensitive)) << read;
    screen->key(QStringLiteral("alt+n"), centreOf(question));
    EXPECT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), kQuestionTitle); }, kPatienceMs))
        << "Alt+N did not close the question: it has no button \"&Nein\"";
    EXPECT_TRUE(program->running()) << "declining the exit ended the program";
    EXPECT_TRUE(waitForXToMove()) << "after \"Nein\" the readout does not go on";

    question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);
}

// ---- grey digits: positions that are no longer measured ---------------------------------

TEST_F(ProgramTest, HangUpOfTheBoxTurnsTheDigitsGrey)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    const std::array<int, 3> redBefore = redDigitPixels(screen->grab());

    box->command(QStringLiteral("hangup"));
    const qint64 hungUp = nowMs();
    DigitPixels seen;
    // As many grey pixels as a quarter of the red ones before: the digits, not a stray mark.
    ASSERT_TRUE(digitsBecome(DigitColour::Grey, valueBoxes(), {redBefore[0] / 4, redBefore[1] / 4, redBefore[2] / 4}, &seen))
        << "after the box hung up (red before: " << redBefore[0] << "/" << redBefore[1] << "/" << redBefore[2] << ")";
    // Reported, not judged (bench_program measures it).
    std::printf("the digits were seen grey %lld ms after the hang-up\n", static_cast<long long>(seen.seenAtMs - hungUp));
    RecordProperty("ms_from_hangup_to_grey", static_cast<int>(seen.seenAtMs - hungUp));
    expectStatusText(QStringLiteral("Verbindung zur Velmora unterbrochen"));
    EXPECT_TRUE(program->running());
}

TEST_F(ProgramTest, SilentBoxTurnsTheDigitsGreyAndTheNextFrameRed)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("stream off")));
    ASSERT_TRUE(digitsBecome(DigitColour::Grey, valueBoxes())) << "after the box fell silent";
    expectStatusText(QStringLiteral("Verbindung zur Velmora unterbrochen"));

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("stream on")));
    EXPECT_TRUE(digitsBecome(DigitColour::Red, valueBoxes())) << "after frames came back";
    EXPECT_TRUE(pollUntil([&] { return statusText(screen->grab()) != QStringLiteral("Verbindung zur Velmora unterbrochen"); },
                          kPatienceMs, 200))
        << "the status bar still says the connection is broken after frames came back";
}

// Keys in an open menu belong to the menu: Enter chooses the highlighted item (and does
// not move the focus in the main window).
TEST_F(ProgramTest, EnterChoosesTheHighlightedMenuItem)
{
    startProgram();
    const QPoint menu = menuBarItem(1);  // "Einstellungen"; the pointer stays there
    const QList<WindowId> before = screen->windowsOf(program->pid());
    screen->click(menu);
    ASSERT_TRUE(pollUntil([&] { return screen->windowsOf(program->pid()).size() > before.size(); }, kPatienceMs, 50))
        << "the menu \"Einstellungen\" did not open";
    // "Achse", into its submenu, down to its seventh item "Einstellungen".
    for (const char* keys : {"Down", "Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Return"})
        screen->key(QLatin1String(keys), menu);
    EXPECT_TRUE(waitForWindow(QStringLiteral("Einstellungen")))
        << "Enter on \"Einstellungen → Achse → Einstellungen\" did not open the settings window";
}

// The toolkit's own texts are German too: the context menu of an entry field (the preset
// field of X, the white box in the row of buttons under the X digits).
TEST_F(ProgramTest, ContextMenuOfAnEntryFieldIsGerman)
{
    startProgram();
    const QImage image = screen->grab();
    const QRect row(0, valueBoxes()[0].bottom(), valueBoxes()[0].right(), valueBoxes()[1].top() - valueBoxes()[0].bottom());
    QRect field;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                field |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(field.isEmpty()) << "no white entry field under the X digits";

    const QList<WindowId> before = screen->windowsOf(program->pid());
    screen->rightClick(field.center());
    WindowId menu = 0;
    ASSERT_TRUE(pollUntil(
        [&] {
            for (WindowId window : screen->windowsOf(program->pid()))
                if (!before.contains(window))
                    menu = window;
            return menu != 0;
        },
        kPatienceMs, 50))
        << "a right click on the preset field of X opened no context menu";
    QString text;
    const bool german = pollUntil(
        [&] {
            // The items of an empty field are disabled: light grey text.
            text = readText(screen->grab(), screen->geometry(menu), 3, 220);
            return text.contains(QStringLiteral("Kopieren")) && text.contains(QStringLiteral("Ausschneiden"));
        },
        kPatienceMs, 200);
    EXPECT_TRUE(german) << "the context menu reads: " << qPrintable(text.simplified());
    EXPECT_FALSE(text.contains(QStringLiteral("Copy"))) << qPrintable(text.simplified());
    screen->key(QStringLiteral("Escape"), field.center());
}

}  // namespace
}  // namespace sorvana::program
