// The bolt-hole circle as the operator runs it on a desktop: its window beside the maximised
// main window, the box simulator holding the machine at known places. The circle has 6 holes
// on diameter 80: hole 1 lies at X 0, Y 40 from the centre, hole 2 at 60° (X 40·sin 60° =
// 34,64 → 34,6; Y 40·cos 60° = 20). The X and Y digits always show the machine's position;
// they are green while the machine stands within 0,02 of the current hole's target.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='BoltCircle*'

#include "ProgramAtWork.h"

#include <QDir>
#include <QFile>

namespace sorvana::program {
namespace {

// Places in the circle window in its design coordinates (354 × 500, scaled with the screen).
const QPoint kCentreButton{177, 26};  // "Kreismittelpunkt bitte Anfahren"
const QPoint kHolesField{245, 64};    // "Teilung"
const QPoint kDiameterField{245, 94};  // "Teilkreis in mm"
const QPoint kStartButton{289, 336};
const QPoint kWeiterButton{289, 376};
const QPoint kAendernButton{289, 416};
const QPoint kEndeButton{289, 456};
const QRect kHoleNumber{230, 280, 114, 30};  // the current hole
const QRect kDiameterEntry{200, 82, 90, 24};
const QRect kXTarget{34, 236, 130, 30};
const QRect kYTarget{204, 236, 130, 30};
const QPoint kRestweg{20, 511};  // the box of "Restweg" under the picture

class BoltCircle : public ProgramAtWork {
protected:
    // "Werkzeuge" → "Teilkreis"; the window, drawn.
    WindowId openCircleWindow()
    {
        chooseFromMenu(3, {2});
        const std::optional<WindowId> circle = waitForWindow(QStringLiteral("Teilkreis"));
        if (!circle) {
            ADD_FAILURE() << "the bolt-circle window did not open";
            return 0;
        }
        EXPECT_TRUE(readyForKeys(*circle)) << "the bolt-circle window";
        return *circle;
    }

    QRect areaOf(WindowId circle, const QRect& design) const
    {
        return QRect(at(circle, design.left(), design.top()), at(circle, design.right() + 1, design.bottom() + 1) - QPoint(1, 1));
    }

    // A target of the current hole, or the hole's number, as the circle window shows it.
    QString target(WindowId circle, const QRect& design) const
    {
        return readText(screen->grab(), areaOf(circle, design), 3).simplified();
    }

    void click(WindowId circle, QPoint design) const { screen->click(at(circle, design.x(), design.y())); }

    // 6 holes on diameter 80.
    void enterCircle(WindowId circle) const
    {
        typeInto(at(circle, kHolesField.x(), kHolesField.y()), QStringLiteral("6"));
        typeInto(at(circle, kDiameterField.x(), kDiameterField.y()), QStringLiteral("80"));
    }

    // "Kreismittelpunkt bitte Anfahren" and "Ja" to the question whether the machine stands there.
    void confirmCentre(WindowId circle)
    {
        const QList<WindowId> known = screen->windowsOf(program->pid());
        click(circle, kCentreButton);
        const std::optional<WindowId> question = waitForNewWindow(known);
        ASSERT_TRUE(question) << "no question whether the machine stands at the circle's centre";
        ASSERT_TRUE(windowText(*question).contains(QStringLiteral("Kreismittelpunkt"))) << qPrintable(windowText(*question));
        screen->key(QStringLiteral("alt+j"), centreOf(*question));
        ASSERT_TRUE(pollUntil([&] { return !screen->windowsOf(program->pid()).contains(*question); }, kPatienceMs, 100));
    }

    // With the box at `centre` (X Y): the circle entered, the centre confirmed, "Start" and
    // "Weiter" to hole 2, the box moved onto hole 2; X and Y are then green.
    void runToHole2(WindowId circle, double centreX, double centreY)
    {
        ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold %1 %2 3").arg(centreX).arg(centreY)));
        enterCircle(circle);
        confirmCentre(circle);
        click(circle, kStartButton);
        ASSERT_TRUE(colours(true, false)) << "hole 1 (X 0, Y 40) with the box at the centre";
        click(circle, kWeiterButton);
        ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold %1 %2 3").arg(centreX + 34.6).arg(centreY + 20)));
        ASSERT_TRUE(colours(true, true)) << "the box at hole 2 (X 34,6, Y 20 from the centre)";
    }

    // Waits for the picture after what changed (X and Y drawn red), then looks at the digits
    // a number of times over about two seconds: X and Y red every time, never green.
    ::testing::AssertionResult redEveryTime() const
    {
        if (::testing::AssertionResult drawn = colours(false, false); !drawn)
            return drawn;
        for (int look = 0; look < 8; ++look) {
            const QImage image = screen->grab();
            const int greenX = countPixels(image, valueBoxes()[0], isGreen);
            const int greenY = countPixels(image, valueBoxes()[1], isGreen);
            const std::array<int, 3> red = redDigitPixels(image);
            if (greenX > 0 || greenY > 0 || red[0] < 100 || red[1] < 100)
                return ::testing::AssertionFailure() << "look " << look << ": green pixels X/Y " << greenX << "/" << greenY
                                                     << ", red " << red[0] << "/" << red[1];
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return ::testing::AssertionSuccess();
    }

    // The centre of the `n`-th entry field (white, counted from 0) in the row of `window`
    // whose label reads `label`.
    QPoint entryOfRow(WindowId window, const QString& label, int n) const
    {
        const QRect area = screen->geometry(window);
        QList<QRect> labels;
        pollUntil(
            [&] {
                labels = findWord(screen->grab(), area, label);
                return !labels.isEmpty();
            },
            kPatienceMs, 200);
        if (labels.isEmpty())
            return {};
        const QImage image = screen->grab();
        const int y = labels.first().center().y();
        int found = -1;
        int runStart = -1;
        for (int x = labels.first().right() + 1; x <= area.right(); ++x) {
            const bool white = isWhite(image.pixel(x, y));
            if (white && runStart < 0)
                runStart = x;
            if (!white && runStart >= 0) {
                if (x - runStart >= 30 && ++found == n)
                    return QPoint((runStart + x) / 2, y);
                runStart = -1;
            }
        }
        return {};
    }

    // A place in the main window where a click changes nothing: the connection message.
    QPoint quietPlaceInMainWindow() const
    {
        const QRect main = mainArea();
        return QPoint(main.left() + 60, main.bottom() - 20);
    }
};

// "Ende" ends the run: nothing of it stays green, and the window opens again as the first
// time: inputs shown, no "Start", the centre button ready, targets 0, hole 1.
TEST_F(BoltCircle, EndeEndsTheRunAndTheNextOpeningIsLikeTheFirst)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 50 30 3")));
    startProgram();
    const WindowId circle = openCircleWindow();
    ASSERT_NE(circle, 0u);
    runToHole2(circle, 50, 30);

    click(circle, kEndeButton);
    ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Teilkreis")); }, kPatienceMs, 100))
        << "\"Ende\" did not close the bolt-circle window";
    EXPECT_TRUE(colours(false, false)) << "the box still at hole 2 of the ended circle";

    ASSERT_EQ(openCircleWindow(), circle);
    const QString text = windowText(circle);
    EXPECT_TRUE(text.contains(QStringLiteral("Kreismittelpunkt bitte Anfahren"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Start"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Weiter"))) << qPrintable(text);
    EXPECT_EQ(target(circle, kXTarget), QStringLiteral("0"));
    EXPECT_EQ(target(circle, kYTarget), QStringLiteral("0"));
    EXPECT_EQ(target(circle, kHoleNumber), QStringLiteral("1")) << "the current hole";
    // The entry "Teilkreis in mm" is there (a white field), not the label of a run.
    const QRect entry = areaOf(circle, kDiameterEntry).adjusted(3, 3, -3, -3);
    EXPECT_GT(countPixels(screen->grab(), entry, isWhite), entry.width() * entry.height() / 2) << "the diameter entry is not shown";

    // Nothing turns green for hole 2 of the ended circle, measured from where its centre was
    // or from the machine's zero.
    EXPECT_TRUE(redEveryTime()) << "the box at hole 2 of the ended circle";
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 34.6 20 3")));
    EXPECT_TRUE(redEveryTime()) << "the box at X 34,6, Y 20";

    // The centre button asks again; a new circle around X 34,6, Y 20 runs from hole 1.
    confirmCentre(circle);
    click(circle, kStartButton);
    EXPECT_TRUE(colours(true, false)) << "hole 1 (X 0, Y 40) of the new circle with the box at its centre";
}

// The circle's colours and its switching off of the radius compensation belong to its
// window while that is the active one, also after one of its messages was answered and the
// operator went on in the main window. Tool 3 has diameter 10: "Radiuskorrektur +" adds 5
// to X.
TEST_F(BoltCircle, DigitsTurnGreenOnlyWhileTheCircleWindowIsActive)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 50 30 3")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("50,000")));

    // Diameter 10 typed into the tool window for tool 3, and tool 3 chosen.
    chooseFromMenu(3, {0});
    const std::optional<WindowId> tools = waitForWindow(QStringLiteral("Tooldaten"));
    ASSERT_TRUE(tools) << "the tool window did not open";
    const QPoint diameter3 = entryOfRow(*tools, QStringLiteral("T3"), 1);
    ASSERT_FALSE(diameter3.isNull()) << "the diameter entry of T3 was not found";
    typeInto(diameter3, QStringLiteral("10"));
    ASSERT_TRUE(clickWord(screen->geometry(*tools), QStringLiteral("Zur")));
    ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Tooldaten")); }, kPatienceMs, 100));
    typeInto(toolNumberField(), QStringLiteral("3"));
    ASSERT_TRUE(showsValue(0, QStringLiteral("50,000"))) << "tool 3 without compensation";

    const WindowId circle = openCircleWindow();
    ASSERT_NE(circle, 0u);
    runToHole2(circle, 50, 30);

    // A wrong diameter, left with Tab: the input check asks, "Ja" answers.
    click(circle, kAendernButton);
    typeInto(at(circle, kDiameterField.x(), kDiameterField.y()), QStringLiteral("abc"));
    const QList<WindowId> known = screen->windowsOf(program->pid());
    screen->key(QStringLiteral("Tab"), at(circle, kDiameterField.x(), kDiameterField.y()));
    const std::optional<WindowId> message = waitForNewWindow(known);
    ASSERT_TRUE(message) << "no message for the diameter \"abc\"";
    EXPECT_TRUE(windowText(*message).contains(QStringLiteral("Durchmesser"))) << qPrintable(windowText(*message));
    screen->key(QStringLiteral("alt+j"), centreOf(*message));
    ASSERT_TRUE(pollUntil([&] { return !screen->windowsOf(program->pid()).contains(*message); }, kPatienceMs, 100));

    // The operator goes on in the main window: the box stands at hole 2, but the circle
    // window is not the active one.
    screen->click(quietPlaceInMainWindow());
    ASSERT_TRUE(pollUntil([&] { return screen->activeWindow() == mainWindow; }, kPatienceMs, 100)) << "the main window is not active";
    EXPECT_TRUE(redEveryTime()) << "the main window in front";

    // "Radiuskorrektur +" of X, partly covered by the circle window: after X's caption the
    // second word beginning "Radi" in the main window.
    const QRect visible = mainArea().intersected(QRect(QPoint(0, 0), QPoint(screen->geometry(circle).left() - 1, screenSize.height())));
    ASSERT_TRUE(clickWord(visible, QStringLiteral("Radi"), 1));
    EXPECT_TRUE(showsValue(0, QStringLiteral("89,600"))) << "radius 5 of tool 3 with \"+\"";
    EXPECT_TRUE(redEveryTime()) << "the main window in front, the compensation on";
    EXPECT_TRUE(showsValue(0, QStringLiteral("89,600"))) << "the compensation switched on in the main window stays on";

    // Back in the circle window: it is active again, switches the compensation off and its
    // run (still at hole 2) colours the digits.
    click(circle, kHoleNumber.center());
    ASSERT_TRUE(pollUntil([&] { return screen->activeWindow() == circle; }, kPatienceMs, 100)) << "the circle window is not active";
    EXPECT_TRUE(showsValue(0, QStringLiteral("84,600"))) << "the circle window switches the compensation off";
    EXPECT_TRUE(colours(true, true)) << "the box at hole 2, the circle window active";
}

// Once a circle has ended, undo and redo know nothing of its centre: they take back and
// redo the other datum changes (here Nullen on Z at 3), and the next circle's centre lies
// exactly where it is confirmed.
TEST_F(BoltCircle, UndoAndRedoAfterEndeBringBackNoCentre)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 50 30 3")));
    startProgram();
    ASSERT_TRUE(showsValue(2, QStringLiteral("3,000")));
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Nullen"), 2));  // Z's
    ASSERT_TRUE(showsValue(2, QStringLiteral("0,000")));

    WindowId circle = openCircleWindow();
    ASSERT_NE(circle, 0u);
    runToHole2(circle, 50, 30);
    click(circle, kEndeButton);
    ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Teilkreis")); }, kPatienceMs, 100));

    // Every way of undoing and redoing, twice over: only Z's Nullen comes and goes.
    screen->click(quietPlaceInMainWindow());
    const QPoint over = quietPlaceInMainWindow();
    struct Step {
        const char* keys;       // or nullptr: the menu "Bearbeiten"
        int menuLine;           // 0 "Rückgängig", 1 "Wiederholen"
        const char* status;
        const char* z;
    };
    const Step steps[] = {
        {"ctrl+z", 0, "Z: Nullen rückgängig gemacht", "3,000"},
        {"ctrl+z", 0, "Nichts rückgängig zu machen", "3,000"},
        {"ctrl+y", 1, "Z: Nullen wiederhergestellt", "0,000"},
        {"ctrl+y", 1, "Nichts zu wiederholen", "0,000"},
        {nullptr, 0, "Z: Nullen rückgängig gemacht", "3,000"},
        {nullptr, 0, "Nichts rückgängig zu machen", "3,000"},
        {nullptr, 1, "Z: Nullen wiederhergestellt", "0,000"},
        {nullptr, 1, "Nichts zu wiederholen", "0,000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.keys != nullptr ? step.keys : step.menuLine == 0 ? "Rückgängig" : "Wiederholen") + " → "
                     + step.status);
        if (step.keys != nullptr)
            screen->key(QLatin1String(step.keys), over);
        else
            chooseFromMenu(2, {step.menuLine});
        expectStatusText(QString::fromUtf8(step.status));
        EXPECT_TRUE(showsValue(2, QString::fromLatin1(step.z)));
    }

    // A new circle around X 10, Y 20.
    ASSERT_EQ(openCircleWindow(), circle);
    runToHole2(circle, 10, 20);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 84.6 50 3")));
    EXPECT_TRUE(colours(false, false)) << "the box at hole 2 of the first circle";
}

// "Restweg" on: X and Y show the way still to go to the current hole (drive to 0,000).
// The default circle, 12 holes on diameter 100 around X 0, Y 0: hole 2 lies at 25 / 43,3.
TEST_F(BoltCircle, RestwegShowsTheWayStillToGo)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 3")));
    startProgram();
    const WindowId circle = openCircleWindow();
    ASSERT_NE(circle, 0u);
    click(circle, kRestweg);
    confirmCentre(circle);
    click(circle, kStartButton);
    click(circle, kWeiterButton);
    ASSERT_EQ(target(circle, kHoleNumber), QStringLiteral("2"));

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 20 40 3")));
    EXPECT_TRUE(showsValue(0, QStringLiteral("-5,000")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("-3,300")));
    EXPECT_TRUE(colours(false, false));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 25 43.3 3")));
    EXPECT_TRUE(colours(true, true));
    EXPECT_TRUE(showsValue(0, QStringLiteral("0,000")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("0,000")));
}

// On the screen of 1280 x 1024: while "X→" and "Y→" say that the digits are the way still to
// go, the digits of X, Y and Z stand as high as without the arrows. Measured on the digits
// at the right of each value box ("000" in every value here), in red or green pixels.
TEST_F(BoltCircle, DigitsKeepTheirHeightBesideTheArrows)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 20 40 3")));
    startProgram();
    const auto heights = [&] {
        const QImage image = screen->grab();
        std::array<int, 3> h{};
        for (size_t a = 0; a < 3; ++a) {
            const QRect digits = valueBoxes()[a];
            const QRect right(digits.left() + digits.width() * 2 / 3, digits.top(), digits.width() - digits.width() * 2 / 3,
                              digits.height());
            const auto rows = runs(
                right.height(),
                [&](int y) {
                    for (int x = right.left(); x <= right.right(); ++x)
                        if (isRed(image.pixel(x, right.top() + y)) || isGreen(image.pixel(x, right.top() + y)))
                            return true;
                    return false;
                },
                0);
            h[a] = rows.isEmpty() ? 0 : rows.last().second - rows.first().first + 1;
        }
        return h;
    };
    ASSERT_TRUE(showsValue(0, QStringLiteral("20,000")));
    const std::array<int, 3> plain = heights();
    EXPECT_GE(plain[0], 60) << "large digits on 1280 x 1024";

    const WindowId circle = openCircleWindow();
    ASSERT_NE(circle, 0u);
    click(circle, kRestweg);
    confirmCentre(circle);
    click(circle, kStartButton);
    // The default circle (12 holes on 100) around the machine's place: hole 1 50 on in Y,
    // hole 2 25 / 43,3 on.
    ASSERT_TRUE(showsValue(1, QStringLiteral("-50,000")));
    EXPECT_EQ(heights(), plain) << "X, Y and Z beside the arrows of X and Y, at hole 1";
    click(circle, kWeiterButton);
    ASSERT_TRUE(pollUntil([&] { return target(circle, kHoleNumber) == QStringLiteral("2"); }, kPatienceMs, 100))
        << "hole " << target(circle, kHoleNumber).toStdString();
    EXPECT_TRUE(showsValue(0, QStringLiteral("-25,000")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("-43,300")));
    EXPECT_EQ(heights(), plain) << "X, Y and Z beside the arrows of X and Y, at hole 2";
}

// "Werkzeuge" → "Lochbild": a row of 3 from (10 / 10) at 30° with spacing 20, typed
// through the mnemonics, done hole by hole with "Weiter" and "Ende" on the last; the hole
// log holds each hole with where the box stood.
TEST_F(BoltCircle, RowOfThreeHolesGoesIntoTheHoleLog)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 3")));
    startProgram();
    chooseFromMenu(3, {3});
    const std::optional<WindowId> patterns = waitForWindow(QStringLiteral("Lochbild"));
    ASSERT_TRUE(patterns) << "the Lochbild window did not open";
    ASSERT_TRUE(pollUntil([&] { return windowText(*patterns).contains(QStringLiteral("Abstand")); }, kPatienceMs, 200))
        << "the Lochbild window is not drawn";
    const QPoint over = centreOf(*patterns);
    auto enter = [&](const char* mnemonic, const char* text) {
        screen->key(QLatin1String(mnemonic), over);
        screen->key(QStringLiteral("ctrl+a"), over);
        screen->type(QLatin1String(text), over);
    };
    enter("alt+x", "10");
    enter("alt+y", "10");
    enter("alt+w", "30");
    enter("alt+a", "20");
    enter("alt+n", "3");
    screen->key(QStringLiteral("alt+s"), over);

    const char* const places[] = {"10 10.004 3", "27.321 20 3", "44.65 30 3"};
    for (int hole = 0; hole < 3; ++hole) {
        SCOPED_TRACE(places[hole]);
        ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold ") + QLatin1String(places[hole])));
        ASSERT_TRUE(colours(true, true));
        screen->key(hole < 2 ? QStringLiteral("alt+e") : QStringLiteral("alt+d"), over);
        // Taken when the next hole is the target: the box, still at this one, is off in X and Y.
        if (hole < 2) {
            ASSERT_TRUE(colours(false, false));
        }
    }
    ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Lochbild")); }, kPatienceMs, 100))
        << "\"Ende\" did not close the Lochbild window";

    QFile log(QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no hole log in the program folder";
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5) << "header, three holes and nothing after the last line break";
    EXPECT_TRUE(lines[1].endsWith(";Lochreihe;1;10,000;10,000;10,000;10,004;0,000;0,004;;;;ja;mm\r")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(";Lochreihe;2;27,321;20,000;27,321;20,000;0,000;0,000;;;;ja;mm\r")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(";Lochreihe;3;44,641;30,000;44,650;30,000;0,009;0,000;;;;ja;mm\r")) << lines[3].toStdString();
}

// A circle left open with its run and "Restweg", then a row started in Lochbild: at the
// row's first hole X and Y read 0,000 in green. The row speaks, never the circle left open,
// whose first hole lies 50 mm away (12 holes on diameter 100 around X 0, Y 0).
TEST_F(BoltCircle, ARowInLochbildSpeaksWhileACircleIsLeftOpen)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 3")));
    startProgram();
    const WindowId circle = openCircleWindow();
    ASSERT_NE(circle, 0u);
    click(circle, kRestweg);
    confirmCentre(circle);
    click(circle, kStartButton);
    ASSERT_TRUE(showsValue(1, QStringLiteral("-50,000"))) << "the circle's hole 1 at Y 50";

    chooseFromMenu(3, {3});
    const std::optional<WindowId> patterns = waitForWindow(QStringLiteral("Lochbild"));
    ASSERT_TRUE(patterns) << "the Lochbild window did not open";
    ASSERT_TRUE(pollUntil([&] { return windowText(*patterns).contains(QStringLiteral("Abstand")); }, kPatienceMs, 200));
    const QPoint over = centreOf(*patterns);
    for (const auto& [mnemonic, text] : {std::pair{"alt+x", "10"}, std::pair{"alt+y", "20"}, std::pair{"alt+n", "2"}}) {
        screen->key(QLatin1String(mnemonic), over);
        screen->key(QStringLiteral("ctrl+a"), over);
        screen->type(QLatin1String(text), over);
    }
    screen->key(QStringLiteral("alt+s"), over);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 10 20 3")));
    EXPECT_TRUE(showsValue(0, QStringLiteral("0,000")));
    EXPECT_TRUE(showsValue(1, QStringLiteral("0,000")));
    EXPECT_TRUE(colours(true, true)) << "the box on the row's first hole, Lochbild in front";
}

}  // namespace
}  // namespace sorvana::program
