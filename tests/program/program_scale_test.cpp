// The program at operator scale on screens of several sizes, measured on the screen: the
// exit question reads and is hit as easily as "Setzen", and the on-screen keypad puts a
// number into X's preset entry.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='*OperatorScale*'

#include "ProgramAtWork.h"

namespace sorvana::program {
namespace {

int brightness(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

// The height of the button whose caption is `caption`: from just left of the caption, up
// and down to the first pixel clearly darker than the button's face (its border).
int buttonHeightAround(const QImage& image, const QRect& caption)
{
    const int x = caption.left() - 3;
    const int y = caption.center().y();
    const int face = brightness(image.pixel(x, y));
    int top = y;
    while (top > 0 && brightness(image.pixel(x, top - 1)) > face - 40)
        --top;
    int bottom = y;
    while (bottom < image.height() - 1 && brightness(image.pixel(x, bottom + 1)) > face - 40)
        ++bottom;
    return bottom - top + 1;
}

class OperatorScale : public ProgramAtWork, public ::testing::WithParamInterface<QSize> {
protected:
    OperatorScale() { screenSize = GetParam(); }
};

TEST_P(OperatorScale, TheExitQuestionIsAsLargeAsSetzen)
{
    startProgram();
    const QImage main = screen->grab();
    const QList<QRect> setzen = findWord(main, mainArea(), QStringLiteral("Setzen"));
    ASSERT_FALSE(setzen.isEmpty()) << "no \"Setzen\" on the screen";
    const int setzenButton = buttonHeightAround(main, setzen.first());

    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    const QRect boxPlace = screen->geometry(question);
    // In front of the main window, and centred over it.
    EXPECT_TRUE(mainArea().contains(boxPlace.center()));
    EXPECT_LE(std::abs(boxPlace.center().x() - mainArea().center().x()), mainArea().width() / 20);
    QImage image;
    QList<QRect> soll;
    QList<QRect> nein;
    pollUntil(
        [&] {
            image = screen->grab();
            soll = findWord(image, boxPlace, QStringLiteral("Soll"));
            nein = findWord(image, boxPlace, QStringLiteral("Nein"));
            return !soll.isEmpty() && !nein.isEmpty();
        },
        kPatienceMs, 200);
    ASSERT_FALSE(soll.isEmpty()) << "the question's text was not read";
    ASSERT_FALSE(nein.isEmpty()) << "\"Nein\" was not read";
    // "Soll" and "Setzen" both begin with a capital S: their heights compare the fonts.
    EXPECT_GE(soll.first().height(), setzen.first().height() * 9 / 10)
        << "the question's text is " << soll.first().height() << " pixels high, \"Setzen\" " << setzen.first().height();
    EXPECT_GE(buttonHeightAround(image, nein.first()), setzenButton - 2)
        << "\"Nein\" is lower than \"Setzen\" (" << setzenButton << " pixels)";
    // Escape is the "Nein": the program goes on. A wrong "Ja" would still be running the
    // moment the box closes, so the program is watched a while longer: the X digits change,
    // and change again, in the main window of the running program.
    screen->key(QStringLiteral("Escape"), centreOf(question));
    EXPECT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), kQuestionTitle); }, kPatienceMs));
    for (int change = 1; change <= 2; ++change)
        EXPECT_TRUE(waitForXToMove()) << "change " << change << " of the X digits after Escape did not come";
    EXPECT_TRUE(screen->windowsOf(program->pid()).contains(mainWindow)) << "the main window is gone after Escape";
    EXPECT_TRUE(program->running()) << "the program ended after Escape";
}

INSTANTIATE_TEST_SUITE_P(Screens, OperatorScale,
                         ::testing::Values(QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160)),
                         [](const ::testing::TestParamInfo<QSize>& p) {
                             return std::to_string(p.param.width()) + "x" + std::to_string(p.param.height());
                         });

// "Tastenfeld" on: a tap on X's preset entry opens the keypad; "1", "2", ",", "5", "OK"
// and "Setzen" make X show 12,500.
TEST_F(ProgramAtWork, TheKeypadPutsANumberIntoXsPresetEntry)
{
    extraSettings << QStringLiteral("[Bedienung]") << QStringLiteral("Tastenfeld=true");
    writeSettings(1);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 3 4 5")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("3,000")));
    const QImage main = screen->grab();
    const QList<QRect> ce = findWord(main, mainArea(), QStringLiteral("CE"));
    const QList<QRect> setzen = findWord(main, mainArea(), QStringLiteral("Setzen"));
    ASSERT_FALSE(ce.isEmpty());
    ASSERT_FALSE(setzen.isEmpty());
    // The entry lies between "CE" and "Setzen" of X.
    const int entryRight = setzen.first().left() - (setzen.first().left() - ce.first().right()) / 3;
    screen->click(QPoint((ce.first().right() + entryRight) / 2, setzen.first().center().y()));
    const std::optional<WindowId> keypad = waitForWindow(QStringLiteral("Tastenfeld"));
    ASSERT_TRUE(keypad) << "a tap on the entry opened no keypad";
    const QRect k = screen->geometry(*keypad);
    // Six rows (the text, four rows of keys, "Abbrechen" / "OK") of five columns.
    const auto key = [&](int row, double column) {
        return QPoint(k.left() + int(k.width() * (column + 0.5) / 5), k.top() + int(k.height() * (row + 0.5) / 6));
    };
    for (const QPoint at : {key(3, 0), key(3, 1), key(4, 1), key(2, 1)})  // 1 2 , 5
        screen->click(at);
    screen->click(key(5, 3.5));  // OK
    EXPECT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Tastenfeld")); }, kPatienceMs));
    screen->click(setzen.first().center());
    EXPECT_TRUE(showsValue(0, QStringLiteral("12,500")));
}

}  // namespace
}  // namespace sorvana::program
