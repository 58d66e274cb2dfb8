// The datum journal through the main window: undo and redo from the menu "Bearbeiten",
// halving from the value box and the preset entry, arithmetic in a preset, and the
// question that gives an axis back the datum of the last run once its reference is found.

#include "app/ProgramWindows.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sorvana
