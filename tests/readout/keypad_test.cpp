// The on-screen keypad as the operator uses it: "Tastenfeld" checked, a tap on a number
// entry opens the keypad beside it, its keys build the text, "OK" puts it into the entry
// and leaves the entry, so the window checks it as if it had been typed.

#include "app/ProgramWindows.h"
#include "tools/ui/TTooldaten.h"
#include "ui/Tastenfeld.h"
#include "ui/ValueBox.h"
#include "support/Waiting.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace sorvana {
namespace {

struct KeypadFixture : test::WindowsFixture {
    KeypadFixture()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        showMainWindow();
        w.action("Tastenfeld1")->trigger();
    }
    // Taps `entry`; while the keypad is open, presses the keys labelled `keys` and then
    // "OK" or "Abbrechen". False when no keypad opened.
    bool tapAndType(QWidget* entry, const QStringList& keys, const char* last)
    {
        QTest::mouseClick(entry, Qt::LeftButton);
        TTastenfeld* keypad = nullptr;
        if (!test::waitUntil([&] { return (keypad = windows.keypad->keypad()) != nullptr && keypad->isVisible(); }))
            return false;
        for (const QString& label : keys)
            for (QPushButton* b : keypad->findChildren<QPushButton*>())
                if (b->text() == label)
                    QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(keypad->findChild<QPushButton*>(QString::fromLatin1(last)), Qt::LeftButton);
        return test::waitUntil([&] { return windows.keypad->keypad() == nullptr; });
    }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
};

TEST_F(KeypadFixture, ATapOnAPresetEntryOpensTheKeypadAndOkGivesItTheNumber)
{
    QComboBox* entry = w.block(AxisId::X).presetEntry;
    ASSERT_TRUE(tapAndType(entry->lineEdit(), {"1", "2", ",", "5"}, "OK"));
    EXPECT_EQ(entry->currentText(), QStringLiteral("12,5"));
    EXPECT_TRUE(test::waitUntil([&] { return w.block(AxisId::X).preset->hasFocus(); }))
        << "OK leaves the entry as Enter does: on to \"Setzen\"";
    QTest::mouseClick(w.block(AxisId::X).preset, Qt::LeftButton);
    w.SchleifeTimer();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("12,500"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(KeypadFixture, AbbrechenLeavesTheEntryAsItWas)
{
    QComboBox* entry = w.block(AxisId::Y).presetEntry;
    entry->setEditText(QStringLiteral("7"));
    ASSERT_TRUE(tapAndType(entry->lineEdit(), {"C", "9", "9"}, "Abbrechen"));
    EXPECT_EQ(entry->currentText(), QStringLiteral("7"));
}

// In the tool table "OK" leaves the entry, whose check shows the result of arithmetic or
// says that the text is no number.
TEST_F(KeypadFixture, InTheToolTableOkRunsTheEntrysCheck)
{
    w.tooldatentabellenClick();
    auto* diameter = windows.tools->findChild<QLineEdit*>(QStringLiteral("T2D"));
    ASSERT_NE(diameter, nullptr);
    ASSERT_TRUE(tapAndType(diameter, {"C", "1", "2", "/", "4"}, "OK"));
    EXPECT_TRUE(test::waitUntil([&] { return diameter->text() == QStringLiteral("3"); })) << diameter->text().toStdString();
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_TRUE(tapAndType(diameter, {"C", "1", "/", "0"}, "OK"));
    EXPECT_TRUE(test::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Keine Zahl bitte neu eingeben !")});
}

TEST_F(KeypadFixture, WithoutTastenfeldATapOpensNothing)
{
    w.action("Tastenfeld1")->trigger();
    ASSERT_FALSE(core.keypadOn);
    QTest::mouseClick(w.block(AxisId::X).presetEntry->lineEdit(), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(windows.keypad->keypad(), nullptr);
}

}  // namespace
}  // namespace sorvana
