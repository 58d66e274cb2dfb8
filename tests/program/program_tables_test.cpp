// The real program on a virtual X server as the operator works with it: tables opened
// through the file dialog, the undo of a datum change, the datum kept through a restart.
// The digits are read from the screen by OCR; the box simulator holds X, Y and Z still.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='ProgramTables*'

#include "ProgramAtWork.h"

#include <QRegularExpression>

namespace sorvana::program {
namespace {

using ProgramTables = ProgramAtWork;

// Ten zero points, N3 at X 10, Y −5, Z 2; the box at X 25, Y 8, Z 3.
TEST_F(ProgramTables, ZeroPointTableOpenedThroughTheDialogShiftsXAndYWhenN3IsSelected)
{
    QList<double> values(30, 0.0);
    values[2] = 10;
    values[12] = -5;
    values[22] = 2;
    writeDoublesFile(QStringLiteral("werkstueck.nul"), values);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 25 8 3")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("25,000")));
    ASSERT_TRUE(showsValue(1, QStringLiteral("8,000")));

    openZeroPointTable(QStringLiteral("werkstueck.nul"));

    // Nothing shifts before a zero point is selected.
    EXPECT_TRUE(showsValue(0, QStringLiteral("25,000")));
    const QPoint field = zeroPointNumberField();
    ASSERT_FALSE(field.isNull()) << "the zero-point number field was not found";
    typeInto(field, QStringLiteral("3"));
    EXPECT_TRUE(showsValue(0, QStringLiteral("15,000")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("13,000")));
}

// "Öffnen" does not switch windows: once the file is chosen the zero-point window is the
// active one again, in front of the main window, with its buttons on the screen.
TEST_F(ProgramTables, TableWindowStaysInFrontAfterOpeningAFile)
{
    writeDoublesFile(QStringLiteral("werkstueck.nul"), QList<double>(30, 0.0));
    startProgram();
    chooseFromMenu(3, {1});
    const std::optional<WindowId> table = waitForWindow(QStringLiteral("Nullpunktdaten"));
    ASSERT_TRUE(table) << "the zero-point window did not open";
    ASSERT_TRUE(clickWord(screen->geometry(*table), QStringLiteral("ffnen")));
    openThroughDialog(QStringLiteral("werkstueck.nul"));
    EXPECT_TRUE(pollUntil([&] { return screen->activeWindow() == *table; }, kPatienceMs, 100))
        << "the active window after the dialog is " << screen->activeWindow() << ", not the zero-point window " << *table
        << " (the main window is " << mainWindow << ")";
    EXPECT_TRUE(clickWord(screen->geometry(*table), QStringLiteral("Zur"))) << "\"Zurück\" is not to be seen";
}

TEST_F(ProgramTables, UndoBringsBackTheDigitsAfterNullenAndRedoZeroesAgain)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 12.5 -3.25 7.125")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("12,500")));

    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Nullen")));  // the first is X's
    ASSERT_TRUE(showsValue(0, QStringLiteral("0,000")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("-3,250"))) << "Nullen on X changed Y";

    const QPoint over = valueBoxes()[0].center();
    screen->key(QStringLiteral("ctrl+z"), over);
    EXPECT_TRUE(showsValue(0, QStringLiteral("12,500"))) << "Strg+Z after Nullen";
    expectStatusText(QStringLiteral("X: Nullen rückgängig gemacht"));

    screen->key(QStringLiteral("ctrl+y"), over);
    EXPECT_TRUE(showsValue(0, QStringLiteral("0,000"))) << "Strg+Y after the undo";
    expectStatusText(QStringLiteral("X: Nullen wiederhergestellt"));
}

// The reference mark comes at X 12,5 in both runs (the same machine position); the operator
// zeroes X there, moves to 20 and ends. After the restart and a reference run "Ja" to the
// question gives X back its datum: 7,500 at 20 as before.
TEST_F(ProgramTables, DatumOfXComesBackAfterARestartAndAReferenceRun)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 12.5 0 0")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("12,500")));
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Ref")));  // the first is X's
    ASSERT_TRUE(box->waitForReport(QStringLiteral("mark"))) << "the reference run of X sent no reference command";
    // The mark found: X's button says so, and X shows the box's 12,5 plus its reference shift 0
    // (the "Ref" cleared no offset, as none was set).
    ASSERT_TRUE(pollUntil([&] { return !findWord(screen->grab(), mainArea(), QStringLiteral("OK")).isEmpty(); }, kPatienceMs, 300))
        << "X's reference button does not say \"Ref1 OK\" after its mark";
    ASSERT_TRUE(showsValue(0, QStringLiteral("12,500"))) << "after the mark of X";
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Nullen")));
    ASSERT_TRUE(showsValue(0, QStringLiteral("0,000")));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 20 0 0")));
    ASSERT_TRUE(showsValue(0, QStringLiteral("7,500")));
    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);

    replaceBox();
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 12.5 0 0")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("12,500"))) << "without a reference run nothing is restored";
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Ref")));
    const std::optional<WindowId> restore = waitForWindow(kQuestionTitle);
    ASSERT_TRUE(restore) << "no question after the reference mark of X was found";
    EXPECT_TRUE(windowText(*restore).contains(QStringLiteral("Nullpunkt von X aus der letzten Sitzung"))) << qPrintable(windowText(*restore));
    screen->key(QStringLiteral("alt+j"), centreOf(*restore));
    EXPECT_TRUE(showsValue(0, QStringLiteral("0,000")));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 20 0 0")));
    EXPECT_TRUE(showsValue(0, QStringLiteral("7,500")));
}

// Diameter 10 for tool 3: the radius 5 is added to X with "Radiuskorrektur +".
TEST_F(ProgramTables, ToolTableOpenedThroughTheDialogShiftsXByTheRadiusOfTool3)
{
    QList<double> values(40, 0.0);
    values[4] = 10;  // diameter of tool 3
    values[6] = 16;  // diameter of tool 4
    writeDoublesFile(QStringLiteral("werkzeuge.tol"), values);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 25 0 0")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("25,000")));

    // Nothing changed yet: "Ende" asks only whether to leave.
    WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    QString text = windowText(question);
    EXPECT_TRUE(text.contains(QStringLiteral("Soll das Programm verlassen werden"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Tooldaten"))) << qPrintable(text);
    screen->key(QStringLiteral("alt+n"), centreOf(question));
    ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), kQuestionTitle); }, kPatienceMs, 100));

    chooseFromMenu(3, {0});  // "Werkzeuge" → "Tooldaten"
    const std::optional<WindowId> table = waitForWindow(QStringLiteral("Tooldaten"));
    ASSERT_TRUE(table) << "the tool window did not open";
    ASSERT_TRUE(clickWord(screen->geometry(*table), QStringLiteral("ffnen")));
    openThroughDialog(QStringLiteral("werkzeuge.tol"));
    bringTableBack(*table, 0);
    ASSERT_TRUE(clickWord(screen->geometry(*table), QStringLiteral("Zur")));
    ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Tooldaten")); }, kPatienceMs, 100))
        << "\"Zurück\" did not close the tool window";

    const QPoint field = toolNumberField();
    ASSERT_FALSE(field.isNull()) << "the tool number field was not found";
    typeInto(field, QStringLiteral("3"));
    EXPECT_TRUE(showsValue(0, QStringLiteral("25,000"))) << "the compensation is off: tool 3 alone shifts nothing";
    // X's group: its caption "Radiuskorrektur in", then the item "+".
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Radiuskorrektur"), 1));
    EXPECT_TRUE(showsValue(0, QStringLiteral("30,000"))) << "radius 5 of tool 3 with \"+\"";
    typeInto(field, QStringLiteral("4"));
    EXPECT_TRUE(showsValue(0, QStringLiteral("33,000"))) << "radius 8 of tool 4 with \"+\"";

    // The opened table differs from the empty one the program started with.
    question = askToEnd();
    ASSERT_NE(question, 0u);
    text = windowText(question);
    EXPECT_TRUE(text.contains(QStringLiteral("Tooldaten wurden geändert !"))) << qPrintable(text);
    screen->key(QStringLiteral("alt+n"), centreOf(question));
    std::optional<WindowId> next;
    ASSERT_TRUE(pollUntil(
        [&] {
            next = screen->windowTitled(program->pid(), kQuestionTitle);
            return next && windowText(*next).contains(QStringLiteral("Soll das Programm verlassen werden"));
        },
        kPatienceMs, 200))
        << "after \"Nein\" to saving the tools no question whether to leave";
    answerJaAndExpectEnd(*next);
}

// 6 holes on diameter 80 around X 50, Y 30. The digits keep showing the machine's X and Y;
// their colour follows the position relative to the confirmed centre: hole 1 at X 0, Y 40,
// hole 2 at 60° (X 40·sin 60° = 34,64 → 34,6; Y 40·cos 60° = 20), hole 3 at X 34,6, Y −20.
TEST_F(ProgramTables, BoltCircleTurnsXAndYGreenAtTheHoleAndWeiterMovesOn)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 50 30 0")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("50,000")));
    chooseFromMenu(3, {2});  // "Werkzeuge" → "Teilkreis"
    const std::optional<WindowId> circle = waitForWindow(QStringLiteral("Teilkreis"));
    ASSERT_TRUE(circle) << "the bolt-circle window did not open";
    ASSERT_TRUE(readyForKeys(*circle)) << "the bolt-circle window";
    typeInto(at(*circle, 245, 64), QStringLiteral("6"));   // "Teilung"
    typeInto(at(*circle, 245, 94), QStringLiteral("80"));  // "Teilkreis in mm"

    const QList<WindowId> known = screen->windowsOf(program->pid());
    screen->click(at(*circle, 177, 26));  // "Kreismittelpunkt bitte Anfahren"
    const std::optional<WindowId> confirm = waitForNewWindow(known);
    ASSERT_TRUE(confirm) << "no question whether the machine stands at the circle's centre";
    EXPECT_TRUE(windowText(*confirm).contains(QStringLiteral("Kreismittelpunkt"))) << qPrintable(windowText(*confirm));
    screen->key(QStringLiteral("alt+j"), centreOf(*confirm));
    ASSERT_TRUE(pollUntil([&] { return !screen->windowsOf(program->pid()).contains(*confirm); }, kPatienceMs, 100));

    screen->click(at(*circle, 289, 336));  // "Start": hole 1
    EXPECT_TRUE(colours(true, false)) << "hole 1 (X 0, Y 40), the box at the centre";
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 50 70 0")));
    EXPECT_TRUE(colours(true, true)) << "the box at hole 1";

    screen->click(at(*circle, 289, 376));  // "Weiter": hole 2
    EXPECT_TRUE(colours(false, false)) << "hole 2, the box still at hole 1";
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 84.6 50 0")));
    EXPECT_TRUE(colours(true, true)) << "the box at hole 2 (X 34,6, Y 20)";
    EXPECT_TRUE(showsValue(0, QStringLiteral("84,600"))) << "the digits show the machine's X";

    screen->click(at(*circle, 289, 376));  // "Weiter": hole 3
    EXPECT_TRUE(colours(true, false)) << "hole 3 (X 34,6, Y -20), the box still at hole 2";
}

// ---- the B-axis window at three screen sizes ----------------------------------------------

class BWindowPlace : public ProgramTables, public ::testing::WithParamInterface<QSize> {
protected:
    BWindowPlace() { screenSize = GetParam(); }
};

bool isRedPixel(QRgb pixel)
{
    return isRed(pixel);
}

// The main window is first shown without the B window (no tables opened, so no notes
// shown): what lies under the place the B window then takes must be the Z
// length-compensation group and nothing else. Screens: /tmp/sorvana-bwindow-<size>*.png
TEST_P(BWindowPlace, SitsOverTheZLengthCompensationGroup)
{
    const QString size = QStringLiteral("%1x%2").arg(screenSize.width()).arg(screenSize.height());
    startProgram();
    const std::array<QRect, 3> boxes = valueBoxes();
    const QImage without = screen->grab();
    without.save(QStringLiteral("/tmp/sorvana-bwindow-%1-without.png").arg(size));
    program.reset();

    bAxisWindow = true;
    writeSettings(1);
    replaceBox();
    startProgram(false);
    const std::optional<WindowId> b = waitForWindow(QStringLiteral("B-Achse"));
    ASSERT_TRUE(b) << "no window titled \"B-Achse\" with the B axis on";
    QRect place;
    pollUntil(  // placed by the main window's layout once it has its size
        [&] {
            const QRect now = screen->geometry(*b);
            const bool settled = now == place;
            place = now;
            return settled;
        },
        5000, 500);
    screen->grab().save(QStringLiteral("/tmp/sorvana-bwindow-%1.png").arg(size));
    const std::string where = "B window at " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " size "
                              + std::to_string(place.width()) + "x" + std::to_string(place.height()) + " on "
                              + size.toStdString() + "; Z digits " + std::to_string(boxes[2].left()) + ".."
                              + std::to_string(boxes[2].right()) + " x " + std::to_string(boxes[2].top()) + ".."
                              + std::to_string(boxes[2].bottom());
    std::printf("%s\n", where.c_str());

    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize).contains(place)) << where;
    EXPECT_GT(place.left(), boxes[2].right() - 4) << "the B window covers Z's digits: " << where;
    EXPECT_GT(place.top(), boxes[1].bottom()) << "the B window reaches up to Y's digits: " << where;
    EXPECT_LE(place.top(), boxes[2].top() + 8) << "the B window starts below the Z block's top: " << where;
    EXPECT_EQ(countPixels(without, place, isRedPixel), 0) << "the B window covers red digits: " << where;

    // Under it: the group's caption and its three items, nothing else.
    const QList<ScreenWord> words = readWords(without, place.intersected(without.rect()), 2);
    QStringList others;
    bool caption = false;
    for (const ScreenWord& w : words) {
        if (w.text.contains(QStringLiteral("ngenkorrektur"))) {
            caption = caption || (w.place.top() - place.top() < place.height() / 4);
        } else if (w.text.count(QRegularExpression(QStringLiteral("[\\p{L}\\d]"))) > 1
                   && !QStringList{QStringLiteral("in"), QStringLiteral("Aus")}.contains(w.text)) {  // a lone letter or mark: OCR noise
            others << w.text;
        }
    }
    EXPECT_TRUE(caption) << "the caption \"Längenkorrektur in\" is not at the top under the B window: " << where;
    EXPECT_TRUE(others.isEmpty()) << "under the B window also: " << qPrintable(others.join(QLatin1Char(' '))) << "; " << where;
    // Entry fields and notes are white areas; the radio buttons' circles are small.
    int widestWhite = 0;
    const QRect inside = place.intersected(without.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int run = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            run = without.pixel(x, y) == qRgb(255, 255, 255) ? run + 1 : 0;
            widestWhite = std::max(widestWhite, run);
        }
    }
    EXPECT_LT(widestWhite, 30) << "the B window covers a white entry field or note: " << where;
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, BWindowPlace, ::testing::Values(QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& sizeInfo) {
                             return std::to_string(sizeInfo.param.width()) + "x" + std::to_string(sizeInfo.param.height());
                         });

}  // namespace
}  // namespace sorvana::program
