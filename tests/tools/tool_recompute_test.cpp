// The recompute of the tool table: checks of the forty entries, the compensation of the
// selected tool, the note, the tool number's messages and the hand-on to the bolt-hole
// circle.

#include "tools/ToolRecompute.h"

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Exercises the recompute in its two steps: recomputeTools turns a tool number's text and the
// table into a ToolRecompute, and applyToTable then carries that outcome into the table's texts
// and numbers. Tests of single situations fill the fixture's table through type() and run both
// steps with pass(), then compare the returned outcome as well as the table. The tests that loop
// over cases build a new ToolTable each time, so no value, text or change flag reaches the next
// case. The last test covers toolNumberExit, which needs no table.
const QString kNoNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");
const QString kDiameter = QStringLiteral("Durchmesser zu Groß !");
const QString kLength = QStringLiteral("Länge zu Groß !");
// Messages are compared whole, so the carriage returns and the run of spaces have to match
// exactly.
const QString kEnterNumber = QStringLiteral("Bitte Werkzeug Nr. eingeben !\r\rzwischen  Nr.     0   bis   10");

struct Typed {
    int tool;
    ToolField field;
    const char* text;
};

struct RecomputeFixture : ::testing::Test {
    ToolTable table;
    void type(std::initializer_list<Typed> entries)
    {
        // Only the text is set here. The number behind an entry follows when a pass takes the text
        // over, so until then the two can differ.
        for (const Typed& e : entries)
            table.setText(e.tool, e.field, QString::fromUtf8(e.text));
    }
    // Works on the fixture's one table, so what a pass takes over or resets is still there for the
    // next pass of the same test.
    ToolRecompute pass(const QString& tool, bool windowShown = true)
    {
        ToolRecompute out = recomputeTools(tool, table, windowShown);
        applyToTable(out, table);
        return out;
    }
};

TEST_F(RecomputeFixture, CompensationOfTheSelectedToolFromItsEntries)
{
    // Radius compensation is half of diameter plus fine diameter, (10 - 0,02) / 2 = 4,99; length
    // compensation is the plain sum 50 + 0,5 = 50,5.
    type({{3, ToolField::Diameter, "10"}, {3, ToolField::DiameterFine, "-0,02"},
          {3, ToolField::Length, "50"}, {3, ToolField::LengthFine, "0,5"},
          {4, ToolField::Diameter, "8"}});
    const ToolRecompute out = pass(QStringLiteral("3"));
    EXPECT_TRUE(out.messages.isEmpty());
    ASSERT_TRUE(out.compensation);
    EXPECT_DOUBLE_EQ(out.compensation->radiusCompensation, 4.99);
    EXPECT_DOUBLE_EQ(out.compensation->lengthCompensation, 50.5);
    // The test sets no note: "T3" is the text a new table already holds for tool 3.
    EXPECT_EQ(out.noteLines, QStringList{QStringLiteral("T3")});
    EXPECT_EQ(out.boltCircleToolText, QStringLiteral("3"));
    EXPECT_FALSE(out.toolNumberToZero);
    EXPECT_DOUBLE_EQ(table.value(4, ToolField::Diameter), 8) << "every entry is taken over, not only the selected";
}

TEST_F(RecomputeFixture, ToolZeroHasNoCompensationAndNoNote)
{
    type({{1, ToolField::Diameter, "10"}, {1, ToolField::Length, "50"}});
    const ToolRecompute out = pass(QStringLiteral("0"));
    // An optional equals a plain value only if it holds one. Tool 0 therefore has to deliver a
    // default compensation that replaces the previous one, unlike the empty tool number, which
    // delivers none.
    EXPECT_EQ(out.compensation, ToolCompensation{});
    EXPECT_FALSE(out.noteLines);
    EXPECT_EQ(out.boltCircleToolText, QStringLiteral("0"));
}

TEST_F(RecomputeFixture, NoteLinesAreACopyOfTheNote)
{
    // The table holds the note as one text with CR LF between its lines; the outcome carries it
    // split there, without the break characters.
    table.setNoteText(5, QStringLiteral("Schaftfräser\r\nHSS"));
    EXPECT_EQ(pass(QStringLiteral("5")).noteLines, (QStringList{QStringLiteral("Schaftfräser"), QStringLiteral("HSS")}));
}

TEST_F(RecomputeFixture, EntriesOutOfRangeOrNoNumber)
{
    struct Case {
        ToolField field;
        const char* text;
        QString message;  // empty: accepted
        double value;     // as taken over
    };
    // The limit 9999,999 is itself accepted with either sign, while -9999,9991, just 0,0001 beyond
    // it, is rejected. "1e5" is read as 100000 and so counts as too large, not as no number.
    // Blanks around a number are ignored, but an empty entry is no number.
    const Case cases[] = {
        {ToolField::Diameter, "9999,999", QString(), 9999.999},
        {ToolField::Diameter, "-9999,999", QString(), -9999.999},
        {ToolField::DiameterFine, "10000", kDiameter, 0},
        {ToolField::Diameter, "-9999,9991", kDiameter, 0},
        {ToolField::Length, "9999,999", QString(), 9999.999},
        {ToolField::Length, "10000", kLength, 0},
        {ToolField::LengthFine, "1e5", kLength, 0},
        {ToolField::Length, "abc", kNoNumber, 0},
        {ToolField::DiameterFine, "", kNoNumber, 0},
        {ToolField::Diameter, "1.5", kNoNumber, 0},  // a point is no decimal separator here
        {ToolField::Length, " 2,25 ", QString(), 2.25},
    };
    for (const Case& c : cases) {
        ToolTable fresh;
        fresh.setText(2, c.field, QString::fromUtf8(c.text));
        // Setting the text marks the table as changed. Clearing the mark here lets the check
        // further down see a change that comes from the reset alone.
        fresh.setToolDataChanged(false);
        const ToolRecompute out = recomputeTools(QStringLiteral("2"), fresh, true);
        applyToTable(out, fresh);
        const QStringList expected = c.message.isEmpty() ? QStringList{} : QStringList{c.message};
        EXPECT_EQ(out.messages, expected) << c.text;
        EXPECT_DOUBLE_EQ(fresh.value(2, c.field), c.value) << c.text;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(fresh.text(2, c.field), QStringLiteral("0")) << c.text;
            EXPECT_TRUE(fresh.toolDataChanged()) << "a reset is a change: " << c.text;
            EXPECT_EQ(out.focus, (ToolEntryRef{2, c.field})) << c.text;
        } else {
            EXPECT_FALSE(out.focus) << c.text;
        }
    }
}

TEST_F(RecomputeFixture, AcceptedArithmeticIsShownAndUsedAsItsResult)
{
    // Worked through: 12 + 6,35 / 2 = 12 + 3,175 = 15,175 and 2 * 0,25 = 0,5. The sum 9999 + 1 =
    // 10000 is valid arithmetic but lies beyond the limit, so it is reset like a typed 10000.
    type({{4, ToolField::Length, "100/3"}, {4, ToolField::LengthFine, "2*0,25"},
          {4, ToolField::Diameter, "12+6,35/2"}, {4, ToolField::DiameterFine, "12,50-12,5"},
          {5, ToolField::Length, "9999+1"}, {5, ToolField::Diameter, "6,0"}});
    const ToolRecompute out = pass(QStringLiteral("4"));
    EXPECT_EQ(out.messages, QStringList{kLength});
    // The vector is compared in order: both diameter fields stand before both length fields, the
    // same order in which the entries are checked.
    EXPECT_EQ(out.results, (std::vector<ToolEntryText>{{{4, ToolField::Diameter}, QStringLiteral("15,175")},
                                                       {{4, ToolField::DiameterFine}, QStringLiteral("0")},
                                                       {{4, ToolField::Length}, QStringLiteral("33,3333333333333")},
                                                       {{4, ToolField::LengthFine}, QStringLiteral("0,5")}}))
        << "neither the rejected sum nor the plain number";
    EXPECT_EQ(table.text(4, ToolField::Length), QStringLiteral("33,3333333333333"));
    // EXPECT_EQ compares exactly, whereas EXPECT_DOUBLE_EQ allows a few units in the last place.
    // That matters here, as 100/3 and the number shown differ by only about 3e-14.
    EXPECT_EQ(table.value(4, ToolField::Length), 33.3333333333333) << "the number shown, not 100/3";
    EXPECT_EQ(out.compensation->lengthCompensation, 33.3333333333333 + 0.5);
    EXPECT_EQ(out.compensation->radiusCompensation, 15.175 / 2);
    EXPECT_EQ(table.text(5, ToolField::Length), QStringLiteral("0"));
    EXPECT_EQ(table.text(5, ToolField::Diameter), QStringLiteral("6,0"));
}

// A held number survives a pass as long as the entry's text is still its rounded form:
// 0.30000000000000004 shown to fifteen digits is "0,3". The text "0,30" has the same value but is
// not that form, so it is read afresh and gives 0.3.
TEST_F(RecomputeFixture, AnUneditedLoadedNumberKeepsItsDigits)
{
    // As the open of a file leaves it: the number with all its digits, the entry its text.
    table.setValue(2, ToolField::Diameter, 0.30000000000000004);
    table.setText(2, ToolField::Diameter, QStringLiteral("0,3"));
    table.setValue(2, ToolField::Length, 0.30000000000000004);
    table.setText(2, ToolField::Length, QStringLiteral("0,30"));  // edited: the number of the text
    pass(QStringLiteral("2"));
    EXPECT_EQ(table.value(2, ToolField::Diameter), 0.30000000000000004);
    EXPECT_EQ(table.value(2, ToolField::Length), 0.3);
}

TEST_F(RecomputeFixture, LettersCountAsZeroInTheSamePass)
{
    type({{6, ToolField::Diameter, "12"}, {6, ToolField::DiameterFine, "xy"}});
    const ToolRecompute out = pass(QStringLiteral("6"));
    EXPECT_EQ(out.messages, QStringList{kNoNumber});
    // The rejected fine diameter already counts as 0 in the outcome of this very pass, (12 + 0) /
    // 2 = 6; no second pass is needed after the reset.
    EXPECT_DOUBLE_EQ(out.compensation->radiusCompensation, 6);
}

TEST_F(RecomputeFixture, TwoBadEntriesTwoMessagesFocusOnTheLater)
{
    type({{2, ToolField::Length, "99999"}, {7, ToolField::Diameter, "x"}});
    const ToolRecompute out = pass(QStringLiteral("1"));
    // Diameters are checked before lengths.
    EXPECT_EQ(out.messages, (QStringList{kNoNumber, kLength}));
    // The focus goes to the entry rejected last in checking order, not to the highest tool number:
    // the diameter of tool 7 comes first, the length of tool 2 after it.
    EXPECT_EQ(out.focus, (ToolEntryRef{2, ToolField::Length}));
    EXPECT_EQ(out.resets, (std::vector<ToolEntryRef>{{7, ToolField::Diameter}, {2, ToolField::Length}}));
}

TEST_F(RecomputeFixture, WithTheToolWindowHiddenNoFocusMoves)
{
    type({{2, ToolField::Length, "x"}});
    // The flag affects the focus alone; the message and the reset to "0" happen just as with the
    // window shown.
    const ToolRecompute out = pass(QStringLiteral("1"), false);
    EXPECT_EQ(out.messages, QStringList{kNoNumber});
    EXPECT_FALSE(out.focus);
    EXPECT_EQ(table.text(2, ToolField::Length), QStringLiteral("0"));
}

TEST_F(RecomputeFixture, ToolNumbersThatSelectNoTool)
{
    struct Case {
        const char* text;
        QString message;
    };
    // The too-large message quotes the number as typed, leading zeros included. "99999999999"
    // exceeds a 32-bit int and is reported as no number instead of too large. A single blank is
    // not an empty number: it gets a message and selects tool 0.
    const Case cases[] = {
        {"11", QStringLiteral("Wekzeug Nr. 11  ist zu Groß !\r\rBitte neue Werkzeug Nr. eingeben\r\rzwischen  Nr.     0   bis   10")},
        {"0011", QStringLiteral("Wekzeug Nr. 0011  ist zu Groß !\r\rBitte neue Werkzeug Nr. eingeben\r\rzwischen  Nr.     0   bis   10")},
        {"abc", kNoNumber},
        {"2,5", kNoNumber},
        {"99999999999", kNoNumber},
        {" ", kNoNumber},
        {"-3", kEnterNumber},
    };
    for (const Case& c : cases) {
        ToolTable fresh;
        fresh.setText(3, ToolField::Diameter, QStringLiteral("10"));
        // This bad entry belongs to no tool chosen below. Its message, second in the list, shows
        // that the table is still checked after the tool number was refused.
        fresh.setText(4, ToolField::Length, QStringLiteral("x"));
        const ToolRecompute out = recomputeTools(QString::fromUtf8(c.text), fresh, true);
        // The message of the number, then the pass for tool 0 with its own messages.
        EXPECT_EQ(out.messages, (QStringList{c.message, kNoNumber})) << c.text;
        EXPECT_TRUE(out.toolNumberToZero) << c.text;
        EXPECT_EQ(out.compensation, ToolCompensation{}) << c.text;
        EXPECT_FALSE(out.noteLines) << c.text;
        EXPECT_EQ(out.boltCircleToolText, QStringLiteral("0")) << c.text;
    }
}

TEST_F(RecomputeFixture, ValidNumbersAsEnteredGoToTheBoltCircle)
{
    EXPECT_EQ(pass(QStringLiteral("10")).boltCircleToolText, QStringLiteral("10"));
    // The text is handed on as typed, so "07" keeps its zero, while the selection goes by its
    // value: "+7" on the next line finds the note of tool 7.
    EXPECT_EQ(pass(QStringLiteral("07")).boltCircleToolText, QStringLiteral("07"));
    EXPECT_EQ(pass(QStringLiteral("+7")).noteLines, QStringList{QStringLiteral("T7")});
}

TEST_F(RecomputeFixture, EmptyNumberHidesTheNoteAndKeepsEverythingElse)
{
    type({{1, ToolField::Diameter, "10"}});
    ASSERT_DOUBLE_EQ(pass(QStringLiteral("1")).compensation->radiusCompensation, 5);
    // Replaces the text after a pass has taken 10 over, so the entry now holds "x" beside the
    // number 10. A pass that checked the table would report it and reset both, and the last two
    // checks would fail.
    type({{1, ToolField::Diameter, "x"}});
    const ToolRecompute out = pass(QString());
    EXPECT_TRUE(out.messages.isEmpty()) << "the table is not checked";
    EXPECT_FALSE(out.compensation) << "the compensation stays";
    EXPECT_FALSE(out.noteLines);
    EXPECT_FALSE(out.boltCircleToolText);
    EXPECT_EQ(table.text(1, ToolField::Diameter), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(table.value(1, ToolField::Diameter), 10);
}

TEST_F(RecomputeFixture, LeavingTheToolNumber)
{
    // Only an empty number gets the prompt on leaving the field; for other texts the function
    // returns no value, even when they are not numbers.
    EXPECT_EQ(toolNumberExit(QString()), kEnterNumber);
    EXPECT_FALSE(toolNumberExit(QStringLiteral("3")));
    EXPECT_FALSE(toolNumberExit(QStringLiteral("abc"))) << "a non-empty text is the recompute's business";
}

}  // namespace
}  // namespace sorvana
