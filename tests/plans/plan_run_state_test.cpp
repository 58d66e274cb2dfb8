// A plan's run cut off by a pulled plug: where it stood is kept in the program folder at
// every move, read back strictly at the next start and offered when the plan in the window
// is that file unchanged. Real plan files and state files in a temporary folder; the runs
// are driven with "Weiter" as the operator drives them.

#include "plans/PlanRunState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// A position, a row of three holes, a position: five targets a part.
const QByteArray kSerie = "Sorvana Arbeitsplan 1\r\nName=Serie\r\nEinheit=mm\r\n\r\n"
                          "Schritt 1\r\nPosition X=10 Y=20 Z=1\r\n\r\n"
                          "Schritt 2\r\nLochreihe X=0 Y=0 Abstand=10 Anzahl=3\r\n\r\n"
                          "Schritt 3\r\nPosition X=30 Y=40\r\n";
const QString kChangedNotice =
    QStringLiteral("Der Arbeitsplan „Serie“ wurde seit dem unterbrochenen Lauf geändert: der Lauf wird nicht fortgesetzt.");
const QString kDamagedNotice = QStringLiteral("Der Stand des letzten Laufs ist beschädigt: der Lauf wird nicht fortgesetzt.");

struct RunStateTest : ::testing::Test {
    QTemporaryDir folder;
    RunStateFile file{folder.path()};

    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static PlanDocument open(const QString& path)
    {
        PlanOpen opened = PlanDocument::open(path);
        EXPECT_TRUE(opened.document) << opened.message.toStdString();
        return opened.document ? std::move(*opened.document) : PlanDocument();
    }
    // The plan at `plan` run for three parts, "Weiter" `moves` times, its place kept after
    // each move as the window keeps it.
    void runAndKeep(const QString& plan, int moves)
    {
        const PlanDocument document = open(plan);
        PlanRun run(document.plan(), TargetDisplay{});
        ASSERT_EQ(run.start(3), std::nullopt);
        auto keep = [&] {
            const std::optional<RunState> state = runState(run, document);
            EXPECT_EQ(state ? file.keep(*state) : file.forget(), std::nullopt);
        };
        keep();
        for (int i = 0; i < moves; ++i) {
            run.next();
            keep();
        }
    }
};

// The place each cut-off run is offered at, and what keeps others from being offered.
TEST_F(RunStateTest, WhereTheRunStoodIsOfferedOnlyForItsUnchangedPlan)
{
    const struct {
        const char* what;
        int moves;                                   // "Weiter" before the plug is pulled
        std::function<void(RunStateTest&)> between;  // what happens to the files before the start
        const char* question;                        // empty: nothing offered
        RunPlace place;
        QString notice;
    } cases[] = {
        {"just started", 0, nullptr, "Teil 1 von 3, Schritt 1 von 3", {1, 1, 1}, {}},
        {"after the last target of part 1", 5, nullptr, "Teil 2 von 3, Schritt 1 von 3", {2, 1, 1}, {}},
        {"after part 2's first position", 6, nullptr, "Teil 2 von 3, Schritt 2 von 3, Loch 1 von 3", {2, 2, 1}, {}},
        {"in the middle of the row", 8, nullptr, "Teil 2 von 3, Schritt 2 von 3, Loch 3 von 3", {2, 2, 3}, {}},
        {"at the last target of the last part", 14, nullptr, "Teil 3 von 3, Schritt 3 von 3", {3, 3, 1}, {}},
        {"past the last part", 15, nullptr, "", {}, {}},
        {"the state's last line torn", 6,
         [](RunStateTest& t) { write(t.file.path(), read(t.file.path()).chopped(3)); }, "", {}, kDamagedNotice},
        {"the state without its last line end", 6,
         [](RunStateTest& t) { write(t.file.path(), read(t.file.path()).chopped(2)); }, "", {}, kDamagedNotice},
        {"a step the plan does not have", 6,
         [](RunStateTest& t) { write(t.file.path(), read(t.file.path()).replace("Schritt=2", "Schritt=4")); }, "", {},
         kDamagedNotice},
        {"a hole the step does not have", 6,
         [](RunStateTest& t) { write(t.file.path(), read(t.file.path()).replace("Loch=1", "Loch=4")); }, "", {},
         kDamagedNotice},
        {"the plan file changed since, by a comment", 6,
         [](RunStateTest& t) { write(t.path("Serie.plan"), kSerie + "; neu\r\n"); }, "", {}, kChangedNotice},
        {"the run of another plan", 6,
         [](RunStateTest& t) {
             write(t.path("Andere.plan"), kSerie);
             t.runAndKeep(t.path("Andere.plan"), 2);
         },
         "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(path("Serie.plan"), kSerie);
        runAndKeep(path("Serie.plan"), c.moves);
        if (c.between)
            c.between(*this);
        // The next start: the plan opened again, the kept run looked at.
        const ResumeOffer offer = resumeOffer(file.read(), open(path("Serie.plan")), TargetDisplay{});
        EXPECT_EQ(offer.notice, c.notice);
        if (*c.question == '\0') {
            EXPECT_FALSE(offer.run.has_value());
            EXPECT_EQ(offer.question, QString());
        } else {
            EXPECT_EQ(offer.question, QStringLiteral("Der Lauf des Arbeitsplans „Serie“ wurde bei ") + QString::fromUtf8(c.question)
                                          + QStringLiteral(" unterbrochen. Dort weitermachen?"));
            ASSERT_TRUE(offer.run.has_value());
            EXPECT_TRUE(offer.run->running());
            EXPECT_EQ(offer.run->place(), c.place);
            EXPECT_EQ(offer.run->partCount(), 3);
        }
        ASSERT_EQ(file.forget(), std::nullopt);
    }
}

// Nothing is kept of a run of a plan that is not its file, and nothing is offered without a
// kept run; a plan without a name is named by its file.
TEST_F(RunStateTest, OnlyARunOfAPlanThatIsItsFileIsKept)
{
    write(path("Ohne.plan"), QByteArray(kSerie).replace("Name=Serie\r\n", ""));
    PlanDocument document = open(path("Ohne.plan"));
    PlanRun run(document.plan(), TargetDisplay{});
    ASSERT_EQ(run.start(2), std::nullopt);
    ASSERT_TRUE(runState(run, document).has_value());
    EXPECT_EQ(runState(run, document)->planPath, path("Ohne.plan"));

    ASSERT_EQ(document.setField(0, StepField::X, QStringLiteral("11")), std::nullopt);
    EXPECT_EQ(runState(run, document), std::nullopt) << "unsaved changes";
    document.revert();
    ASSERT_EQ(file.keep(*runState(run, document)), std::nullopt);
    EXPECT_EQ(resumeOffer(file.read(), document, TargetDisplay{}).question,
              QStringLiteral("Der Lauf des Arbeitsplans „Ohne.plan“ wurde bei Teil 1 von 2, Schritt 1 von 3 unterbrochen. "
                             "Dort weitermachen?"));

    PlanDocument fresh;
    ASSERT_EQ(fresh.appendTaughtPosition({1.0, 2.0, std::nullopt, std::nullopt, std::nullopt}), std::nullopt);
    PlanRun unsaved(fresh.plan(), TargetDisplay{});
    ASSERT_EQ(unsaved.start(1), std::nullopt);
    EXPECT_EQ(runState(unsaved, fresh), std::nullopt) << "a plan without file";

    ASSERT_EQ(file.forget(), std::nullopt);
    EXPECT_FALSE(file.read().found);
    const ResumeOffer none = resumeOffer(file.read(), document, TargetDisplay{});
    EXPECT_FALSE(none.run.has_value());
    EXPECT_EQ(none.notice, QString());
}

// The file as written, and the reader that takes nothing but that: every line in its place,
// ended, numbers plain and in range.
TEST_F(RunStateTest, TheStateIsReadStrictly)
{
    const QByteArray fingerprint(64, 'a');
    const RunState state{QStringLiteral("/home/fr/Pläne/Serie 1.plan"), fingerprint, 3, {2, 2, 1}};
    const QByteArray bytes = runStateBytes(state);
    EXPECT_EQ(bytes, "Sorvana Arbeitsplanlauf 1\r\nPlan=/home/fr/Pl\xc3\xa4ne/Serie 1.plan\r\nFingerabdruck=" + fingerprint
                         + "\r\nTeile=3\r\nTeil=2\r\nSchritt=2\r\nLoch=1\r\n");
    EXPECT_EQ(parseRunState(bytes), state);

    const struct {
        const char* what;
        QByteArray bytes;
    } bad[] = {
        {"empty", ""},
        {"another format", QByteArray(bytes).replace("Arbeitsplanlauf 1", "Arbeitsplanlauf 2")},
        {"line feeds alone", QByteArray(bytes).replace("\r\n", "\n")},
        {"a line more", bytes + "Loch=1\r\n"},
        {"a line less", QByteArray(bytes).replace("Loch=1\r\n", "")},
        {"keys swapped", QByteArray(bytes).replace("Teil=2\r\nSchritt=2", "Schritt=2\r\nTeil=2")},
        {"a part beyond the parts", QByteArray(bytes).replace("Teil=2", "Teil=4")},
        {"no parts", QByteArray(bytes).replace("Teile=3", "Teile=0").replace("Teil=2", "Teil=0")},
        {"a leading zero", QByteArray(bytes).replace("Teil=2", "Teil=02")},
        {"a sign", QByteArray(bytes).replace("Loch=1", "Loch=+1")},
        {"a blank", QByteArray(bytes).replace("Schritt=2", "Schritt= 2")},
        {"not a number", QByteArray(bytes).replace("Teile=3", "Teile=drei")},
        {"too many parts", QByteArray(bytes).replace("Teile=3", "Teile=10000")},
        {"a short fingerprint", QByteArray(bytes).replace(fingerprint, fingerprint.chopped(1))},
        {"capitals in the fingerprint", QByteArray(bytes).replace(fingerprint, QByteArray(64, 'A'))},
        {"a relative path", QByteArray(bytes).replace("Plan=/home", "Plan=home")},
        {"no path", QByteArray(bytes).replace("Plan=/home/fr/Pl\xc3\xa4ne/Serie 1.plan", "Plan=")},
        {"a path that is no UTF-8", QByteArray(bytes).replace("\xc3\xa4", "\xe4")},
        {"a carriage return inside a line", QByteArray(bytes).replace("Serie 1", "Serie\r1")},
        {"bytes after the last line", bytes + "x"},
    };
    for (const auto& b : bad)
        EXPECT_EQ(parseRunState(b.bytes), std::nullopt) << b.what;
}

// A program folder that cannot be written: the place is not kept, which is said once.
TEST_F(RunStateTest, AStateThatCannotBeWrittenIsSaidOnce)
{
    RunStateFile nowhere(path("fehlt"));
    const RunState state{path("Serie.plan"), QByteArray(64, '0'), 1, {}};
    const std::optional<QString> message = nowhere.keep(state);
    EXPECT_EQ(message, QStringLiteral("In \"") + QDir::toNativeSeparators(nowhere.path())
                           + QStringLiteral("\" kann nicht geschrieben werden. Nach einem Absturz kann der Lauf nicht dort "
                                            "weitergehen, wo er stand."));
    EXPECT_EQ(nowhere.keep(state), std::nullopt) << "once";
    EXPECT_FALSE(nowhere.read().found);
    EXPECT_EQ(file.keep(state), std::nullopt);
    EXPECT_EQ(file.read().state, state);
}

}  // namespace
}  // namespace sorvana
