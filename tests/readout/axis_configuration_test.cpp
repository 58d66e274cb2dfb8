// The menu "Achse": axis count, B-axis window, count direction and renaming.

#include "app/ProgramWindows.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "support/WindowsFixture.h"

#include "platform/widgets/ScratchTextMeasure.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Runs the axis commands of the main window, either by calling their handlers directly or by
// triggering the menu actions, and compares widgets, menu marks and the settings held in core
// afterwards. The window is shown before each test because Qt reports a child of a hidden window
// as not visible, which would make the visibility checks meaningless. Within a test the steps
// build on each other: a later command starts from the state the earlier one left.
struct ConfigurationFixture : test::WindowsFixture {
    void SetUp() override { showMainWindow(); }
};

TEST_F(ConfigurationFixture, AxisCountHidesAndRestoresBlocksGroupsAndMenus)
{
    // Going down to one axis first gives the later steps something to restore; Y and Z must lose
    // both their block and their compensation group.
    w.X1Click();
    EXPECT_TRUE(w.action("X1")->isChecked());
    EXPECT_FALSE(w.action("XYZ1")->isChecked());
    for (AxisId a : {AxisId::Y, AxisId::Z}) {
        EXPECT_FALSE(w.block(a).block->isVisible());
        EXPECT_FALSE(w.block(a).compensation->isVisible());
    }
    EXPECT_TRUE(w.block(AxisId::X).block->isVisible());
    // A submenu is greyed out through its menuAction(), the entry that stands for it in the parent
    // menu.
    EXPECT_FALSE(w.menu("Y_zaehlrichtung")->menuAction()->isEnabled());
    EXPECT_FALSE(w.action("Zumbennenen")->isEnabled());

    // The middle step separates the two axes: Y returns while Z stays hidden and its menus stay
    // disabled.
    w.XY1Click();
    EXPECT_TRUE(w.block(AxisId::Y).block->isVisible());
    EXPECT_FALSE(w.block(AxisId::Z).compensation->isVisible());
    EXPECT_TRUE(w.action("yumbennenen")->isEnabled());
    EXPECT_FALSE(w.menu("Z_zaehlrichtung")->menuAction()->isEnabled());

    w.XYZ1Click();
    for (AxisId a : kLinearAxes) {
        EXPECT_TRUE(w.block(a).block->isVisible());
        EXPECT_TRUE(w.block(a).compensation->isVisible());
    }
    EXPECT_TRUE(w.action("Zumbennenen")->isEnabled());
    EXPECT_TRUE(w.action("XYZ1")->isChecked());
    EXPECT_FALSE(w.action("X1")->isChecked());
}

TEST_F(ConfigurationFixture, CountDirectionIsSetNotToggled)
{
    // Called twice on purpose: a toggle would end at false again, a setter stays at true.
    w.UmkehrxClick();
    w.UmkehrxClick();
    EXPECT_TRUE(core.settingsOf(AxisId::X).reversed);
    EXPECT_TRUE(w.action("Umkehrx")->isChecked());
    EXPECT_FALSE(w.action("Normalx")->isChecked());
    w.action("Umkehrx")->trigger();  // the menu flips the mark before the command runs
    // The item was already marked, so the flip cleared it; the mark is back only if the command
    // sets it itself.
    EXPECT_TRUE(w.action("Umkehrx")->isChecked());
    EXPECT_TRUE(core.settingsOf(AxisId::X).reversed);
    w.NormalxClick();
    EXPECT_FALSE(core.settingsOf(AxisId::X).reversed);
    w.umkehrbClick();
    EXPECT_TRUE(core.settingsOf(AxisId::B).reversed);
}

TEST_F(ConfigurationFixture, BAxisItemToggles)
{
    windows.bAxis->show();
    // trigger() flips the mark before the handler runs, while the direct call below does not;
    // after either, mark and window must agree.
    w.action("B_Achse")->trigger();
    EXPECT_FALSE(w.action("B_Achse")->isChecked());
    EXPECT_FALSE(windows.bAxis->isVisible());
    w.B_AchseClick();
    EXPECT_TRUE(w.action("B_Achse")->isChecked());
    EXPECT_TRUE(windows.bAxis->isVisible());
}

TEST_F(ConfigurationFixture, RenamingXToLowerCaseUGivesUEverywhere)
{
    // Focus changes take effect only in the active window; without this, leaving the edit further
    // down would not apply the name.
    QApplication::setActiveWindow(&w);
    w.XumbennenenClick();
    QLineEdit* edit = w.block(AxisId::X).rename;
    ASSERT_TRUE(edit->isVisible());
    // The typed letter replaces the selected old name instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("u"));
    EXPECT_EQ(edit->text(), QStringLiteral("U"));
    w.block(AxisId::X).clear->setFocus();  // leaving the edit applies the name
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("U"));
    EXPECT_EQ(w.action("X1")->text(), QStringLiteral("U"));
    EXPECT_EQ(w.action("XY1")->text(), QStringLiteral("U Y"));
    EXPECT_EQ(w.action("XYZ1")->text(), QStringLiteral("U Y Z"));
    // The ampersand makes the letter the button's Alt shortcut, so the shortcut follows the new
    // name.
    EXPECT_EQ(w.block(AxisId::X).axisButton->text(), QStringLiteral("&U"));
    EXPECT_EQ(w.block(AxisId::X).compensation->title(), QStringLiteral("Radiuskorrektur in U"));
    EXPECT_EQ(w.menu("x_zaehlrichtung")->title(), QStringLiteral("U"));
    EXPECT_EQ(w.action("Xumbennenen")->text(), QStringLiteral("U"));
    EXPECT_EQ(core.settingsOf(AxisId::X).name, QStringLiteral("U"));
    for (const char* label : {"x_ref", "x_Nachkommastelle", "Label5"})
        EXPECT_EQ(windows.axisSettings->findChild<QLabel*>(QString::fromLatin1(label))->text(), QStringLiteral("U"))
            << label;
    // Y's label is the counter-check: renaming X must not touch the other axes.
    EXPECT_EQ(windows.axisSettings->findChild<QLabel*>(QStringLiteral("y_ref"))->text(), QStringLiteral("Y"));
}

TEST_F(ConfigurationFixture, RenamingZKeepsTheLengthCaption)
{
    // Text is set and the exit handler called directly, so this test needs no keyboard focus. Z's
    // caption keeps its own word, "Längenkorrektur", where X has "Radiuskorrektur".
    w.block(AxisId::Z).rename->setText(QStringLiteral("W"));
    w.z_umbenennenExit();
    EXPECT_EQ(w.block(AxisId::Z).compensation->title(), QStringLiteral("Längenkorrektur in W"));
    EXPECT_EQ(w.action("XYZ1")->text(), QStringLiteral("X Y W"));
}

TEST_F(ConfigurationFixture, EmptyNameIsAccepted)
{
    w.block(AxisId::Y).rename->setText(QString());
    w.y_umbenennenExit();
    EXPECT_EQ(w.block(AxisId::Y).letter->text(), QString());
    // The ampersand prefix remains even when no letter follows it.
    EXPECT_EQ(w.block(AxisId::Y).axisButton->text(), QStringLiteral("&"));
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST_F(ConfigurationFixture, ClickOnTheAxisLetterStartsTheRename)
{
    QApplication::setActiveWindow(&w);
    for (AxisId a : kLinearAxes) {
        QLabel* letter = w.block(a).letter;
        // childAt() returns the topmost visible child at that point. The check is needed because
        // mouseClick() below delivers straight to the label and would work even if another widget
        // lay over it.
        QWidget* hit = w.block(a).panel->childAt(letter->geometry().center());
        EXPECT_EQ(hit, letter) << "nothing covers the letter of axis " << channelOf(a);
        QTest::mouseClick(letter, Qt::LeftButton);
        EXPECT_TRUE(w.block(a).rename->isVisible()) << channelOf(a);
    }
}

}  // namespace
}  // namespace sorvana
