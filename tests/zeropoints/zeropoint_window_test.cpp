// The zero-point window on the offscreen platform, driven with keys and clicks on its
// controls as the operator drives it, with scripted dialogs and a recording host.

#include "zeropoints/QtPrinters.h"
#include "platform/TableFiles.h"
#include "support/FixedTextMeasure.h"
#include "support/WindowsFixture.h"
#include "zeropoints/ZeroPointFiles.h"
#include "zeropoints/ZeroPointSelection.h"
#include "zeropoints/ZeroPointWindowHost.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Drives one TNullpunktdaten per test over a real table, while a host, dialogs and a stacking
// object record what the window asks of them. Keys, clicks and the clipboard go in; results are
// read from the fields, the table, the files and the order of the recorded calls. An answer for a
// file dialog is queued before the click that opens it. Recorded calls are cleared after the
// setup, so that a comparison covers only the action under test. Tests that rely on focus open the
// window first, and opening it already focuses a field and sets the current row.
const QColor kTeal(0, 128, 128);

// Plays the main window. Calls that change something are logged in one list, so a test can compare
// their order across different methods. The two queries are not logged, and a test that assigns
// selection directly leaves no entry either.
class RecordingHost : public ZeroPointWindowHost {
public:
    QString selectionText() const override { return selection; }
    // Stores the text as well as logging it, so the window reads its own change back through
    // selectionText.
    void setSelectionText(const QString& text) override
    {
        selection = text;
        calls << QStringLiteral("selection ") + text;
    }
    void reevaluateSelection() override { calls << QStringLiteral("reevaluate"); }
    // The array has room for X, Y and Z in this order, so an axis outside these three must not be
    // asked for.
    double capturedPosition(AxisId axis) const override { return captured[channelOf(axis)]; }
    void setZeroPointFileLabel(const QString& fileName) override
    {
        label = fileName;
        calls << QStringLiteral("label ") + fileName;
    }
    void showMainWindow() override { calls << QStringLiteral("main"); }
    void pauseReadout() override { calls << QStringLiteral("pause"); }
    void resumeReadoutIfConnected() override { calls << QStringLiteral("resume"); }

    QString selection = QStringLiteral("0");
    std::array<double, 3> captured{};
    // A test that finds "Keine" here afterwards knows that no file name was ever reported.
    QString label = QStringLiteral("Keine");
    QStringList calls;
};

// zp is built from references to the members above it. It has to stay last, so that it is
// constructed after them and destroyed before them.
struct ZeroPointWindow : ::testing::Test {
    // The dialogs are expected to start in this folder. Files are saved in the other one, which
    // keeps the start folder and the chosen path apart in the checks.
    QTemporaryDir programFolder;
    QTemporaryDir files;
    ZeroPointTable table;
    RecordingHost host;
    test::ScriptedDialogs dialogs;
    test::RecordingStacking stacking;
    FixedTextMeasure measure;
    TNullpunktdaten zp{{table, host, dialogs, stacking, measure, programFolder.path()}};

    // Field names are N, the axis and the row, from NX1 to NZ10.
    QLineEdit* field(const QString& name) const
    {
        auto* f = zp.findChild<QLineEdit*>(name);
        EXPECT_NE(f, nullptr) << name.toStdString();
        return f;
    }
    template <typename T = QWidget>
    T* control(const char* name) const
    {
        auto* c = zp.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Shows the window as the main window does and makes it the active one.
    void open()
    {
        zp.show();
        QApplication::setActiveWindow(&zp);
        QApplication::processEvents();
    }
    // Tabbing into a field, typing, and leaving it with Tab.
    void typeAndTab(QLineEdit* f, const QString& text)
    {
        // Focus with the tab reason selects the whole text, so typing replaces the "0" instead of
        // adding to it. Leaving with Tab then runs the entry check.
        f->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString shown() const { return dialogs.texts().join(QLatin1Char('|')); }
    QStringList visibleNotes() const
    {
        QStringList out;
        // isVisibleTo asks whether the memo would show if the window did, so the list does not
        // depend on the window being on screen.
        for (int row = 1; row <= kZeroPointRows; ++row)
            if (control<QPlainTextEdit>(qPrintable(QStringLiteral("Memon%1").arg(row)))->isVisibleTo(&zp))
                out << QStringLiteral("Memon%1").arg(row);
        return out;
    }
};

TEST_F(ZeroPointWindow, EntryCheckWhenAFieldIsLeft)
{
    open();
    const struct {
        const char* field;
        const char* typed;
        const char* message;  // empty: accepted
    } cases[] = {
        {"NZ3", "10000", "Nullpunktverschiebung Z zu Groß !"},
        {"NX1", "9999,999", ""},
        {"NY2", "-9999,999", ""},
        {"NX5", "9999,9991", "Nullpunktverschiebung X zu Groß !"},
        {"NY6", "1.5", "Keine Zahl bitte neu eingeben !"},
        {"NX7", "abc", "Keine Zahl bitte neu eingeben !"},
        {"NZ8", "-", "Keine Zahl bitte neu eingeben !"},
    };
    // Leaving a field checks the whole table, not just that field. The cases can still share one
    // window, because a refused field is set back to "0" and so is not reported again by the next
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        dialogs.shown.clear();
        QLineEdit* f = field(QString::fromLatin1(c.field));
        typeAndTab(f, QString::fromUtf8(c.typed));
        if (*c.message == 0) {
            EXPECT_TRUE(dialogs.shown.empty()) << shown().toStdString();
            EXPECT_EQ(f->text(), QString::fromUtf8(c.typed));
            EXPECT_NE(focused(), f) << "Tab moves on";
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(f->text(), QStringLiteral("0"));
            EXPECT_EQ(focused(), f) << "the field gets the focus back";
        }
    }
    // The accepted text is stored as typed, while the refused 10000 is stored as the "0" that
    // replaced it.
    EXPECT_TRUE(table.zeroPointDataChanged);
    EXPECT_EQ(table.coordinate(1, AxisId::X), QStringLiteral("9999,999"));
    EXPECT_EQ(table.coordinate(3, AxisId::Z), QStringLiteral("0"));
}

TEST_F(ZeroPointWindow, ArithmeticShowsItsResultWhenTheFieldIsLeft)
{
    open();
    const struct {
        const char* field;
        const char* typed;
        const char* shown;    // after leaving the field
        const char* message;  // empty: accepted
    } cases[] = {
        {"NX1", "12+6,35/2", "15,175", ""},
        {"NY2", "100/3", "33,3333333333333", ""},
        {"NZ3", "-(9999+0,999)", "-9999,999", ""},
        {"NX4", "12,50", "12,50", ""},  // a plain number stays as typed
        {"NZ5", "9999+1", "0", "Nullpunktverschiebung Z zu Groß !"},
        {"NY6", "2*", "0", "Keine Zahl bitte neu eingeben !"},
    };
    // Three outcomes are told apart: accepted arithmetic is replaced by its result, a plain number
    // such as "12,50" keeps its last zero, and a refused text becomes "0". 9999+1 is 10000, above
    // the limit of 9999,999, so its result is never shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        dialogs.shown.clear();
        QLineEdit* f = field(QString::fromLatin1(c.field));
        typeAndTab(f, QString::fromUtf8(c.typed));
        EXPECT_EQ(f->text(), QString::fromUtf8(c.shown));
        const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(dialogs.texts(), expected);
    }
    // The shift of the digits takes the number shown.
    ZeroPointShiftMemory memory;
    // The memory is new and holds nothing for this field, so the value can only come from the text
    // in the table.
    EXPECT_EQ(zeroPointShift(AxisId::Y, QStringLiteral("2"), table, memory), 33.3333333333333);
    EXPECT_EQ(table.coordinate(2, AxisId::Y), QStringLiteral("33,3333333333333"));
}

TEST_F(ZeroPointWindow, SaveWithTheFocusInAFieldSavesTheResultShown)
{
    open();
    QLineEdit* ny7 = field(QStringLiteral("NY7"));
    ny7->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ny7, QStringLiteral("10/4+0,125"));
    const QString path = files.filePath(QStringLiteral("Rechnung.nul"));
    dialogs.chooseFile(path);
    // click() presses the button without a mouse or focus change, so NY7 has not been left when
    // the save begins. The save itself has to replace the arithmetic: 10/4 + 0,125 = 2,625, which
    // a double holds exactly.
    control<QPushButton>("Speichern_Nullpunktdaten")->click();  // as Alt+S: the focus stays
    // One box means that only the file dialog came up, with no message from the entry check.
    ASSERT_EQ(dialogs.shown.size(), 1u) << shown().toStdString();
    EXPECT_EQ(ny7->text(), QStringLiteral("2,625"));
    const ZeroPointFileRead read = loadZeroPointFile(path);
    ASSERT_FALSE(read.failure);
    EXPECT_EQ(read.numbers[ZeroPointTable::numberIndex(7, AxisId::Y)], 2.625);
    EXPECT_FALSE(table.zeroPointDataChanged);
}

TEST_F(ZeroPointWindow, SeveralBadFieldsGiveTheirMessagesInTurnAndTheLastKeepsTheFocus)
{
    open();
    QLineEdit* ny5 = field(QStringLiteral("NY5"));
    // NY5 takes the focus while the table is still good. With the bad texts set first, a change of
    // focus could already report them.
    ny5->setFocus(Qt::TabFocusReason);
    // Texts from a file are not checked until a field is left.
    table.setCoordinate(2, AxisId::Z, QStringLiteral("12000"));
    table.setCoordinate(9, AxisId::X, QStringLiteral("-12000"));
    // Writing to the table alone does not change the fields; showTable copies the texts into them.
    zp.showTable();
    QTest::keyClicks(ny5, QStringLiteral("x"));
    QTest::keyClick(ny5, Qt::Key_Tab);
    // The messages follow the columns, X9, Y5, Z2, not the rows and not the order in which the
    // texts were set. Each refused field asks for the focus in turn, so the last one, NZ2, keeps
    // it.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Nullpunktverschiebung X zu Groß !"),
                                            QStringLiteral("Keine Zahl bitte neu eingeben !"),
                                            QStringLiteral("Nullpunktverschiebung Z zu Groß !")}));
    EXPECT_EQ(focused(), field(QStringLiteral("NZ2")));
    for (const char* name : {"NX9", "NY5", "NZ2"})
        EXPECT_EQ(field(QString::fromLatin1(name))->text(), QStringLiteral("0")) << name;
}

TEST_F(ZeroPointWindow, FieldsTakeWhateverIsTypedOrPasted)
{
    open();
    QLineEdit* nx2 = field(QStringLiteral("NX2"));
    nx2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nx2, QStringLiteral("1234,56789"));
    EXPECT_EQ(nx2->text(), QStringLiteral("1234,56789"));
    EXPECT_TRUE(nx2->font().bold());
    EXPECT_EQ(nx2->palette().color(QPalette::Text), QColor(0, 0, 255));

    // Take-over writes into the current row, which is row 2 because NX2 had the focus.
    host.captured[0] = -1234.56789012;
    QTest::mouseClick(control("X_uebernehmen"), Qt::LeftButton);
    EXPECT_EQ(nx2->text(), QStringLiteral("-1234,56789012")) << "a taken-over position stays whole";
    EXPECT_TRUE(dialogs.shown.empty()) << shown().toStdString();
    nx2->setFocus(Qt::TabFocusReason);
    // End drops the selection made by the tab focus; otherwise the typed text would replace the
    // number instead of following it.
    QTest::keyClick(nx2, Qt::Key_End);
    QTest::keyClicks(nx2, QStringLiteral("+0,5*2"));
    EXPECT_EQ(nx2->text(), QStringLiteral("-1234,56789012+0,5*2"));

    const QString pasted = QStringLiteral("(250,5-12,25)/2+3*(4,125-1)");
    QApplication::clipboard()->setText(pasted);
    QLineEdit* nz2 = field(QStringLiteral("NZ2"));
    // Moving to NZ2 leaves NX2, so its sum is worked out here: -1234,56789012 + 0,5 * 2 =
    // -1233,56789012. The last line of the test checks it.
    nz2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(nz2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nz2->text(), pasted);
    EXPECT_EQ(table.coordinate(2, AxisId::Z), pasted);
    // Longer than a line edit takes unless told otherwise.
    const QString longSum = QStringLiteral("1") + QStringLiteral("+0").repeated(20000);
    // The text has 1 + 2 * 20000 = 40001 characters, above the 32767 that a QLineEdit takes by
    // default. A cut would show in the size compared below.
    QApplication::clipboard()->setText(longSum);
    QTest::keyClick(nz2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nz2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nz2->text().size(), longSum.size());
    EXPECT_EQ(nx2->text(), QStringLiteral("-1233,56789012")) << "the field left shows its result";
}

TEST_F(ZeroPointWindow, KeyboardFocusSelectsTheWholeTextAClickDoesNot)
{
    open();
    QLineEdit* nx1 = field(QStringLiteral("NX1"));
    QLineEdit* ny1 = field(QStringLiteral("NY1"));
    nx1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nx1, QStringLiteral("25"));
    QTest::keyClick(nx1, Qt::Key_Tab);
    ASSERT_EQ(focused(), ny1);
    EXPECT_EQ(ny1->selectedText(), QStringLiteral("0"));
    // The page key moves the focus from the code, without a Tab, and the text still has to be
    // selected.
    QTest::keyClick(ny1, Qt::Key_PageDown);
    EXPECT_EQ(field(QStringLiteral("NX2"))->selectedText(), QStringLiteral("0")) << "focus by the program";
    // NX1 had its text selected earlier in the test; the click must leave only a cursor, so that a
    // single digit can be corrected.
    QTest::mouseClick(nx1, Qt::LeftButton);
    ASSERT_EQ(focused(), nx1);
    EXPECT_EQ(nx1->selectedText(), QString());
}

TEST_F(ZeroPointWindow, PageKeysGoToTheXFieldOfTheNeighbouringRow)
{
    open();
    // The rows form a ring: down from 10 goes to 1 and up from 1 goes to 10. The column is not
    // kept, so a key pressed in Y or Z also lands in X.
    const struct {
        const char* from;
        Qt::Key key;
        const char* to;
    } cases[] = {{"NZ10", Qt::Key_PageDown, "NX1"}, {"NY1", Qt::Key_PageUp, "NX10"},
                 {"NY4", Qt::Key_PageDown, "NX5"},  {"NX5", Qt::Key_PageUp, "NX4"},
                 {"NZ7", Qt::Key_PageUp, "NX6"}};
    for (const auto& c : cases) {
        QLineEdit* from = field(QString::fromLatin1(c.from));
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, c.key);
        EXPECT_EQ(focused(), field(QString::fromLatin1(c.to))) << c.from;
    }
    // The current row follows the focus. The last case went from NZ7 up to NX6.
    EXPECT_EQ(zp.currentRow(), 6);
}

TEST_F(ZeroPointWindow, EnterLeavesTheFocusInTheField)
{
    open();
    QLineEdit* ny3 = field(QStringLiteral("NY3"));
    ny3->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ny3, QStringLiteral("4,5"));
    // Return is the key of the main block and Enter the one of the keypad. Both have to leave the
    // focus where it is.
    QTest::keyClick(ny3, Qt::Key_Return);
    QTest::keyClick(ny3, Qt::Key_Enter);
    EXPECT_EQ(focused(), ny3);
    EXPECT_EQ(ny3->text(), QStringLiteral("4,5"));
}

TEST_F(ZeroPointWindow, EnteringARowHighlightsItAndTakeOverWritesIntoIt)
{
    open();
    // Three different values, so a button that took the wrong axis would show.
    host.captured = {123.4567, -8, 0.5};
    QTest::mouseClick(field(QStringLiteral("NY4")), Qt::LeftButton);
    EXPECT_EQ(zp.currentRow(), 4);
    for (int row = 1; row <= kZeroPointRows; ++row) {
        const QColor colour = control<QFrame>(qPrintable(QStringLiteral("PanelN%1").arg(row)))->palette().color(QPalette::Window);
        // Comparing the two truth values checks both directions at once: row 4 is teal and the
        // nine others are not.
        EXPECT_EQ(colour == kTeal, row == 4) << row;
    }
    EXPECT_EQ(visibleNotes(), QStringList{QStringLiteral("Memon4")});

    QTest::mouseClick(control("X_uebernehmen"), Qt::LeftButton);
    EXPECT_EQ(field(QStringLiteral("NX4"))->text(), QStringLiteral("123,4567"));
    // Only the axis of the button is written. The -8 captured for Y must not appear, although Y is
    // the field that was clicked.
    EXPECT_EQ(field(QStringLiteral("NY4"))->text(), QStringLiteral("0"));
    QTest::mouseClick(control("Z_uebernehmen"), Qt::LeftButton);
    EXPECT_EQ(field(QStringLiteral("NZ4"))->text(), QStringLiteral("0,5"));
    EXPECT_EQ(table.coordinate(4, AxisId::X), QStringLiteral("123,4567"));
    EXPECT_TRUE(table.zeroPointDataChanged);
    EXPECT_EQ(zp.currentRow(), 4) << "the buttons do not change the row";
}

TEST_F(ZeroPointWindow, EditingANoteDoesNotMarkTheTable)
{
    // With the selection at "0" opening focuses row 1, which makes Memon1 the visible note.
    open();
    auto* memo = control<QPlainTextEdit>("Memon1");
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral(" Backe"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("links"));
    // The memo's line break is stored as CR LF, the form that the note files use.
    EXPECT_EQ(table.entry(1).note.text, QStringLiteral("N1 Backe\r\nlinks"));
    EXPECT_FALSE(table.zeroPointDataChanged);
}

TEST_F(ZeroPointWindow, TakeOverBeforeAnyRowDoesNothing)
{
    // The window is not opened here, since showing it would already choose a row. Without a row,
    // currentRow is 0 and take-over has no target.
    host.captured = {5, 6, 7};
    QTest::mouseClick(control("X_uebernehmen"), Qt::LeftButton);
    EXPECT_EQ(zp.currentRow(), 0);
    for (int row = 1; row <= kZeroPointRows; ++row)
        EXPECT_EQ(table.coordinate(row, AxisId::X), QStringLiteral("0"));
    EXPECT_FALSE(table.zeroPointDataChanged);
}

TEST_F(ZeroPointWindow, ShowingFocusesTheSelectedRow)
{
    // The order matters for the last cases. "03" converts to 3 and moves to row 3; "x" and "-4"
    // name no row, so the window stays on the row it had, which is still 3.
    const struct {
        const char* selection;
        const char* focus;
    } cases[] = {{"0", "NX1"}, {"7", "NX7"}, {"1", "NX1"}, {"10", "NX10"}, {"03", "NX3"}, {"x", "NX3"}, {"-4", "NX3"}};
    for (const auto& c : cases) {
        host.selection = QString::fromLatin1(c.selection);
        // Hiding first makes each open a new showing, and the selection is read when the window is
        // shown.
        zp.hide();
        open();
        EXPECT_EQ(focused(), field(QString::fromLatin1(c.focus))) << c.selection;
        // Cuts off "NX" and leaves the row, "10" from "NX10", because the visible note has to
        // belong to the focused row.
        const QString row = QString::fromLatin1(c.focus).mid(2);
        EXPECT_EQ(visibleNotes(), QStringList{QStringLiteral("Memon") + row}) << c.selection;
    }
}

TEST_F(ZeroPointWindow, ShiftFollowsTheFieldWhileItIsTyped)
{
    open();
    host.selection = QStringLiteral("2");
    // One memory serves all the calls below, as the lone minus needs the 7 remembered from the
    // call before it.
    ZeroPointShiftMemory memory;
    QLineEdit* ny2 = field(QStringLiteral("NY2"));
    ny2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ny2, QStringLiteral("5"));
    EXPECT_EQ(zeroPointShift(AxisId::Y, host.selection, table, memory), 5);
    ny2->selectAll();
    QTest::keyClicks(ny2, QStringLiteral("7"));
    EXPECT_EQ(zeroPointShift(AxisId::Y, host.selection, table, memory), 7) << "before the field is left";
    ny2->selectAll();
    QTest::keyClicks(ny2, QStringLiteral("-"));
    EXPECT_EQ(zeroPointShift(AxisId::Y, host.selection, table, memory), 7) << "a lone minus keeps the last value";
    // Typed behind the minus that is still in the field, which gives "-1,5".
    QTest::keyClicks(ny2, QStringLiteral("1,5"));
    EXPECT_EQ(zeroPointShift(AxisId::Y, host.selection, table, memory), -1.5);
    // The focus never left NY2, so each shift above came from the text as it was typed.
    EXPECT_EQ(focused(), ny2);
}

TEST_F(ZeroPointWindow, SaveWritesTheTableAndReturnsToTheMainWindow)
{
    open();
    typeAndTab(field(QStringLiteral("NX1")), QStringLiteral("12,5"));
    typeAndTab(field(QStringLiteral("NZ10")), QStringLiteral("-0,001"));
    // A second line in the note of N3, typed into its memo.
    field(QStringLiteral("NX3"))->setFocus(Qt::TabFocusReason);
    // Focusing NX3 has made row 3 current and its memo visible, so the memo can take the focus and
    // the keys.
    auto* memo = control<QPlainTextEdit>("Memon3");
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("Vorrichtung Ä"));
    // Drops whatever the setup has logged, so that the list below starts with the click on save.
    host.calls.clear();

    const QString path = files.filePath(QStringLiteral("Platte.nul"));
    dialogs.chooseFile(path);
    QTest::mouseClick(control("Speichern_Nullpunktdaten"), Qt::LeftButton);

    ASSERT_EQ(dialogs.shown.size(), 1u) << shown().toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::SaveFile);
    // The dialog starts in the program folder even though the chosen path lies elsewhere.
    EXPECT_EQ(dialogs.shown[0].file.folder, programFolder.path());
    EXPECT_EQ(dialogs.shown[0].file.filter, QStringLiteral("Nullpunktdaten|*.nul"));
    EXPECT_EQ(dialogs.shown[0].file.defaultSuffix, QStringLiteral("nul"));
    // Ten rows of three doubles: 30 * 8 = 240 bytes. The notes go into files of their own and do
    // not add to this size.
    EXPECT_EQ(QFileInfo(path).size(), 240);
    const ZeroPointFileRead read = loadZeroPointFile(path);
    // Number 0 is X of row 1 and number 29 is Z of row 10, the two ends of the file.
    EXPECT_EQ(read.numbers[0], 12.5);
    EXPECT_EQ(read.numbers[29], -0.001);
    QFile note(files.filePath(QStringLiteral("PlatteNul3.mem")));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    // The note of row 3 is named after the table file. The Ä is one byte here, as the note is kept
    // in its ANSI encoding.
    EXPECT_EQ(note.readAll(), QByteArray("N3\r\nVorrichtung \xC4"));
    EXPECT_FALSE(table.zeroPointDataChanged);
    // The readout pauses before the dialog's result is used and resumes before the main window
    // shows. The selection is evaluated again in between, since the coordinates behind it may have
    // changed.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("pause"), QStringLiteral("label Platte.nul"),
                                       QStringLiteral("reevaluate"), QStringLiteral("resume"), QStringLiteral("main")}));
    EXPECT_FALSE(zp.isVisible());
    EXPECT_EQ(stacking.calls, QStringList{QStringLiteral("B-Achse on")});
}

TEST_F(ZeroPointWindow, CancelledSaveReturnsAndKeepsTheChangedMark)
{
    open();
    typeAndTab(field(QStringLiteral("NY1")), QStringLiteral("3"));
    host.calls.clear();
    // No value stands for a dialog that was cancelled.
    dialogs.chooseFile(std::nullopt);
    QTest::mouseClick(control("Speichern_Nullpunktdaten"), Qt::LeftButton);
    EXPECT_TRUE(table.zeroPointDataChanged);
    // Cancelling returns to the main window like a finished save. Only the label call is absent,
    // and the table stays marked because nothing was written.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("pause"), QStringLiteral("reevaluate"), QStringLiteral("resume"),
                                       QStringLiteral("main")}));
    EXPECT_FALSE(zp.isVisible());
    EXPECT_EQ(host.label, QStringLiteral("Keine"));
}

TEST_F(ZeroPointWindow, FailedSaveNamesTheFileAndChangesNothing)
{
    open();
    typeAndTab(field(QStringLiteral("NY1")), QStringLiteral("3"));
    host.calls.clear();
    // Without write permission on the folder no new file can be created in it, so the save fails
    // after the path was chosen.
    QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::ExeOwner);
    const QString path = files.filePath(QStringLiteral("Platte.nul"));
    dialogs.chooseFile(path);
    QTest::mouseClick(control("Speichern_Nullpunktdaten"), Qt::LeftButton);
    // Restored before the checks, as an ASSERT may end the test early and the temporary folder
    // still has to be removed.
    QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The file dialog comes first and the error box second.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, test::ShownBox::Error);
    EXPECT_EQ(dialogs.shown[1].text, cannotWriteFileMessage(path));
    EXPECT_TRUE(table.zeroPointDataChanged);
    EXPECT_EQ(host.label, QStringLiteral("Keine"));
    // A failed save resumes the readout but neither evaluates the selection nor shows the main
    // window, unlike a cancelled one.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("pause"), QStringLiteral("resume")}));
    EXPECT_TRUE(zp.isVisible()) << "the operator can save elsewhere";
    EXPECT_TRUE(stacking.calls.isEmpty());
}

TEST_F(ZeroPointWindow, SaveOfAnOpenedValueThatIsNoNumberRunsTheEntryCheckFirst)
{
    // Y of N3 is not a number in this file; the open shows it as it is.
    QByteArray nul(240, '\0');
    const QByteArray notANumber("\0\0\0\0\0\0\xF8\x7F", 8);
    // The file holds ten X, then ten Y, then ten Z values. Y of row 3 is number 10 + 2 = 12
    // counted from 0, and so starts at byte 12 * 8 = 96.
    nul.replace(12 * 8, 8, notANumber);
    const QString opened = files.filePath(QStringLiteral("nan.nul"));
    {
        // The inner block closes the file, so its bytes are on disk before the window reads them.
        QFile f(opened);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nul);
    }
    open();
    dialogs.chooseFile(opened);
    QTest::mouseClick(control("oeffnen"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.shown.size() == 1u) << shown().toStdString();
    // Opening does not run the entry check, so the value gets into the field and only the save
    // finds it.
    EXPECT_NE(field(QStringLiteral("NY3"))->text(), QStringLiteral("0"));

    host.calls.clear();
    const QString saved = files.filePath(QStringLiteral("neu.nul"));
    dialogs.chooseFile(saved);
    QTest::mouseClick(control("Speichern_Nullpunktdaten"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("Keine Zahl bitte neu eingeben !"));
    EXPECT_EQ(field(QStringLiteral("NY3"))->text(), QStringLiteral("0"));
    EXPECT_EQ(focused(), field(QStringLiteral("NY3")));
    EXPECT_FALSE(QFileInfo::exists(saved)) << "nothing is written";
    // The save pauses first and checks afterwards, so a refused field also has to lead to the
    // resume.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("pause"), QStringLiteral("resume")}));
    EXPECT_TRUE(zp.isVisible());
}

TEST_F(ZeroPointWindow, OpenShowsTheFileWithoutPausingTheReadout)
{
    ZeroPointTable other;
    other.setCoordinate(3, AxisId::X, QStringLiteral("-0,001"));
    other.setCoordinate(7, AxisId::Z, QStringLiteral("12,5"));
    other.setNote(7, NoteText{QStringLiteral("Spannpratze\r\nlinks"), NoteEncoding::Ansi});
    const QString path = files.filePath(QStringLiteral("Teil.nul"));
    // The file is made by the program's own save, so the test covers both directions of the
    // format. A failure here ends the test before the window is blamed for it.
    ASSERT_FALSE(saveZeroPointTable(path, other).failure);

    // A selection other than "0" makes the reset by the open visible.
    host.selection = QStringLiteral("4");
    open();
    host.calls.clear();
    dialogs.chooseFile(path);
    QTest::mouseClick(control("oeffnen"), Qt::LeftButton);

    ASSERT_EQ(dialogs.shown.size(), 1u) << shown().toStdString();
    EXPECT_EQ(dialogs.shown[0].file.filter, QStringLiteral("Nullpunktverschiebung|*.Nul"));
    EXPECT_EQ(dialogs.shown[0].file.folder, programFolder.path());
    // The selection goes to 0 before the new file is named, so no row of the new table becomes the
    // active shift by itself. Neither pause nor resume is in the list.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("selection 0"), QStringLiteral("label Teil.nul")}));
    EXPECT_EQ(field(QStringLiteral("NX3"))->text(), QStringLiteral("-0,001"));
    EXPECT_EQ(field(QStringLiteral("NZ7"))->text(), QStringLiteral("12,5"));
    EXPECT_EQ(control<QPlainTextEdit>("Memon7")->toPlainText(), QStringLiteral("Spannpratze\nlinks"));
    // The memo gives its lines with a plain line feed, while the table keeps the CR LF of the
    // file.
    EXPECT_EQ(table.entry(7).note.text, QStringLiteral("Spannpratze\r\nlinks"));
    // Opening a file counts as a change of the coordinates, so the mark is set although the table
    // matches the file.
    EXPECT_TRUE(table.zeroPointDataChanged);
    EXPECT_TRUE(zp.isVisible());
}

TEST_F(ZeroPointWindow, OpenCancelledOrFailedSetsOnlyTheSelection)
{
    open();
    typeAndTab(field(QStringLiteral("NX2")), QStringLiteral("8"));
    // Typing the 8 has set the mark. It is cleared by hand, so that a failed open that set it
    // again would be noticed.
    table.zeroPointDataChanged = false;
    const QString shortFile = files.filePath(QStringLiteral("kurz.nul"));
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte less than the 240 that a table file needs.
        f.write(QByteArray(239, '\x40'));
    }
    const struct {
        std::optional<QString> chosen;
        QStringList messages;
    } cases[] = {{std::nullopt, {}}, {shortFile, {fileTooShortMessage(shortFile)}}};
    for (const auto& c : cases) {
        // Set again for each case, because the open puts the selection to "0" even when it is
        // cancelled or fails.
        host.selection = QStringLiteral("5");
        dialogs.shown.clear();
        dialogs.chooseFile(c.chosen);
        QTest::mouseClick(control("oeffnen"), Qt::LeftButton);
        EXPECT_EQ(host.selection, QStringLiteral("0"));
        QStringList errors;
        // The file dialog is recorded in the same list, so only the error boxes are collected.
        for (const auto& b : dialogs.shown)
            if (b.kind == test::ShownBox::Error)
                errors << b.text;
        EXPECT_EQ(errors, c.messages);
        // The 8 typed before shows that a short file is refused as a whole and does not fill part
        // of the table.
        EXPECT_EQ(field(QStringLiteral("NX2"))->text(), QStringLiteral("8"));
        EXPECT_FALSE(table.zeroPointDataChanged);
        EXPECT_EQ(host.label, QStringLiteral("Keine"));
    }
}

TEST_F(ZeroPointWindow, BackAndTitleBarCloseReturnToTheMainWindow)
{
    // The button and the title bar have to end in the same calls. The second pass also shows that
    // the window can be opened again after it was closed.
    for (int way = 0; way < 2; ++way) {
        open();
        host.calls.clear();
        stacking.calls.clear();
        if (way == 0)
            QTest::mouseClick(control("Abbrechen_Nullpunktdaten"), Qt::LeftButton);
        else
            zp.close();
        // Returning without a save does not touch the readout, so no pause or resume appears.
        EXPECT_EQ(host.calls, (QStringList{QStringLiteral("reevaluate"), QStringLiteral("main")})) << way;
        EXPECT_FALSE(zp.isVisible()) << way;
        EXPECT_EQ(stacking.calls, QStringList{QStringLiteral("B-Achse on")}) << way;
    }
}

TEST_F(ZeroPointWindow, CaptionsFollowTheAxisNames)
{
    EXPECT_EQ(control<QPushButton>("X_uebernehmen")->text(), QStringLiteral("X  übernehmen"));
    EXPECT_EQ(control<QLabel>("mm_Z")->text(), QStringLiteral(" mm"));
    // One call renames the column headings and the take-over buttons. Captions are compared
    // exactly, including the two blanks in the first X caption and the single one in the new Y
    // caption.
    zp.setAxisNames(QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W"));
    EXPECT_EQ(control<QLabel>("Label_X")->text(), QStringLiteral("U"));
    EXPECT_EQ(control<QLabel>("Label_Z")->text(), QStringLiteral("W"));
    EXPECT_EQ(control<QPushButton>("Y_uebernehmen")->text(), QStringLiteral("V übernehmen"));
}

TEST_F(ZeroPointWindow, LayoutAtTwiceTheDesignSize)
{
    // A maximised window would not keep the size set next, and all numbers below are worked out
    // from that size.
    zp.setWindowState(Qt::WindowNoState);
    zp.resize(1556, 1064);
    // Called directly, since a hidden window gets its resize event only when it is shown.
    zp.FormResize();
    auto geometry = [this](const char* name) { return control(name)->geometry(); };
    // Headers 48 high, units at 8 + 48 + 5; rows of round((1064 - 169) / 10) = 80 (79,5 to even).
    EXPECT_EQ(geometry("mm_Y").top(), 61);
    // A row is 80 high and the next starts 90 lower, which leaves a gap of 10. PanelN10 is nine
    // steps down: 114 + 810 = 924.
    EXPECT_EQ(geometry("PanelN1"), QRect(113, 114, 921, 80));
    EXPECT_EQ(geometry("PanelN10").top(), 114 + 9 * 90);
    EXPECT_EQ(geometry("LabelN10").top(), 114 + 9 * 90);
    EXPECT_EQ(geometry("X_uebernehmen"), QRect(1134, 114, 322, 66));
    // The buttons stand beside rows 1 to 3, so Z is two steps below X: 114 + 2 * 90 = 294.
    EXPECT_EQ(geometry("Z_uebernehmen"), QRect(1134, 294, 322, 66));
    // Columns 294 wide; Y at 304 + round(9,5) = 314; Z at 921 - 304.
    EXPECT_EQ(geometry("NX1"), QRect(10, 4, 294, 72));
    // Fields are placed inside their panel, so row 5 has the same numbers as row 1. The height is
    // 80 less 4 above and below, and Z ends at 617 + 294 = 911, 10 before the panel's edge.
    EXPECT_EQ(geometry("NY5"), QRect(314, 4, 294, 72));
    EXPECT_EQ(geometry("NZ10"), QRect(617, 4, 294, 72));
    // The heading lies in the window and not in the panel, so the panel's left edge of 113 is
    // added to the 314 of the Y column.
    EXPECT_EQ(geometry("Label_Y").left(), 113 + 314);
    // The note starts level with row 4, 114 + 3 * 90 = 384, and ends level with row 7 at 734. It
    // is 50 wider than the buttons on either side.
    EXPECT_EQ(geometry("Memon6"), QRect(1084, 384, 422, 350));
    EXPECT_EQ(geometry("Abbrechen_Nullpunktdaten"), QRect(1134, 114 + 9 * 90, 322, 66));
    // Fonts: the largest size whose height fits, then lowered until the sample fits. The
    // fixed measure makes a text round(1,15 x size) high and round(0,6 x size) wide per
    // character:
    // - NZ4, 294 x 72, "-8888,888 " (10 characters): 72 high is size 63 (72,45), 6 x size
    //   <= 294 is size 49;
    // - "oeffnen", 322 x 66, "X  übernehmen  " (15): size 57 (65,55), 9 x size <= 322 is 35;
    // - LabelN3, 82 x 50, "N10" (3): size 43 (49,45), 1,8 x 43 = 77 fits;
    // - mm_X, 294 x 48, "X": size 42 (48,3), 25 wide.
    EXPECT_EQ(control("NZ4")->font().pointSize(), 49);
    // The width decides here: 9 * 35 = 315 fits into 322 and 9 * 36 = 324 does not.
    EXPECT_EQ(control("oeffnen")->font().pointSize(), 35);
    EXPECT_EQ(control("LabelN3")->font().pointSize(), 43);
    EXPECT_EQ(control("mm_X")->font().pointSize(), 42);
    EXPECT_EQ(control("Memon2")->font().pointSize(), 20);
}

}  // namespace
}  // namespace sorvana
