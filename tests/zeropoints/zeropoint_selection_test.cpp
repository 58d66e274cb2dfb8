// The main window's zero-point selection, the shift it puts on X, Y and Z, and the entry
// check of the zero-point fields: pure decisions, table by table.

#include "zeropoints/QtPrinters.h"
#include "readout/AxisDisplay.h"
#include "zeropoints/ZeroPointChecks.h"
#include "zeropoints/ZeroPointSelection.h"

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Calls the selection, shift and entry-check functions directly and compares what they return; no
// window or dialog takes part. Nullpunkt_NRChange and Nullpunkt_NRExit give messages, replacement
// text and panel state back as data. zeroPointShift also depends on the ZeroPointShiftMemory
// passed to it, which carries the last converted value from call to call, so calls that share a
// memory have an order. validateZeroPoints and arithmeticResults read the same table and divide
// the work: one reports the fields it rejects, the other gives new texts for accepted arithmetic.
const QString kNoNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");

// Only row 3 gets a note of its own. The other rows keep their default, so the selection "10"
// expects N10 below.
ZeroPointTable tableWithNotes()
{
    ZeroPointTable t;
    t.setNote(3, NoteText{QStringLiteral("Schraubstock\r\nlinke Backe"), NoteEncoding::Ansi});
    return t;
}

TEST(ZeroPointSelection, ChangeOfTheSelectionText)
{
    struct Case {
        const char* text;
        QStringList messages;
        std::optional<QString> reset;
        NotePanel panel;
        const char* note;
    };
    const QString tooLarge11 = QStringLiteral(
        "Nullpunkt Nr. 11  ist zu Groß !\r\rBitte neue Nullpunkt Nr. eingeben\r\rzwischen  Nr.     0   bis   10");
    // "03" converts to 3 and shows the note of row 3. "99999999999" does not fit a 32-bit int and
    // gets the message for no number, not the one for too large. "-2" gives no message and leaves
    // the note panel as it was, so Keep is a result of its own beside Hide.
    const Case cases[] = {
        {"", {}, std::nullopt, NotePanel::Hide, ""},
        {"0", {}, std::nullopt, NotePanel::Hide, ""},
        {"3", {}, std::nullopt, NotePanel::Show, "Schraubstock\r\nlinke Backe"},
        {"03", {}, std::nullopt, NotePanel::Show, "Schraubstock\r\nlinke Backe"},
        {"10", {}, std::nullopt, NotePanel::Show, "N10"},
        {"11", {tooLarge11}, QStringLiteral("0"), NotePanel::Hide, ""},
        {"a", {kNoNumber}, QStringLiteral("0"), NotePanel::Hide, ""},
        {"1,5", {kNoNumber}, QStringLiteral("0"), NotePanel::Hide, ""},
        {"99999999999", {kNoNumber}, QStringLiteral("0"), NotePanel::Hide, ""},
        {"-2", {}, std::nullopt, NotePanel::Keep, ""},
    };
    const ZeroPointTable table = tableWithNotes();
    for (const Case& c : cases) {
        const SelectionChange out = Nullpunkt_NRChange(QString::fromUtf8(c.text), table);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(out.selectionText, c.reset);
        EXPECT_EQ(out.notePanel, c.panel);
        EXPECT_EQ(out.note, QString::fromUtf8(c.note));
    }
}

TEST(ZeroPointSelection, TooLargeMessageRepeatsTheTextAsTyped)
{
    const SelectionChange out = Nullpunkt_NRChange(QStringLiteral("011"), ZeroPointTable());
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("Nullpunkt Nr. 011  ist zu Groß !\r\r")));
}

TEST(ZeroPointSelection, LeavingAnEmptySelection)
{
    const SelectionExit empty = Nullpunkt_NRExit(QString());
    EXPECT_EQ(empty.message,
              QStringLiteral("Bitte Nullpunkt Nr. eingeben !\r\rzwischen  Nr.     0   bis   10"));
    EXPECT_EQ(empty.selectionText, QStringLiteral("0"));
    EXPECT_TRUE(empty.focusBack);
    // Only an empty text holds the operator back on exit. A blank or a letter passes, because the
    // check for a number belongs to Nullpunkt_NRChange.
    for (const char* passes : {"5", " ", "x"}) {
        const SelectionExit out = Nullpunkt_NRExit(QString::fromLatin1(passes));
        EXPECT_FALSE(out.message) << passes;
        EXPECT_FALSE(out.selectionText) << passes;
        EXPECT_FALSE(out.focusBack) << passes;
    }
}

TEST(ZeroPointShift, OnlyTheExactNumbersSelectARow)
{
    ZeroPointTable table;
    // Each row holds ten times its number, so the shift tells which row was taken: 30 can only
    // come from row 3.
    for (int row = 1; row <= kZeroPointRows; ++row)
        table.setCoordinate(row, AxisId::X, QString::number(row * 10));
    ZeroPointShiftMemory memory;
    // The selection is matched as text, not converted: "03" shows the note of row 3 in
    // Nullpunkt_NRChange but gives no shift here, and one blank or a plus sign is enough to miss
    // the row.
    const struct {
        const char* selection;
        double shift;
    } cases[] = {{"3", 30}, {"10", 100}, {"1", 10}, {"03", 0}, {"0", 0}, {"", 0}, {" 3", 0}, {"3 ", 0},
                 {"11", 0}, {"-3", 0}, {"+3", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(zeroPointShift(AxisId::X, QString::fromLatin1(c.selection), table, memory), c.shift) << c.selection;
    EXPECT_EQ(zeroPointShift(AxisId::B, QStringLiteral("3"), table, memory), 0) << "B has no zero point";
}

TEST(ZeroPointShift, InTheDisplayStepOfX)
{
    ZeroPointTable table;
    table.setCoordinate(3, AxisId::X, QStringLiteral("10"));
    ZeroPointShiftMemory memory;
    // The shift is subtracted from the position and Plus adds the 4: 25 - 10 = 15, and 25 - 10 + 4
    // = 19. "03" selects no row, so the 25 stays.
    const struct {
        const char* selection;
        CompensationMode mode;
        const char* shown;
    } cases[] = {{"3", CompensationMode::Off, "15,000"}, {"3", CompensationMode::Plus, "19,000"},
                 {"03", CompensationMode::Off, "25,000"}, {"0", CompensationMode::Off, "25,000"}};
    for (const auto& c : cases) {
        ReadoutCore core;
        core.axis(AxisId::X).position = 25;
        const double shift = zeroPointShift(AxisId::X, QString::fromLatin1(c.selection), table, memory);
        EXPECT_EQ(linearDisplayStep(core, AxisId::X, {c.mode, 4, shift}), QString::fromLatin1(c.shown)) << c.selection;
        // The captured position is the raw one, without shift or compensation, even where 19,000
        // is shown.
        EXPECT_EQ(core.axis(AxisId::X).capturedPosition, 25);
    }
}

TEST(ZeroPointShift, TextBeingTypedKeepsTheLastValueThatConverted)
{
    ZeroPointTable table;
    ZeroPointShiftMemory memory;
    const QString n2 = QStringLiteral("2");
    table.setCoordinate(2, AxisId::Y, QStringLiteral("5"));
    EXPECT_EQ(zeroPointShift(AxisId::Y, n2, table, memory), 5);
    table.setCoordinate(2, AxisId::Y, QStringLiteral("7"));
    EXPECT_EQ(zeroPointShift(AxisId::Y, n2, table, memory), 7) << "converted anew every refresh";
    // The cases build on each other through the memory. "-" keeps the 7 from before the loop,
    // "-0," converts to minus zero, which compares equal to 0, and "," keeps the -0.5 of the case
    // before it. A new order of the cases would need other expected shifts.
    const struct {
        const char* typed;
        double shift;
    } typing[] = {{"", 7}, {"-", 7}, {"-,", 7}, {"-0,", 0}, {"-0,5", -0.5}, {",", -0.5}, {"1e", -0.5}, {"1e3", 1000}};
    for (const auto& t : typing) {
        table.setCoordinate(2, AxisId::Y, QString::fromLatin1(t.typed));
        EXPECT_EQ(zeroPointShift(AxisId::Y, n2, table, memory), t.shift) << t.typed;
    }
    // Each row and axis remembers its own value.
    table.setCoordinate(3, AxisId::Y, QStringLiteral("-"));
    // Row 3 has never converted, so it gives 0 although row 2 of the same axis holds 1000 by now.
    EXPECT_EQ(zeroPointShift(AxisId::Y, QStringLiteral("3"), table, memory), 0);
    table.setCoordinate(2, AxisId::X, QStringLiteral(","));
    EXPECT_EQ(zeroPointShift(AxisId::X, n2, table, memory), 0);
}

TEST(ZeroPointChecks, EachFieldAlone)
{
    // The limit 9999,999 is itself accepted with either sign, while 9999,9991 is refused, so the
    // value is not rounded to three decimals first. The comma is the decimal sign; a point is
    // refused, also as a thousands separator.
    const struct {
        int row;
        AxisId axis;
        const char* text;
        const char* message;  // empty: accepted
    } cases[] = {
        {3, AxisId::Z, "10000", "Nullpunktverschiebung Z zu Groß !"},
        {1, AxisId::X, "9999,999", ""},
        {1, AxisId::X, "-9999,999", ""},
        {1, AxisId::X, "9999,9991", "Nullpunktverschiebung X zu Groß !"},
        {5, AxisId::Y, "-9999,9991", "Nullpunktverschiebung Y zu Groß !"},
        {5, AxisId::Y, "1e3", ""},
        {5, AxisId::Y, " 12,5 ", ""},
        {2, AxisId::X, "1.5", "Keine Zahl bitte neu eingeben !"},
        {2, AxisId::X, "", "Keine Zahl bitte neu eingeben !"},
        {2, AxisId::X, "1.000,5", "Keine Zahl bitte neu eingeben !"},
        {7, AxisId::X, "abc", "Keine Zahl bitte neu eingeben !"},  // NX7 like every other field
        {10, AxisId::Z, "-", "Keine Zahl bitte neu eingeben !"},
    };
    for (const auto& c : cases) {
        // The other fields of a new table hold "0" and pass, so a failure can only come from the
        // field set here.
        ZeroPointTable table;
        table.setCoordinate(c.row, c.axis, QString::fromUtf8(c.text));
        const std::vector<ZeroPointFieldFailure> failures = validateZeroPoints(table);
        SCOPED_TRACE(c.text);
        if (*c.message == 0) {
            EXPECT_TRUE(failures.empty());
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].row, c.row);
        EXPECT_EQ(failures[0].axis, c.axis);
        EXPECT_EQ(failures[0].message, QString::fromUtf8(c.message));
    }
}

TEST(ZeroPointChecks, ArithmeticTheCheckAcceptsGetsTheTextOfItsResult)
{
    // Division binds before addition: 12 + 6,35 / 2 = 12 + 3,175 = 15,175. The result of 100/3 has
    // 15 significant digits. "-1e4-1" is -10001 and out of range, so like "9999+1" it gets no new
    // text.
    const struct {
        const char* text;
        const char* result;  // empty: the field keeps its text
    } cases[] = {
        {"12+6,35/2", "15,175"},
        {"100/3", "33,3333333333333"},
        {"9999+0,999", "9999,999"},
        {"-(9999+0,999)", "-9999,999"},
        {"9999+1", ""},      // out of range: reported, not replaced
        {"-1e4-1", ""},
        {"12,50", ""},       // a plain number stays as typed
        {" 7 ", ""},
        {"2*", ""},          // no number
        {"1/0", ""},
    };
    for (const auto& c : cases) {
        ZeroPointTable table;
        table.setCoordinate(6, AxisId::Y, QString::fromUtf8(c.text));
        const std::vector<ZeroPointFieldText> expected =
            *c.result ? std::vector<ZeroPointFieldText>{{6, AxisId::Y, QString::fromUtf8(c.result)}}
                      : std::vector<ZeroPointFieldText>{};
        EXPECT_EQ(arithmeticResults(table), expected) << c.text;
    }
}

TEST(ZeroPointChecks, SeveralFailuresInColumnOrder)
{
    ZeroPointTable table;
    // The fields are set in mixed order to show that the result does not follow it: failures come
    // for X, then Y, then Z, and by rising row within an axis. That puts row 10 of X before row 1
    // of Y.
    table.setCoordinate(9, AxisId::Z, QStringLiteral("x"));
    table.setCoordinate(2, AxisId::Y, QStringLiteral("20000"));
    table.setCoordinate(10, AxisId::X, QStringLiteral("-20000"));
    table.setCoordinate(1, AxisId::Y, QStringLiteral("?"));
    const std::vector<ZeroPointFieldFailure> f = validateZeroPoints(table);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].row, 10);
    EXPECT_EQ(f[0].axis, AxisId::X);
    EXPECT_EQ(f[1].row, 1);
    EXPECT_EQ(f[1].axis, AxisId::Y);
    EXPECT_EQ(f[2].row, 2);
    EXPECT_EQ(f[2].message, QStringLiteral("Nullpunktverschiebung Y zu Groß !"));
    EXPECT_EQ(f[3].row, 9);
    EXPECT_EQ(f[3].axis, AxisId::Z);
}

TEST(ZeroPointTable, OnlyCoordinateChangesMarkTheTable)
{
    ZeroPointTable table;
    EXPECT_EQ(table.entry(1).note.text, QStringLiteral("N1"));
    EXPECT_EQ(table.entry(10).note.text, QStringLiteral("N10"));
    EXPECT_EQ(table.coordinate(10, AxisId::Z), QStringLiteral("0"));
    // The mark is not reset in this test, so the changes that must leave it false have to come
    // before the one that sets it.
    table.setNoteText(4, QStringLiteral("Notiz"));
    EXPECT_FALSE(table.zeroPointDataChanged) << "notes do not mark the table";
    table.setCoordinate(4, AxisId::Y, QStringLiteral("0"));
    EXPECT_FALSE(table.zeroPointDataChanged) << "the same text is no change";
    table.setCoordinate(4, AxisId::Y, QStringLiteral("0,0"));
    EXPECT_TRUE(table.zeroPointDataChanged) << "a different text is, even for the same number";
}

}  // namespace
}  // namespace sorvana
