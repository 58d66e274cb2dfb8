// The plan ("Arbeitsplan") as the operator uses it on a desktop: three positions taught by
// moving the box and pressing Alt+P, the plan saved through the file dialog, the program
// ended and started again with "--plan", the plan run for two parts with Alt+W while the
// box stands at each position, and six lines of the hole log with the plan's context.
// Z tells the positions apart where the plan window covers X and Y's digits. And a run
// killed in part 2 that goes on there after the next start.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='PlanAtWork*'

#include "ProgramAtWork.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace sorvana::program {
namespace {

class PlanAtWork : public ProgramAtWork {
protected:
    // The box at x y z, and the Z digits showing z.
    void boxAt(const char* place, const char* zShown)
    {
        ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold ") + QLatin1String(place)));
        ASSERT_TRUE(showsValue(2, QLatin1String(zShown))) << place;
    }
    // A text read from the screen without its blanks (large letters are read with or
    // without them).
    static QString compact(QString text) { return text.remove(QLatin1Char(' ')); }
    // Waits for the plan window to read `text` (blanks removed).
    ::testing::AssertionResult planShows(WindowId plan, const QString& text) const
    {
        QString read;
        if (pollUntil(
                [&] {
                    read = compact(windowText(plan));
                    return read.contains(text);
                },
                kPatienceMs, 200))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the plan window reads " << qPrintable(read);
    }
    // Waits for a question box of the program saying `words`, and answers it with Alt+J.
    ::testing::AssertionResult answerJa(const QString& words) const
    {
        std::optional<WindowId> question;
        QString read;
        pollUntil(
            [&] {
                question = screen->windowTitled(program->pid(), QStringLiteral("Bestätigen"));
                read = question ? windowText(*question) : QString();
                return read.contains(words);
            },
            kPatienceMs, 200);
        if (!question || !read.contains(words))
            return ::testing::AssertionFailure() << "no question saying \"" << qPrintable(words) << "\": " << qPrintable(read);
        if (!readyForKeys(*question))
            return ::testing::AssertionFailure() << "the question does not take keys";
        screen->key(QStringLiteral("alt+j"), centreOf(*question));
        const WindowId answered = *question;
        if (!pollUntil([&] { return !screen->windowsOf(program->pid()).contains(answered); }, kPatienceMs, 100))
            return ::testing::AssertionFailure() << "the question stayed after Alt+J";
        return ::testing::AssertionSuccess();
    }
    // Alt+W in the plan window, and the wait until the window has gone on.
    void weiter(WindowId plan)
    {
        const QImage before = screen->grab().copy(screen->geometry(plan));
        screen->key(QStringLiteral("alt+w"), centreOf(plan));
        ASSERT_TRUE(pollUntil([&] { return screen->grab().copy(screen->geometry(plan)) != before; }, kPatienceMs, 100))
            << "Alt+W did not go on";
    }
    // The band of the plan window that only its table of steps fills (no entry with a
    // blinking cursor in it).
    QImage table(WindowId plan) const
    {
        const QRect place = screen->geometry(plan);
        return screen->grab().copy(place.left(), place.top() + place.height() / 5, place.width(), place.height() / 4);
    }
};

const char* const kPlaces[] = {"10 20 1", "30 20 2", "30 40 3"};
const char* const kZ[] = {"1,000", "2,000", "3,000"};

TEST_F(PlanAtWork, TaughtSavedOpenedByTheCommandLineAndRunForTwoParts)
{
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 0")));
    startProgram();
    chooseFromMenu(3, {5});  // "Werkzeuge" → "Arbeitsplan …"
    std::optional<WindowId> plan = waitForWindow(QStringLiteral("Arbeitsplan"));
    ASSERT_TRUE(plan) << "the plan window did not open";
    ASSERT_TRUE(readyForKeys(*plan)) << "the plan window";
    QPoint over = centreOf(*plan);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(boxAt(kPlaces[i], kZ[i]));
        // The button shows itself pressed a moment before it takes the position: the box
        // stays until the new step shows in the table (the band of the window it fills).
        const QImage before = table(*plan);
        screen->key(QStringLiteral("alt+p"), over);
        ASSERT_TRUE(pollUntil([&] { return table(*plan) != before; }, kPatienceMs, 100)) << "no step taught at " << kPlaces[i];
    }

    // "Speichern unter": the name typed into the dialog, "Ja" to creating the file.
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Serie.plan"));
    screen->key(QStringLiteral("alt+t"), over);
    const std::optional<WindowId> dialog = waitForWindow(QStringLiteral("Speichern unter"));
    ASSERT_TRUE(dialog) << "no file dialog titled \"Speichern unter\"";
    ASSERT_TRUE(readyForKeys(*dialog)) << "the file dialog";
    screen->type(QStringLiteral("Serie"), centreOf(*dialog));
    const QList<WindowId> known = screen->windowsOf(program->pid());
    screen->key(QStringLiteral("Return"), centreOf(*dialog));
    const std::optional<WindowId> create = waitForNewWindow(known);
    ASSERT_TRUE(create) << "no question whether to create the file";
    EXPECT_TRUE(windowText(*create).contains(QStringLiteral("erstellt"))) << qPrintable(windowText(*create));
    screen->key(QStringLiteral("alt+j"), centreOf(*create));
    ASSERT_TRUE(pollUntil([&] { return QFile::exists(file); }, kPatienceMs, 100)) << "the plan was not saved";
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    for (const char* line : {"Position X=10 Y=20 Z=1\r\n", "Position X=30 Y=20 Z=2\r\n", "Position X=30 Y=40 Z=3\r\n"})
        EXPECT_TRUE(text.contains(line)) << line << " is not in\n" << text.toStdString();

    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);

    // Started again with the plan: its window opens with it.
    programArguments = {QStringLiteral("--plan"), file};
    replaceBox();
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 0")));
    startProgram();
    plan = waitForWindow(QStringLiteral("Arbeitsplan"));
    ASSERT_TRUE(plan) << "the plan of the command line did not open its window";
    ASSERT_TRUE(readyForKeys(*plan)) << "the plan window";
    over = centreOf(*plan);
    screen->key(QStringLiteral("alt+e"), over);  // "Teile"
    screen->key(QStringLiteral("ctrl+a"), over);
    screen->type(QStringLiteral("2"), over);
    screen->key(QStringLiteral("alt+a"), over);  // "Abarbeiten"
    ASSERT_TRUE(pollUntil([&] { return compact(windowText(*plan)).contains(QStringLiteral("Teil1von2")); }, kPatienceMs, 200))
        << "the run did not start: " << qPrintable(windowText(*plan));
    over = centreOf(*plan);
    for (int part = 1; part <= 2; ++part) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string("part ") + std::to_string(part) + ", " + kPlaces[i]);
            ASSERT_NO_FATAL_FAILURE(boxAt(kPlaces[i], kZ[i]));
            EXPECT_TRUE(colours(true, true)) << "the box at the position";
            // The box stays until the window has gone on.
            const QImage before = screen->grab().copy(screen->geometry(*plan));
            screen->key(QStringLiteral("alt+w"), over);
            ASSERT_TRUE(pollUntil([&] { return screen->grab().copy(screen->geometry(*plan)) != before; }, kPatienceMs, 100))
                << "Alt+W did not go on";
        }
    }
    ASSERT_TRUE(pollUntil([&] { return windowText(*plan).contains(QStringLiteral("fertig")); }, kPatienceMs, 200))
        << qPrintable(windowText(*plan));

    QFile log(QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no hole log in the program folder";
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 8) << "the plan header, six positions and nothing after the last line break";
    EXPECT_TRUE(lines[0].endsWith(";Einheit;Arbeitsplan;Teil;Teile;Schritt;Schritte\r")) << lines[0].toStdString();
    const char* const expected[] = {
        ";Position;1;10,000;20,000;10,000;20,000;0,000;0,000;;;;ja;mm;;1;2;1;3\r",
        ";Position;1;30,000;20,000;30,000;20,000;0,000;0,000;;;;ja;mm;;1;2;2;3\r",
        ";Position;1;30,000;40,000;30,000;40,000;0,000;0,000;;;;ja;mm;;1;2;3;3\r",
        ";Position;1;10,000;20,000;10,000;20,000;0,000;0,000;;;;ja;mm;;2;2;1;3\r",
        ";Position;1;30,000;20,000;30,000;20,000;0,000;0,000;;;;ja;mm;;2;2;2;3\r",
        ";Position;1;30,000;40,000;30,000;40,000;0,000;0,000;;;;ja;mm;;2;2;3;3\r",
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(lines[i + 1].endsWith(expected[i])) << lines[i + 1].toStdString();
}

// A plan of three positions run for three parts, the program killed after part 2's first
// position. Started again: the last plan is offered, then the run where it stood; "Ja" shows
// part 2 at step 2, and the next position goes into the same hole log as part 2.
TEST_F(PlanAtWork, ARunGoesOnAfterThePlugWasPulled)
{
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Serie.plan"));
    {
        QFile plan(file);
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.write("Sorvana Arbeitsplan 1\r\nName=Serie\r\nEinheit=mm\r\n\r\nSchritt 1\r\nPosition X=10 Y=20 Z=1\r\n\r\n"
                   "Schritt 2\r\nPosition X=30 Y=20 Z=2\r\n\r\nSchritt 3\r\nPosition X=30 Y=40 Z=3\r\n");
    }
    programArguments = {QStringLiteral("--plan"), file};
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 0")));
    startProgram();
    std::optional<WindowId> plan = waitForWindow(QStringLiteral("Arbeitsplan"));
    ASSERT_TRUE(plan) << "the plan of the command line did not open its window";
    ASSERT_TRUE(readyForKeys(*plan)) << "the plan window";
    QPoint over = centreOf(*plan);
    screen->key(QStringLiteral("alt+e"), over);  // "Teile"
    screen->key(QStringLiteral("ctrl+a"), over);
    screen->type(QStringLiteral("3"), over);
    screen->key(QStringLiteral("alt+a"), over);  // "Abarbeiten"
    ASSERT_TRUE(planShows(*plan, QStringLiteral("Teil1von3")));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(boxAt(kPlaces[i], kZ[i]));
        ASSERT_NO_FATAL_FAILURE(weiter(*plan));
    }
    ASSERT_NO_FATAL_FAILURE(boxAt(kPlaces[0], kZ[0]));
    ASSERT_NO_FATAL_FAILURE(weiter(*plan));
    ASSERT_TRUE(planShows(*plan, QStringLiteral("Teil2von3")));
    ASSERT_TRUE(planShows(*plan, QStringLiteral("Schritt2von3")));

    ASSERT_EQ(::kill(program->pid(), SIGKILL), 0);
    ASSERT_TRUE(program->waitForEnd(kPatienceMs));

    programArguments.clear();
    replaceBox();
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 0 0 0")));
    startProgram();
    ASSERT_TRUE(answerJa(QStringLiteral("Letzten Arbeitsplan")));
    ASSERT_TRUE(answerJa(QStringLiteral("unterbrochen")));
    plan = waitForWindow(QStringLiteral("Arbeitsplan"));
    ASSERT_TRUE(plan) << "the plan window did not open";
    ASSERT_TRUE(planShows(*plan, QStringLiteral("Teil2von3")));
    ASSERT_TRUE(planShows(*plan, QStringLiteral("Schritt2von3")));
    ASSERT_TRUE(readyForKeys(*plan)) << "the plan window";
    ASSERT_NO_FATAL_FAILURE(boxAt(kPlaces[1], kZ[1]));
    EXPECT_TRUE(colours(true, true)) << "the box at part 2's second position";
    ASSERT_NO_FATAL_FAILURE(weiter(*plan));
    ASSERT_TRUE(planShows(*plan, QStringLiteral("Schritt3von3")));

    QFile log(QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no hole log in the program folder";
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 7) << "the plan header, four positions before the kill, one after, nothing after the last line break";
    EXPECT_TRUE(lines[4].endsWith(";Position;1;10,000;20,000;10,000;20,000;0,000;0,000;;;;ja;mm;Serie;2;3;1;3\r"))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[5].endsWith(";Position;1;30,000;20,000;30,000;20,000;0,000;0,000;;;;ja;mm;Serie;2;3;2;3\r"))
        << lines[5].toStdString();
}

}  // namespace
}  // namespace sorvana::program
