// The main window's tool and zero-point selectors with the shared tables: what the
// operator types there moves the digits, and edits of the tables are asked about at exit.

#include "app/ProgramWindows.h"
#include "support/WindowsFixture.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Drives the main window through its named widgets, as an operator would, and reads the digits
// back as text. A test edits the shared tables, types a number or clicks a control, then has
// shown() run one timer step so that the digits it compares include the change. The constructor
// sets the start for each test, X at 100 mm and Y at 25 mm, and the expected digits are worked out
// from those two positions.
struct SelectorsFixture : test::WindowsFixture {
    SelectorsFixture()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        // A reading is the channel count times the period length, so 100000 counts of 0.001 give
        // the 100 mm of X.
        for (AxisId a : kLinearAxes)
            core.settingsOf(a).periodLength = 0.001;
        core.sample.channelValue[0] = 100000;  // X at 100 mm
        core.sample.channelValue[1] = 25000;   // Y at 25 mm
    }
    QString shown(const char* box)
    {
        w.SchleifeTimer();
        return w.findChild<ValueBox*>(QString::fromLatin1(box))->text().trimmed();
    }
    void type(const char* field, const QString& text)
    {
        auto* edit = w.findChild<QLineEdit*>(QString::fromLatin1(field));
        // With the old text selected, the first key replaces it; otherwise a new number would be
        // appended to the last one.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void choose(const char* item) { QTest::mouseClick(w.findChild<QRadioButton*>(QString::fromLatin1(item)), Qt::LeftButton); }
};

TEST_F(SelectorsFixture, ToolThreeCompensatesXByItsRadius)
{
    windows.toolTable.setText(3, ToolField::Diameter, QStringLiteral("10"));
    // The fine value is added to the diameter: 10 - 0,02 = 9,98, so the radius is 4,99. The first
    // choice adds it to X (104,990), the second subtracts it (95,010).
    windows.toolTable.setText(3, ToolField::DiameterFine, QStringLiteral("-0,02"));
    type("Werkzeug_Nr", QStringLiteral("3"));
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("100,000")) << "the group is at \"Aus\"";
    choose("RadioGroup1_0");
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("104,990"));
    choose("RadioGroup1_1");
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("95,010"));
    EXPECT_FALSE(w.MemTool->isHidden()) << "the note of the selected tool is shown";
    EXPECT_EQ(w.MemTool->toPlainText(), QStringLiteral("T3"));

    // The second choice is still selected here, so the return to 100,000 comes from the tool
    // number being set back to 0.
    type("Werkzeug_Nr", QStringLiteral("11"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown.back().text.startsWith(QStringLiteral("Wekzeug Nr. 11  ist zu Groß !")));
    EXPECT_EQ(w.Werkzeug_Nr->text(), QStringLiteral("0"));
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("100,000")) << "tool 0 takes the compensation away";
}

TEST_F(SelectorsFixture, ZeroPointThreeShiftsXAndY)
{
    windows.zeroPointTable.setCoordinate(3, AxisId::X, QStringLiteral("10"));
    windows.zeroPointTable.setCoordinate(3, AxisId::Y, QStringLiteral("-5"));
    type("Nullpunkt_NR", QStringLiteral("3"));
    // The zero point is subtracted from the position: 100 - 10 = 90 for X and 25 - (-5) = 30 for
    // Y.
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("90,000"));
    EXPECT_EQ(shown("PaintBox2"), QStringLiteral("30,000"));
    EXPECT_EQ(w.MemNullpunkt->toPlainText(), QStringLiteral("N3"));
    type("Nullpunkt_NR", QStringLiteral("03"));
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("100,000")) << "\"03\" shows the note but shifts nothing";
}

TEST_F(SelectorsFixture, ExitAsksAboutToolDataOnlyAfterAnEdit)
{
    // One scripted answer for the one question expected; the no keeps the program running for the
    // second exit below.
    dialogs.answer({false});
    w.EndeClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Soll das Programm verlassen werden ? "));

    dialogs.shown.clear();
    windows.toolTable.setText(2, ToolField::Length, QStringLiteral("50"));
    dialogs.answer({false, false});
    w.EndeClick();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // The question about the tool data has to come first, ahead of the second one.
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Tooldaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? "));
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST_F(SelectorsFixture, InchesShowOneDecimalMoreAndTakePresetsInInches)
{
    core.sample.channelValue[0] = 25400;  // X at 25,4 mm
    w.action("Zoll1")->trigger();
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("1,0000"));
    auto* entry = w.findChild<QComboBox*>(QStringLiteral("Setzen_X"));
    // The entry is read in the unit on display: -2,5 inches are -2,5 * 25,4 = -63,5 mm, which the
    // switch back shows with three decimals.
    entry->setEditText(QStringLiteral("-2,5"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Setzen")), Qt::LeftButton);
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("-2,5000"));
    w.action("Zoll1")->trigger();
    EXPECT_EQ(shown("PaintBox1"), QStringLiteral("-63,500")) << "the same place in millimetres";
}

}  // namespace
}  // namespace sorvana
