// The datum journal through the main window: undo and redo from the menu "Bearbeiten",
// halving from the value box and the preset entry, arithmetic in a preset, and the
// question that gives an axis back the datum of the last run once its reference is found.

#include "app/ProgramWindows.h"
#include "support/WindowsFixture.h"

#include "journal/JournalFormat.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace sorvana {
namespace {

struct DatumFixture : test::WindowsFixture {
    DatumFixture()
    {
        windows.journal.open(folder.path());
        core.state.cycleCount = 1;  // past the first cycle's port search
        core.settingsOf(AxisId::X).periodLength = 0.001;
        core.settingsOf(AxisId::Y).periodLength = 0.001;
    }
    void countsAt(AxisId axis, double counts) { core.sample.channelValue[channelOf(axis)] = counts; }
    void click(const char* name) { QTest::mouseClick(w.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton); }
    void trigger(const char* name) { w.findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
};

TEST_F(DatumFixture, UndoAndRedoOfZeroOnSeveralAxes)
{
    countsAt(AxisId::X, 12500);
    countsAt(AxisId::Y, -3000);
    w.SchleifeTimer();
    click("Zaehlerx_Nullen");
    click("Zaehlery_Nullen");
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 0.0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, 0.0);

    trigger("Rueckgaengig1");
    EXPECT_EQ(w.statusText(0), QStringLiteral("Y: Nullen rückgängig gemacht"));
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Y).position, -3.0);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 0.0);
    trigger("Rueckgaengig1");
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 12.5);
    trigger("Wiederholen1");
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 0.0);
    EXPECT_EQ(w.action("Rueckgaengig1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(w.action("Wiederholen1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
}

TEST_F(DatumFixture, HalvingFromTheValueBoxAndFromThePresetEntry)
{
    countsAt(AxisId::X, -40000);
    w.SchleifeTimer();
    w.findChild<QAction*>(QStringLiteral("PaintBox1_Halbieren"))->trigger();
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, -20.0) << "half of a negative value";

    auto* entry = w.findChild<QComboBox*>(QStringLiteral("Setzen_X"));
    entry->setFocus();
    QTest::keyClick(entry->lineEdit(), Qt::Key_H);
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, -10.0);
    EXPECT_TRUE(entry->currentText().isEmpty()) << "the H is not typed into the entry";

    trigger("Rueckgaengig1");
    EXPECT_EQ(w.statusText(0), QStringLiteral("X: Halbieren rückgängig gemacht"));
}

TEST_F(DatumFixture, PresetTakesArithmetic)
{
    countsAt(AxisId::X, 1000);
    w.SchleifeTimer();
    auto* entry = w.findChild<QComboBox*>(QStringLiteral("Setzen_X"));
    entry->setEditText(QStringLiteral("12+6,35/2"));
    click("Setzen");
    w.SchleifeTimer();
    EXPECT_NEAR(core.axis(AxisId::X).position, 15.175, 1e-9);
    entry->setEditText(QStringLiteral("1/0"));
    click("Setzen");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("Keine Zahl bitte neu eingeben !"));
}

TEST_F(DatumFixture, ReferenceFoundOffersTheDatumOfTheLastRunOnce)
{
    // Last run: X referenced, zeroed at 25 mm from the mark.
    core.setReferenceState(AxisId::X, kReferenceFound);
    countsAt(AxisId::X, 25000);
    w.SchleifeTimer();
    click("Zaehlerx_Nullen");
    w.SchleifeTimer();
    ASSERT_DOUBLE_EQ(core.axis(AxisId::X).position, 0.0);
    windows.journal.open(folder.path());  // as the next start reads it

    // This run: the offset is gone until the mark is found again.
    core.axis(AxisId::X).setOffset = 0;
    core.axis(AxisId::X).referenceFoundShown = false;
    dialogs.shown.clear();
    dialogs.answer({true});
    w.SchleifeTimer();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Nullpunkt von X aus der letzten Sitzung übernehmen?"));
    w.SchleifeTimer();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 0.0) << "the same place shows the same value again";

    core.axis(AxisId::X).referenceFoundShown = false;
    w.SchleifeTimer();
    EXPECT_EQ(dialogs.shown.size(), 1u) << "asked once per run";
}

// Undo gives back exactly the digits shown before the change, and redo those after it,
// also for "Ref": whether its mark has been found again since or not.
TEST_F(DatumFixture, UndoOfRefGivesBackTheDigitsWhetherTheMarkIsFoundAgainOrNot)
{
    w.setReferenceButtonsEnabled(true);  // as with a device that has been identified
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
    countsAt(AxisId::X, 25000);

    struct Case {
        const char* what;
        bool markFoundAgain;
        const char* afterRef;
    };
    const Case cases[] = {
        {"mark not yet found again", false, "25,000"},
        {"mark found again", true, "35,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.setReferenceState(AxisId::X, kReferenceFound);
        w.SchleifeTimer();
        click("Nulpunktx_loeschen");
        w.SchleifeTimer();
        ASSERT_EQ(digits(AxisId::X), QStringLiteral("35,000"));
        click("Zaehlerx_Nullen");
        w.SchleifeTimer();
        ASSERT_EQ(digits(AxisId::X), QStringLiteral("0,000"));

        click("Referenzpunkt_X");
        core.setReferenceState(AxisId::X, kReferenceNone);  // the device starts its run
        if (c.markFoundAgain)
            core.setReferenceState(AxisId::X, kReferenceFound);
        w.SchleifeTimer();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.afterRef));
        trigger("Rueckgaengig1");
        w.SchleifeTimer();
        EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000")) << "what X showed before Ref";
        trigger("Wiederholen1");
        w.SchleifeTimer();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.afterRef)) << "what X showed after Ref";
        trigger("Rueckgaengig1");
        trigger("Rueckgaengig1");
        w.SchleifeTimer();
        EXPECT_EQ(digits(AxisId::X), QStringLiteral("35,000")) << "what X showed before Nullen";
    }
}

// After "Nein" the next run offers the datum as it stood at the end of this run, not the
// one declined; the question names the axis as the operator sees it.
TEST_F(DatumFixture, AfterNeinTheNextRunOffersThisRunsDatum)
{
    core.setReferenceState(AxisId::X, kReferenceFound);
    countsAt(AxisId::X, 25000);
    w.SchleifeTimer();
    click("Zaehlerx_Nullen");  // the last run's datum: 0 at 25 mm
    windows.journal.open(folder.path());

    // This run: X is called U, the datum is declined.
    core.settingsOf(AxisId::X).name = QStringLiteral("U");
    core.axis(AxisId::X).setOffset = 0;
    core.axis(AxisId::X).referenceFoundShown = false;
    dialogs.shown.clear();
    dialogs.answer({false});
    w.SchleifeTimer();
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nullpunkt von U aus der letzten Sitzung übernehmen?")});
    w.SchleifeTimer();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("25,000"));

    // The next run: the same place shows the same value without a question.
    windows.journal.open(folder.path());
    core.axis(AxisId::X).referenceFoundShown = false;
    dialogs.shown.clear();
    w.SchleifeTimer();
    EXPECT_TRUE(dialogs.shown.empty()) << "the declined datum is not offered again";
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("25,000"));
}

// B shown from Z's input: its datum counts as referenced with Z's mark, and holds only
// with the period length the readout uses for it (Z's).
TEST_F(DatumFixture, RotaryFromTheZInputIsCheckedAgainstZsPeriodAndMark)
{
    core.thirdAxisRotary = true;
    core.settingsOf(AxisId::Z).periodLength = 0.01;
    core.setReferenceState(AxisId::Z, kReferenceFound);
    countsAt(AxisId::Z, 9000);  // B shows 90°
    w.SchleifeTimer();
    w.changeDatum(AxisId::B, DatumKind::Nullen, [&] { core.axis(AxisId::B).setOffset = -90; });

    struct Case {
        const char* what;
        double zPeriod;
        bool asked;
    };
    const Case cases[] = {
        {"the same period", 0.01, true},
        {"Z's period changed", 0.02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows.journal.open(folder.path());
        core.settingsOf(AxisId::Z).periodLength = c.zPeriod;
        core.axis(AxisId::B).setOffset = 0;
        core.setReferenceState(AxisId::Z, kReferenceNone);
        w.SchleifeTimer();
        dialogs.shown.clear();
        dialogs.answer({true});
        core.setReferenceState(AxisId::Z, kReferenceFound);
        w.SchleifeTimer();
        const QString question = QStringLiteral("Nullpunkt von B aus der letzten Sitzung übernehmen?");
        EXPECT_EQ(dialogs.texts().contains(question), c.asked);
        if (c.asked) {
            EXPECT_EQ(core.axis(AxisId::B).setOffset, -90);
        }
        dialogs.answer({});
    }
}

// A journal that cannot be written says so once, after the operation that found it out,
// and the status bar keeps a note until writing works again.
TEST_F(DatumFixture, AJournalThatCannotBeWrittenSaysSoOnceAndKeepsANote)
{
    QLabel* note = w.findChild<QLabel*>(QStringLiteral("JournalHinweis"));
    ASSERT_NE(note, nullptr);
    showMainWindow();
    countsAt(AxisId::X, 12000);
    w.SchleifeTimer();
    click("Zaehlerx_Nullen");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(note->isVisible());

    // The file may grow no further (as on a full disk).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    countsAt(AxisId::X, 13000);
    w.SchleifeTimer();
    click("Zaehlerx_Nullen");
    countsAt(AxisId::X, 14000);
    w.SchleifeTimer();
    click("Zaehlerx_Nullen");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u) << "said once";
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("kann nicht geschrieben werden")));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("Nullpunktjournal wird nicht geschrieben"));

    // Writing works again: the next change writes the whole state, and the note goes.
    click("Nulpunktx_loeschen");
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(dialogs.shown.size(), 1u);
    windows.journal.open(folder.path());
    core.axis(AxisId::X).setOffset = 5;
    core.setReferenceState(AxisId::X, kReferenceFound);
    core.axis(AxisId::X).referenceFoundShown = false;
    w.SchleifeTimer();
    EXPECT_EQ(dialogs.shown.size(), 1u) << "the file holds CE (offset 0), which is no change to offer back";
}

}  // namespace
}  // namespace sorvana
