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

TEST_F(ProgramTest, EndeThenJaEndsTheProcessWhileFramesFlow)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);
}

TEST_F(ProgramTest, EndeThenJaEndsTheProcessReadingTheUsbUnit)
{
    useUsbUnit();
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "the X digits do not follow the USB unit";
    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);
}

TEST_F(ProgramTest, EndeThenJaEndsTheProcessAfterTheBoxHungUp)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    box->command(QStringLiteral("hangup"));
    ASSERT_TRUE(box->waitForReport(QStringLiteral("hangup")));
    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);
}

TEST_F(ProgramTest, ClosingTheWindowByItsFrameAsksAndJaEndsTheProcess)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    ASSERT_TRUE(screen->closeByFrame(mainWindow)) << "could not send WM_DELETE_WINDOW (is sorvana-wmclose built?)";
    const std::optional<WindowId> question = waitForWindow(kQuestionTitle);
    ASSERT_TRUE(question) << "closing the main window by its frame asked no question";
    EXPECT_TRUE(screen->windowTitled(program->pid(), screen->title(mainWindow)))
        << "the main window went away before the question was answered";
    answerJaAndExpectEnd(*question);
}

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
    EXPECT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), kQuestionTitle); }, 5000))
        << "Alt+N did not close the question: it has no button \"&Nein\"";
    EXPECT_TRUE(program->running()) << "declining the exit ended the program";
    EXPECT_TRUE(waitForXToMove()) << "after \"Nein\" the readout does not go on";

    question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);
}

TEST_F(ProgramTest, HangUpOfTheBoxTurnsTheDigitsGrey)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    const std::array<int, 3> redBefore = redDigitPixels(screen->grab());

    box->command(QStringLiteral("hangup"));
    const qint64 hungUp = nowMs();
    std::array<int, 3> red{};
    std::array<int, 3> grey{};
    qint64 seenAt = 0;
    const bool turnedGrey = pollUntil(
        [&] {
            seenAt = nowMs();
            const QImage image = screen->grab();
            red = redDigitPixels(image);
            grey = greyDigitPixels(image);
            for (size_t a = 0; a < 3; ++a) {
                if (red[a] != 0 || grey[a] < redBefore[a] / 4)
                    return false;
            }
            return true;
        },
        5000, 50);
    ASSERT_TRUE(turnedGrey) << "5 s after the box hung up the digits are not grey: red pixels X/Y/Z " << red[0] << "/"
                            << red[1] << "/" << red[2] << ", grey pixels " << grey[0] << "/" << grey[1] << "/" << grey[2]
                            << " (red before: " << redBefore[0] << "/" << redBefore[1] << "/" << redBefore[2] << ")";
    EXPECT_LE(seenAt - hungUp, 2000) << "the digits turned grey only " << seenAt - hungUp << " ms after the hang-up";
    expectStatusText(QStringLiteral("Verbindung zur Velmora unterbrochen"));
    EXPECT_TRUE(program->running());
}

TEST_F(ProgramTest, SilentBoxTurnsTheDigitsGreyAndTheNextFrameRed)
{
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("stream off")));
    const bool grey = pollUntil(
        [&] {
            const QImage image = screen->grab();
            const std::array<int, 3> r = redDigitPixels(image);
            const std::array<int, 3> g = greyDigitPixels(image);
            return r[0] + r[1] + r[2] == 0 && g[0] > 0 && g[1] > 0 && g[2] > 0;
        },
        5000, 100);
    ASSERT_TRUE(grey) << "the digits are not grey 5 s after the box fell silent";
    expectStatusText(QStringLiteral("Verbindung zur Velmora unterbrochen"));

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("stream on")));
    const bool red = pollUntil(
        [&] {
            const std::array<int, 3> r = redDigitPixels(screen->grab());
            return r[0] > 0 && r[1] > 0 && r[2] > 0;
        },
        5000, 100);
    EXPECT_TRUE(red) << "the digits stay grey after frames came back";
    EXPECT_TRUE(pollUntil([&] { return statusText(screen->grab()) != QStringLiteral("Verbindung zur Velmora unterbrochen"); },
                          3000, 200))
        << "the status bar still says the connection is broken after frames came back";
}

TEST_F(ProgramTest, EndeWithTheSettingsWindowOpenEndsTheProcess)
{
    startProgram();
    chooseFromMenu(1, {1, 6});  // "Einstellungen" → "Achse" → "Einstellungen"
    const std::optional<WindowId> settings = waitForWindow(QStringLiteral("Einstellungen"));
    ASSERT_TRUE(settings) << "the settings window did not open";

    // The operator brings the main window to the front and chooses "Ende" there.
    screen->raise(mainWindow);
    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    ASSERT_TRUE(screen->windowTitled(program->pid(), QStringLiteral("Einstellungen")))
        << "the settings window closed before the exit question was answered";
    answerJaAndExpectEnd(question);
}

// Keys in an open menu belong to the menu: Enter chooses the highlighted item (and does
// not move the focus in the main window).
TEST_F(ProgramTest, EnterChoosesTheHighlightedMenuItem)
{
    startProgram();
    const QPoint menu = menuBarItem(1);  // "Einstellungen"; the pointer stays there
    const QList<WindowId> before = screen->windowsOf(program->pid());
    screen->click(menu);
    ASSERT_TRUE(pollUntil([&] { return screen->windowsOf(program->pid()).size() > before.size(); }, 5000, 50))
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
        5000, 50))
        << "a right click on the preset field of X opened no context menu";
    QString text;
    const bool german = pollUntil(
        [&] {
            // The items of an empty field are disabled: light grey text.
            text = readText(screen->grab(), screen->geometry(menu), 3, 220);
            return text.contains(QStringLiteral("Kopieren")) && text.contains(QStringLiteral("Ausschneiden"));
        },
        3000, 200);
    EXPECT_TRUE(german) << "the context menu reads: " << qPrintable(text.simplified());
    EXPECT_FALSE(text.contains(QStringLiteral("Copy"))) << qPrintable(text.simplified());
    screen->key(QStringLiteral("Escape"), field.center());
}

}  // namespace
}  // namespace sorvana::program
