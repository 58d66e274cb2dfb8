// What the operator types or pastes into the main window's entries is taken whole: a
// preset of any length, arithmetic included, shows exactly its number; an entry that
// cannot take a text says so and changes nothing.

#include "app/ProgramWindows.h"
#include "ui/ValueBox.h"
#include "support/WindowsFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

struct EntryFixture : test::WindowsFixture {
    EntryFixture()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        showMainWindow();
    }
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* found = w.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
};

TEST_F(EntryFixture, PresetTakesWhateverIsTypedOrPastedWhole)
{
    enum class How { Typed, Pasted };
    struct Case {
        AxisId axis;
        How how;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {AxisId::X, How::Typed, "12+6,35/25", "12,254"},     // cut to nine characters it read 15,175
        {AxisId::Y, How::Pasted, "(100-20)/3", "26,667"},
        {AxisId::Z, How::Typed, "9999999,9", "9999999,900"}, // nine characters of a plain number
        {AxisId::X, How::Pasted, "1234,56789", "1234,568"},
        {AxisId::Y, How::Typed, "2*(3+4)-(1,5+0,25)*2", "10,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QComboBox* entry = w.block(c.axis).presetEntry;
        entry->setFocus();
        entry->clearEditText();
        if (c.how == How::Typed) {
            QTest::keyClicks(entry->lineEdit(), QString::fromUtf8(c.text));
        } else {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
            QTest::keyClick(entry->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(entry->currentText(), QString::fromUtf8(c.text)) << "the entry holds the whole text";
        QTest::mouseClick(w.block(c.axis).preset, Qt::LeftButton);
        w.SchleifeTimer();
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(digits(c.axis), QString::fromUtf8(c.shown));
    }
}

// The entries keep what was set in their lists, but never complete what is typed from them:
// "-199,345" typed after "-199,345-191,452" was set must set -199,345, not the longer
// entry's -390,797.
TEST_F(EntryFixture, ATypedNumberIsNotCompletedFromTheList)
{
    QComboBox* entry = w.block(AxisId::Y).presetEntry;
    for (const char* typed : {"-199,345-191,452", "-199,345", "12,5", "1"}) {
        SCOPED_TRACE(typed);
        entry->setFocus();
        entry->clearEditText();
        QTest::keyClicks(entry->lineEdit(), QString::fromUtf8(typed));
        QTest::mouseClick(w.block(AxisId::Y).preset, Qt::LeftButton);
        w.SchleifeTimer();
        EXPECT_TRUE(dialogs.shown.empty());
    }
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("1,000"));  // "12,5" in the list did not complete "1"
    entry->setFocus();
    entry->clearEditText();
    QTest::keyClicks(entry->lineEdit(), QStringLiteral("-199,345"));
    EXPECT_EQ(entry->currentText(), QStringLiteral("-199,345"));
    QTest::mouseClick(w.block(AxisId::Y).preset, Qt::LeftButton);
    w.SchleifeTimer();
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("-199,345"));
}

// Presets are typed in the unit shown; their bounds hold for the millimetres they mean.
TEST_F(EntryFixture, InInchesThePresetBoundsAreThoseOfTheMillimetres)
{
    w.action("Zoll1")->setChecked(true);
    struct Case {
        const char* typed;
        const char* message;  // empty: taken
        const char* shown;    // X after the next cycle
    };
    const Case cases[] = {
        {"393700", "", "393700,0000"},                                  // 9 999 980 mm
        {"393701", "Zahl zu groß bitte neu eingeben !", "393700,0000"},  // 10 000 005,4 mm
        {"-393701", "Zahl zu klein bitte neu eingeben !", "393700,0000"},
        {"9999999", "Zahl zu groß bitte neu eingeben !", "393700,0000"}, // within the millimetre figures only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.shown.clear();
        w.block(AxisId::X).presetEntry->setEditText(QString::fromUtf8(c.typed));
        QTest::mouseClick(w.block(AxisId::X).preset, Qt::LeftButton);
        w.SchleifeTimer();
        if (*c.message) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.shown));
    }
}

// An axis name is one character. A second one, typed or pasted, is refused with a
// message and the name stays as it was; nothing is cut silently.
TEST_F(EntryFixture, RenameRefusesASecondCharacterWithAMessage)
{
    QLabel* letter = w.block(AxisId::X).letter;
    QLineEdit* rename = w.block(AxisId::X).rename;
    QTest::mouseClick(letter, Qt::LeftButton);
    ASSERT_TRUE(rename->isVisible());
    QGuiApplication::clipboard()->setText(QStringLiteral("UV"));
    QTest::keyClick(rename, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bitte nur ein Zeichen als Achsname eingeben !")});
    EXPECT_EQ(rename->text(), QStringLiteral("X"));

    QTest::keyClick(rename, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rename, QStringLiteral("u"));
    EXPECT_EQ(rename->text(), QStringLiteral("U"));
    QTest::keyClicks(rename, QStringLiteral("w"));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(rename->text(), QStringLiteral("U"));
    QTest::keyClick(rename, Qt::Key_Tab);
    EXPECT_EQ(letter->text(), QStringLiteral("U"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("ButtonX"))->text(), QStringLiteral("&U"));
}

// "H" held down repeats its key: the axis is halved once per press.
TEST_F(EntryFixture, HoldingHHalvesOnce)
{
    core.settingsOf(AxisId::X).periodLength = 0.001;
    core.sample.channelValue[0] = 40000;
    w.SchleifeTimer();
    ASSERT_EQ(digits(AxisId::X), QStringLiteral("40,000"));
    QLineEdit* line = w.block(AxisId::X).presetEntry->lineEdit();
    line->setFocus();
    for (bool repeated : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), repeated);
        QApplication::sendEvent(line, &press);
    }
    w.SchleifeTimer();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("20,000"));
    EXPECT_TRUE(line->text().isEmpty());
}

}  // namespace
}  // namespace sorvana
