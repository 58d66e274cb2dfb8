// "Werkzeuge → Antasten …" as the operator uses it on a desktop: the box simulator holds
// the machine where the edge finder touches, the window is driven with the mouse and the
// keys, and the digits are read from the screen (the window stands top right, beside
// them). The finder is 10 mm (the window's first value): its centre stays 5 mm before an
// edge.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='Antasten*'

#include "ProgramAtWork.h"

namespace sorvana::program {
namespace {

class Antasten : public ProgramAtWork {
protected:
    // "Werkzeuge" → "Antasten …" (the fifth line); the window, drawn and active.
    void openAntasten()
    {
        chooseFromMenu(3, {4});
        const std::optional<WindowId> found = waitForWindow(QStringLiteral("Antasten"));
        ASSERT_TRUE(found) << "the window Antasten did not open";
        window = *found;
        ASSERT_TRUE(readyForKeys(window)) << "the window Antasten";
    }
    // The box holds the machine at x y (Z 3); the digits follow.
    void machineAt(double x, double y, const char* shownX, const char* shownY)
    {
        ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold %1 %2 3").arg(x).arg(y)));
        ASSERT_TRUE(showsValue(0, QString::fromLatin1(shownX)));
        ASSERT_TRUE(showsValue(1, QString::fromLatin1(shownY)));
    }
    void click(const QString& word) { ASSERT_TRUE(clickWord(screen->geometry(window), word)); }
    // Where a word of the window stands (read by OCR), to be clicked later without a wait.
    QPoint placeOf(const QString& word) const
    {
        QList<QRect> places;
        pollUntil(
            [&] {
                places = findWord(screen->grab(), screen->geometry(window), word);
                return !places.isEmpty();
            },
            kPatienceMs, 200);
        return places.isEmpty() ? QPoint() : places.first().center();
    }
    // Waits until the window shows `text` (read by OCR).
    ::testing::AssertionResult says(const QString& text) const
    {
        QString read;
        if (pollUntil(
                [&] {
                    read = windowText(window);
                    return read.contains(text);
                },
                kPatienceMs, 200))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window reads \"" << qPrintable(read) << "\"";
    }

    WindowId window = 0;
};

// The finder comes to the edge in +X and stops at 45: the edge lies at 45 + 5 = 50.
// "Übernehmen" with the value 0: X reads −5,000 where the finder stands, 0,000 at the edge.
TEST_F(Antasten, AnEdgeTakenOverReadsZeroAtTheEdge)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 40 20 3")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("40,000")));
    openAntasten();
    // The side comes from the motion of the last seconds: "Erfassen" is found beforehand.
    const QPoint erfassen = placeOf(QStringLiteral("Erfassen"));
    ASSERT_FALSE(erfassen.isNull()) << "no \"Erfassen\" in the window";
    machineAt(43, 20, "43,000", "20,000");
    machineAt(45, 20, "45,000", "20,000");
    screen->click(erfassen);
    EXPECT_TRUE(says(QStringLiteral("angefahren von -X")));
    ASSERT_TRUE(says(QStringLiteral("Kante X bei 50,000")));
    click(QStringLiteral("bernehmen"));
    EXPECT_TRUE(showsValue(0, QStringLiteral("-5,000")));
    machineAt(50, 20, "0,000", "20,000");
}

// The same edge, with X zeroed in the main window between the touch and "Übernehmen":
// the window then finds the edge 5 from where X reads 0, and taken over as 0 the edge
// still reads 0,000 and the touch −5,000.
TEST_F(Antasten, AnEdgeTakenOverAfterANullenReadsZeroAtTheEdge)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 40 20 3")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("40,000")));
    openAntasten();
    const QPoint erfassen = placeOf(QStringLiteral("Erfassen"));
    ASSERT_FALSE(erfassen.isNull()) << "no \"Erfassen\" in the window";
    machineAt(43, 20, "43,000", "20,000");
    machineAt(45, 20, "45,000", "20,000");
    screen->click(erfassen);
    ASSERT_TRUE(says(QStringLiteral("Kante X bei 50,000")));
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Nullen")));  // the first is X's
    ASSERT_TRUE(showsValue(0, QStringLiteral("0,000")));
    EXPECT_TRUE(says(QStringLiteral("Kante X bei 5,000")));
    click(QStringLiteral("bernehmen"));
    EXPECT_TRUE(showsValue(0, QStringLiteral("-5,000")));
    machineAt(50, 20, "0,000", "20,000");
}

// The box hangs up: the digits turn grey, and "Erfassen" takes no point from them.
TEST_F(Antasten, AfterTheBoxHungUpErfassenTakesNothing)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 40 20 3")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("40,000")));
    openAntasten();
    const QPoint erfassen = placeOf(QStringLiteral("Erfassen"));
    ASSERT_FALSE(erfassen.isNull()) << "no \"Erfassen\" in the window";
    box->command(QStringLiteral("hangup"));
    ASSERT_TRUE(box->waitForReport(QStringLiteral("hangup")));
    expectStatusText(QStringLiteral("Verbindung zur Velmora unterbrochen"));
    screen->click(erfassen);
    EXPECT_TRUE(says(QStringLiteral("Keine Messwerte: die Anzeige ist grau")));
    EXPECT_FALSE(windowText(window).contains(QStringLiteral("Punkt 1:"))) << "a point from grey digits";
    EXPECT_TRUE(program->running());
}

// A bore about X 30, Y 20 of Ø 40: the finder's centre touches 20 − 5 = 15 from it, at
// (45 / 20), (30 / 35) and (15 / 20), each taken with the space bar. Its centre taken over
// as 0 / 0: X and Y read 0,000 there.
TEST_F(Antasten, ABoresCentreTakenOverReadsZeroAtTheCentre)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 30 20 3")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("30,000")));
    openAntasten();
    click(QStringLiteral("Kreismitte"));
    const QPoint over = centreOf(window);
    machineAt(45, 20, "45,000", "20,000");
    screen->key(QStringLiteral("space"), over);
    machineAt(30, 35, "30,000", "35,000");
    screen->key(QStringLiteral("space"), over);
    machineAt(15, 20, "15,000", "20,000");
    screen->key(QStringLiteral("space"), over);
    ASSERT_TRUE(says(QStringLiteral("Kreismitte X 30,000 Y 20,000")));
    EXPECT_TRUE(says(QStringLiteral("40,000"))) << "the bore's diameter";
    click(QStringLiteral("bernehmen"));
    EXPECT_TRUE(showsValue(0, QStringLiteral("-15,000")));
    machineAt(30, 20, "0,000", "0,000");
}

}  // namespace
}  // namespace sorvana::program
