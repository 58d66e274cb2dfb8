// The tool window driven as the operator drives it: keys and clicks on its controls, in the
// program's own set of windows, so that the main window's recompute, tool number, file
// label, note box and readout timer answer it as in the running program.

#include "app/ProgramWindows.h"
#include "support/FixedTextMeasure.h"
#include "support/ScriptedDialogs.h"
#include "support/Waiting.h"
#include "support/WindowsFixture.h"
#include "tools/ToolFiles.h"
#include "info/ui/TInfo.h"
#include "tools/ui/TTooldaten.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvana {
namespace {

struct ToolWindowFixture : test::WindowsFixture {
    TTooldaten& window = *windows.tools;
    ToolTable& table = windows.toolTable;

    ~ToolWindowFixture() override { chmod(QFile::encodeName(folder.path()).constData(), 0700); }

    template <typename T>
    T* find(const QString& name)
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* entry(const char* name) { return find<QLineEdit>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return find<QPushButton>(QString::fromLatin1(name)); }

    // The main window's side, as the operator sees it there.
    // The tool number typed into the main window (its change runs the recompute).
    void selectTool(const QString& text) { w.Werkzeug_Nr->setText(text); }
    QString toolNumber() const { return w.Werkzeug_Nr->text(); }
    QString toolFileLabel() const { return w.ToolDatei->text(); }
    // The note box of the selected tool: its lines, or none while it is hidden.
    std::optional<QStringList> toolNote() const
    {
        if (w.MemTool->isHidden())
            return std::nullopt;
        return w.MemTool->toPlainText().split(QLatin1Char('\n'));
    }
    // A measuring device is connected (its reference buttons are enabled) and the readout
    // runs, as in the program at work.
    void readoutRunsWithADevice()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        w.enableReferenceButtons();
        w.Schleife->start();
    }

    // The main window is shown and is the active one (the platform activates it a moment
    // after it was asked to).
    bool mainWindowInFront()
    {
        return test::waitUntil([this] { return w.isVisible() && QApplication::activeWindow() == &w; });
    }

    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // Clicks into an entry and types a new text over the old one.
    void typeInto(const char* name, const QString& text)
    {
        QLineEdit* e = entry(name);
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QColor panelColour(int row) { return find<QFrame>(QStringLiteral("PanelT%1").arg(row))->palette().color(QPalette::Window); }
    QStringList visibleMemos()
    {
        QStringList out;
        for (int t = 1; t <= kToolCount; ++t)
            if (find<QPlainTextEdit>(QStringLiteral("Memot%1").arg(t))->isVisible())
                out << QStringLiteral("Memot%1").arg(t);
        return out;
    }
};

TEST_F(ToolWindowFixture, EnteringARowHighlightsItAndShowsItsNote)
{
    showWindow();
    QTest::mouseClick(entry("T4Dk"), Qt::LeftButton);
    ASSERT_TRUE(entry("T4Dk")->hasFocus());
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (int row = 1; row <= kToolCount; ++row)
        EXPECT_EQ(panelColour(row), row == 4 ? QColor(0, 128, 128) : buttonFace) << row;
    EXPECT_EQ(visibleMemos(), QStringList{QStringLiteral("Memot4")});
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("Memot4"))->toPlainText(), QStringLiteral("T4"));
}

// The entry left by a page key goes into the digits at once: the selected tool's
// compensation follows the number typed there, which typing alone does not do.
TEST_F(ToolWindowFixture, PageKeysWrapAndRunTheRecomputeForTheEntryLeft)
{
    showWindow();
    struct Case {
        const char* tool;
        const char* from;
        const char* typed;
        Qt::Key key;
        const char* to;
        int row;
        ToolCompensation after;  // radius (diameter + fine) / 2, length + fine
    };
    const Case cases[] = {
        {"10", "T10LK", "2", Qt::Key_PageDown, "T1L", 1, {0, 2}},
        {"1", "T1Dk", "0,5", Qt::Key_PageUp, "T10L", 10, {0.25, 0}},
        {"5", "T5D", "10", Qt::Key_PageDown, "T6L", 6, {5, 0}},
        {"5", "T5L", "50", Qt::Key_PageUp, "T4L", 4, {5, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        selectTool(QString::fromLatin1(c.tool));
        typeInto(c.from, QString::fromUtf8(c.typed));
        const ToolCompensation before = core.toolCompensation;
        EXPECT_NE(before, c.after) << "typing alone changes the digits";
        QTest::keyClick(entry(c.from), c.key);
        EXPECT_TRUE(entry(c.to)->hasFocus());
        EXPECT_EQ(core.toolCompensation, c.after);
        EXPECT_EQ(panelColour(c.row), QColor(0, 128, 128));
        EXPECT_TRUE(window.isVisible()) << "a page key stays in the window";
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ToolWindowFixture, TabGoesThroughEachRowAndItsNoteThenTheButtons)
{
    showWindow();
    QTest::mouseClick(entry("T1L"), Qt::LeftButton);
    const QStringList expected{
        QStringLiteral("T1d"),   QStringLiteral("T1LK"), QStringLiteral("T1Dk"), QStringLiteral("Memot1"),
        QStringLiteral("T2L"),   QStringLiteral("T2D"),  QStringLiteral("T2LK"), QStringLiteral("T2Dk"),
        QStringLiteral("Memot2"), QStringLiteral("T3L")};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, expected);

    QTest::mouseClick(entry("T10Dk"), Qt::LeftButton);
    visited.clear();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("Memot10"), QStringLiteral("Speichern_Tooldaten"),
                                    QStringLiteral("toeffnen"), QStringLiteral("Abbrechen_tooldaten")}));
}

// Shown, the window focuses the length entry of the tool the main window's number selects.
// A number that selects no row of the table is no tool number: the main window says so and
// selects tool 0, whose row is the first; an empty number selects nothing.
TEST_F(ToolWindowFixture, ShowingFocusesTheSelectedToolsLengthEntry)
{
    struct Case {
        const char* tool;
        const char* focused;  // none: no entry
        const char* message;  // of the main window, none: no message
    };
    const Case cases[] = {
        {"7", "T7L", nullptr},
        {"0", "T1L", nullptr},
        {"10", "T10L", nullptr},
        {"-2", "T1L", "Bitte Werkzeug Nr. eingeben !"},
        {"", nullptr, nullptr},
        {"x", "T1L", "Keine Zahl bitte neu eingeben !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        dialogs.shown.clear();
        selectTool(QString::fromLatin1(c.tool));
        if (c.message) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8(c.message))) << dialogs.shown[0].text.toStdString();
            EXPECT_EQ(toolNumber(), QStringLiteral("0"));
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        }
        window.show();
        QWidget* focused = window.focusWidget();
        if (c.focused)
            EXPECT_EQ(focused, entry(c.focused));
        else
            EXPECT_TRUE(focused == nullptr || qobject_cast<QLineEdit*>(focused) == nullptr);
        window.hide();
        window.setFocus();  // forget the focus of this showing
    }
}

TEST_F(ToolWindowFixture, TypedAndPastedTextsStandWhole)
{
    showWindow();
    typeInto("T2L", QStringLiteral("1234,56789"));
    EXPECT_EQ(entry("T2L")->text(), QStringLiteral("1234,56789"));
    EXPECT_EQ(table.text(2, ToolField::Length), QStringLiteral("1234,56789"));
    EXPECT_TRUE(table.toolDataChanged());

    // Arithmetic as long as it comes, typed behind a loaded text or pasted.
    table.setText(2, ToolField::Diameter, QStringLiteral("0,333333333333333"));
    QTest::mouseClick(entry("T2D"), Qt::LeftButton);
    entry("T2D")->end(false);
    QTest::keyClicks(entry("T2D"), QStringLiteral("*3"));
    EXPECT_EQ(entry("T2D")->text(), QStringLiteral("0,333333333333333*3"));
    const QString pasted = QStringLiteral("(12+6,35/2)*2-(100,125-99,5)/5+0,0001");
    QApplication::clipboard()->setText(pasted);
    QTest::mouseClick(entry("T2LK"), Qt::LeftButton);
    entry("T2LK")->selectAll();
    QTest::keyClick(entry("T2LK"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry("T2LK")->text(), pasted);
    EXPECT_EQ(table.text(2, ToolField::LengthFine), pasted);
    // Longer than a line edit takes unless told otherwise.
    const QString longSum = QStringLiteral("1") + QStringLiteral("+0").repeated(20000);
    QApplication::clipboard()->setText(longSum);
    QTest::keyClick(entry("T2LK"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry("T2LK"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry("T2LK")->text().size(), longSum.size());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ToolWindowFixture, ArithmeticShowsItsResultWhenTheEntryIsLeft)
{
    selectTool(QStringLiteral("3"));
    showWindow();
    struct Case {
        const char* entry;
        const char* typed;
        const char* shown;    // after leaving the entry
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"T3D", "12+6,35/2", "15,175", ""},
        {"T3L", "100/3", "33,3333333333333", ""},
        {"T3Dk", "-(0,01+0,01)", "-0,02", ""},
        {"T3LK", "12,50", "12,50", ""},  // a plain number stays as typed
        {"T5L", "9999+1", "0", "Länge zu Groß !"},
        {"T5D", "2*", "0", "Keine Zahl bitte neu eingeben !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        dialogs.shown.clear();
        typeInto(c.entry, QString::fromUtf8(c.typed));
        QTest::keyClick(entry(c.entry), Qt::Key_Tab);
        EXPECT_EQ(entry(c.entry)->text(), QString::fromUtf8(c.shown));
        const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(dialogs.texts(), expected);
    }
    // What the digits use is the number shown, not the unrounded quotient.
    EXPECT_EQ(core.toolCompensation.lengthCompensation, 33.3333333333333 + 12.5);
    EXPECT_EQ(core.toolCompensation.radiusCompensation, (15.175 - 0.02) / 2);
    EXPECT_EQ(table.value(3, ToolField::Length), 33.3333333333333);
    EXPECT_EQ(table.text(3, ToolField::Length), QStringLiteral("33,3333333333333"));
}

TEST_F(ToolWindowFixture, ArithmeticIsReplacedAlsoWhileTheToolNumberIsEmpty)
{
    selectTool(QString());  // the recompute then checks nothing
    showWindow();
    typeInto("T6L", QStringLiteral("40+2,5"));
    QTest::keyClick(entry("T6L"), Qt::Key_Tab);
    EXPECT_EQ(entry("T6L")->text(), QStringLiteral("42,5"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ToolWindowFixture, SaveWithTheFocusInAnEntrySavesTheResultShown)
{
    selectTool(QStringLiteral("4"));
    showWindow();
    typeInto("T4L", QStringLiteral("50+1/4"));
    const QString file = folder.filePath(QStringLiteral("Rechnung.tol"));
    dialogs.chooseFile(file);
    button("Speichern_Tooldaten")->click();  // as Alt+S: the focus stays in the entry
    EXPECT_EQ(entry("T4L")->text(), QStringLiteral("50,25"));
    ToolTable loaded;
    ASSERT_FALSE(openToolFile(loaded, file).failure);
    EXPECT_EQ(loaded.value(4, ToolField::Length), 50.25);
    EXPECT_EQ(loaded.text(4, ToolField::Length), QStringLiteral("50,25"));
    EXPECT_FALSE(table.toolDataChanged());
}

TEST_F(ToolWindowFixture, SaveWithAnEmptyToolNumberWritesWhatTheEntriesShow)
{
    // A pass with tool 2 took 10 over; then the tool number was emptied, so leaving an
    // entry no longer takes its number over.
    selectTool(QStringLiteral("2"));
    showWindow();
    typeInto("T2D", QStringLiteral("10"));
    QTest::keyClick(entry("T2D"), Qt::Key_Tab);
    ASSERT_EQ(table.value(2, ToolField::Diameter), 10);
    selectTool(QString());
    typeInto("T2D", QStringLiteral("12"));
    QTest::keyClick(entry("T2D"), Qt::Key_Tab);
    typeInto("T7LK", QStringLiteral("abc"));
    QTest::keyClick(entry("T7LK"), Qt::Key_Tab);
    ASSERT_TRUE(dialogs.shown.empty()) << "the recompute checks nothing without a tool number";
    typeInto("T3L", QStringLiteral("2*30"));

    const QString file = folder.filePath(QStringLiteral("Leer.tol"));
    dialogs.chooseFile(file);
    button("Speichern_Tooldaten")->click();
    // The save checks the entries as the recompute would: "abc" is reported and reset.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Keine Zahl bitte neu eingeben !"));
    EXPECT_EQ(dialogs.shown[1].kind, test::ShownBox::SaveFile);
    EXPECT_EQ(entry("T7LK")->text(), QStringLiteral("0"));
    EXPECT_EQ(entry("T3L")->text(), QStringLiteral("60"));
    ToolTable loaded;
    ASSERT_FALSE(openToolFile(loaded, file).failure);
    EXPECT_EQ(loaded.value(2, ToolField::Diameter), 12) << "not the 10 of the older pass";
    EXPECT_EQ(loaded.value(3, ToolField::Length), 60);
    EXPECT_EQ(loaded.value(7, ToolField::LengthFine), 0);
    EXPECT_FALSE(table.toolDataChanged()) << "all of it was written";
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ToolWindowFixture, ABadEntryIsResetAndGetsTheFocusBack)
{
    showWindow();
    typeInto("T3L", QStringLiteral("abc"));
    QTest::keyClick(entry("T3L"), Qt::Key_Tab);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Keine Zahl bitte neu eingeben !")});
    EXPECT_EQ(entry("T3L")->text(), QStringLiteral("0"));
    EXPECT_TRUE(entry("T3L")->hasFocus());
    EXPECT_EQ(panelColour(3), QColor(0, 128, 128));
}

TEST_F(ToolWindowFixture, TwoBadEntriesLeaveTheFocusOnTheLaterOne)
{
    showWindow();
    // As a loaded file may leave them: two values the recompute rejects.
    table.setText(2, ToolField::LengthFine, QStringLiteral("12345"));
    table.setText(8, ToolField::Diameter, QStringLiteral("-1E300"));
    EXPECT_EQ(entry("T8D")->text(), QStringLiteral("-1E300"));
    QTest::mouseClick(entry("T1L"), Qt::LeftButton);
    QTest::keyClick(entry("T1L"), Qt::Key_Tab);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Durchmesser zu Groß !"), QStringLiteral("Länge zu Groß !")}));
    EXPECT_EQ(entry("T2LK")->text(), QStringLiteral("0"));
    EXPECT_EQ(entry("T8D")->text(), QStringLiteral("0"));
    EXPECT_TRUE(entry("T2LK")->hasFocus()) << "lengths are checked after diameters";
    EXPECT_EQ(visibleMemos(), QStringList{QStringLiteral("Memot2")});
}

TEST_F(ToolWindowFixture, SelectedToolFollowsTheEditedEntries)
{
    selectTool(QStringLiteral("3"));
    showWindow();
    typeInto("T3D", QStringLiteral("10"));
    typeInto("T3Dk", QStringLiteral("-0,02"));
    typeInto("T3L", QStringLiteral("50"));
    QTest::mouseClick(entry("T3LK"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(core.toolCompensation.radiusCompensation, 4.99);
    EXPECT_DOUBLE_EQ(core.toolCompensation.lengthCompensation, 50);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The main window's note box shows the selected tool's note as the last recompute found
// it: typing into note 3 does not run the recompute, every key in note 10 does.
TEST_F(ToolWindowFixture, OnlyTheTenthNoteRunsTheRecompute)
{
    selectTool(QStringLiteral("3"));
    showWindow();
    QTest::mouseClick(entry("T3L"), Qt::LeftButton);
    auto* memo3 = find<QPlainTextEdit>(QStringLiteral("Memot3"));
    QTest::mouseClick(memo3->viewport(), Qt::LeftButton);
    memo3->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo3, QStringLiteral(" Fraeser"));
    QTest::keyClick(memo3, Qt::Key_Return);
    QTest::keyClicks(memo3, QStringLiteral("HSS"));
    EXPECT_EQ(table.note(3).text, QStringLiteral("T3 Fraeser\r\nHSS"));
    EXPECT_EQ(toolNote(), QStringList{QStringLiteral("T3")}) << "note 3 has no change handler: the note box follows at the next recompute";

    QTest::mouseClick(entry("T10L"), Qt::LeftButton);
    auto* memo10 = find<QPlainTextEdit>(QStringLiteral("Memot10"));
    QTest::mouseClick(memo10->viewport(), Qt::LeftButton);
    EXPECT_EQ(toolNote(), (QStringList{QStringLiteral("T3 Fraeser"), QStringLiteral("HSS")})) << "leaving T10L ran it";
    // Each key in note 10 runs it: note 3 changed between two keys is followed at once.
    table.setNoteText(3, QStringLiteral("T3 Fraeser"));
    EXPECT_EQ(toolNote(), (QStringList{QStringLiteral("T3 Fraeser"), QStringLiteral("HSS")}));
    QTest::keyClicks(memo10, QStringLiteral("a"));
    EXPECT_EQ(toolNote(), QStringList{QStringLiteral("T3 Fraeser")});
    table.setNoteText(3, QStringLiteral("T3 HSS"));
    QTest::keyClicks(memo10, QStringLiteral("b"));
    EXPECT_EQ(toolNote(), QStringList{QStringLiteral("T3 HSS")});
}

// Another window of the program becoming the active one leaves the tool window: the entry
// being typed is taken over, the main window comes to the front.
TEST_F(ToolWindowFixture, AnotherWindowOfTheProgramBecomingActiveLeavesTheWindow)
{
    selectTool(QStringLiteral("2"));
    showWindow();
    typeInto("T2L", QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(core.toolCompensation.lengthCompensation, 0);
    QWidget& other = *windows.info;
    other.show();
    stacking.calls.clear();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(w.isVisible()) << "the main window is shown";
    // The tool window's, then the info window's own as the main window takes the front.
    EXPECT_EQ(stacking.calls, (QStringList{QStringLiteral("B-Achse on"), QStringLiteral("DXF erstellen on"),
                                           QStringLiteral("B-Achse on"), QStringLiteral("DXF erstellen on")}));
    EXPECT_DOUBLE_EQ(core.toolCompensation.lengthCompensation, 25);
}

TEST_F(ToolWindowFixture, ItsOwnMessageBoxDoesNotLeaveTheWindow)
{
    selectTool(QStringLiteral("2"));
    showWindow();
    typeInto("T2L", QStringLiteral("25"));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QStringLiteral("x"), QMessageBox::Ok, &window);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    stacking.calls.clear();
    QApplication::setActiveWindow(&box);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(w.isVisible()) << "the main window is not brought back";
    EXPECT_TRUE(stacking.calls.isEmpty()) << stacking.calls.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(core.toolCompensation.lengthCompensation, 0) << "the entry is still being typed";
    box.hide();
}

// "Zurück" and the frame's close take the entry being typed over, then bring the main
// window back.
TEST_F(ToolWindowFixture, BackAndCloseReturnToTheMainWindow)
{
    selectTool(QStringLiteral("2"));
    double length = 0;
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "Zurück");
        w.hide();
        showWindow();
        length += 10;
        typeInto("T2L", QString::number(length));
        if (close)
            window.close();
        else
            QTest::mouseClick(button("Abbrechen_tooldaten"), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(core.toolCompensation.lengthCompensation, length);
        EXPECT_TRUE(mainWindowInFront());
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(ToolWindowFixture, SaveWritesTheFilesAndReturnsToTheMainWindow)
{
    readoutRunsWithADevice();
    showWindow();
    typeInto("T1d", QStringLiteral("6"));
    const QString file = folder.filePath(QStringLiteral("Satz.tol"));
    dialogs.chooseFile(file);
    bool readoutDuringTheDialog = true;
    dialogs.whileNextFileDialogIsOpen = [&] { readoutDuringTheDialog = w.Schleife->isActive(); };
    stacking.calls.clear();
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::SaveFile);
    EXPECT_EQ(dialogs.shown[0].file.folder, folder.path());
    EXPECT_EQ(dialogs.shown[0].file.filter, QStringLiteral("Tooldaten|*.tol"));
    EXPECT_EQ(dialogs.shown[0].file.defaultSuffix, QStringLiteral("tol"));
    EXPECT_EQ(QFile(file).size(), 320);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("SatzTol10.mem"))));
    EXPECT_FALSE(readoutDuringTheDialog) << "the readout waits while the file is chosen and written";
    EXPECT_TRUE(w.Schleife->isActive()) << "and goes on after it";
    EXPECT_EQ(toolFileLabel(), QStringLiteral("Satz.tol"));
    EXPECT_TRUE(mainWindowInFront());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stacking.calls, QStringList{QStringLiteral("B-Achse on")});
    EXPECT_FALSE(table.toolDataChanged());

    ToolTable loaded;
    ASSERT_FALSE(openToolFile(loaded, file).failure);
    EXPECT_EQ(loaded.value(1, ToolField::Diameter), 6);
}

TEST_F(ToolWindowFixture, SaveByItsShortcutSavesTheTextBeingTyped)
{
    showWindow();
    typeInto("T4L", QStringLiteral("80"));
    const QString file = folder.filePath(QStringLiteral("Kurz.tol"));
    dialogs.chooseFile(file);
    // What its shortcut Alt+S does: the button is clicked, the focus stays.
    button("Speichern_Tooldaten")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u) << "the shortcut pressed the button";
    ToolTable loaded;
    ASSERT_FALSE(openToolFile(loaded, file).failure);
    EXPECT_EQ(loaded.value(4, ToolField::Length), 80);
}

TEST_F(ToolWindowFixture, CancelledSaveStillReturnsToTheMainWindow)
{
    readoutRunsWithADevice();
    showWindow();
    typeInto("T1d", QStringLiteral("6"));
    dialogs.chooseFile(std::nullopt);
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);
    EXPECT_TRUE(mainWindowInFront());
    EXPECT_TRUE(w.Schleife->isActive()) << "the readout goes on";
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(table.toolDataChanged());
    EXPECT_EQ(toolFileLabel(), QStringLiteral("Keine"));
}

TEST_F(ToolWindowFixture, AFailedSaveSaysSoKeepsTheWindowAndRestartsTheReadout)
{
    readoutRunsWithADevice();
    showWindow();
    typeInto("T1d", QStringLiteral("6"));
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    const QString file = folder.filePath(QStringLiteral("Satz.tol"));
    dialogs.chooseFile(file);
    bool readoutDuringTheDialog = true;
    dialogs.whileNextFileDialogIsOpen = [&] { readoutDuringTheDialog = w.Schleife->isActive(); };
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, test::ShownBox::Error);
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("Satz.tol"))) << dialogs.shown[1].text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(w.isVisible()) << "the main window is not brought back";
    EXPECT_FALSE(readoutDuringTheDialog);
    EXPECT_TRUE(w.Schleife->isActive()) << "the readout goes on";
    EXPECT_TRUE(table.toolDataChanged());
    EXPECT_EQ(toolFileLabel(), QStringLiteral("Keine"));
}

// Without a measuring device the readout stays stopped after the save, as it was.
TEST_F(ToolWindowFixture, SaveWithoutADeviceLeavesTheReadoutStopped)
{
    showWindow();
    dialogs.chooseFile(folder.filePath(QStringLiteral("Satz.tol")));
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(w.Schleife->isActive());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ToolWindowFixture, OpenSelectsToolZeroAndShowsTheLoadedTable)
{
    ToolTable saved;
    saved.setText(3, ToolField::Diameter, QStringLiteral("12,5"));
    // As the open of a file holding a third leaves it: every digit held, fifteen shown.
    saved.setValue(3, ToolField::LengthFine, 1.0 / 3);
    saved.setText(3, ToolField::LengthFine, QStringLiteral("0,333333333333333"));
    saved.setNoteText(3, QStringLiteral("Walzenfräser\r\nØ 12,5"));
    saved.setNoteText(10, QStringLiteral("zehn"));
    const QString file = folder.filePath(QStringLiteral("Satz.tol"));
    ASSERT_FALSE(saveToolFile(saved, file).failure);

    selectTool(QStringLiteral("3"));
    showWindow();
    QTest::mouseClick(entry("T3L"), Qt::LeftButton);
    dialogs.chooseFile(file);
    QString toolNumberDuringTheDialog;
    dialogs.whileNextFileDialogIsOpen = [&] { toolNumberDuringTheDialog = toolNumber(); };
    QTest::mouseClick(button("toeffnen"), Qt::LeftButton);
    EXPECT_EQ(toolNumberDuringTheDialog, QStringLiteral("0")) << "tool 0 is selected before the file is chosen";
    EXPECT_EQ(toolNumber(), QStringLiteral("0"));
    EXPECT_EQ(core.toolCompensation, ToolCompensation{}) << "tool 0 compensates nothing";
    EXPECT_EQ(toolNote(), std::nullopt) << "tool 0 has no note";
    EXPECT_EQ(toolFileLabel(), QStringLiteral("Satz.tol"));
    EXPECT_EQ(dialogs.shown[0].file.filter, QStringLiteral("Tooldaten|*.tol"));
    EXPECT_EQ(dialogs.shown[0].file.folder, folder.path());
    EXPECT_EQ(entry("T3D")->text(), QStringLiteral("12,5"));
    EXPECT_EQ(entry("T3LK")->text(), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(table.value(3, ToolField::LengthFine), 1.0 / 3) << "the file kept every digit";
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("Memot3"))->toPlainText(), QStringLiteral("Walzenfräser\nØ 12,5"));
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("Memot10"))->toPlainText(), QStringLiteral("zehn"));
    EXPECT_EQ(table.note(3).text, QStringLiteral("Walzenfräser\r\nØ 12,5"));
    EXPECT_TRUE(table.toolDataChanged());
    EXPECT_TRUE(window.isVisible()) << "the open does not switch windows";
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ToolWindowFixture, CancelledOrFailedOpenKeepsTheTable)
{
    selectTool(QStringLiteral("5"));
    showWindow();
    typeInto("T2L", QStringLiteral("7"));
    dialogs.chooseFile(std::nullopt);
    QTest::mouseClick(button("toeffnen"), Qt::LeftButton);
    EXPECT_EQ(toolNumber(), QStringLiteral("0")) << "also on cancel";
    EXPECT_EQ(toolFileLabel(), QStringLiteral("Keine"));

    const QString shortFile = folder.filePath(QStringLiteral("kurz.tol"));
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(319, '\1'));
    }
    dialogs.shown.clear();
    dialogs.chooseFile(shortFile);
    QTest::mouseClick(button("toeffnen"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("kurz.tol")));
    EXPECT_EQ(toolFileLabel(), shortFile) << "the full path stays";
    EXPECT_EQ(entry("T2L")->text(), QStringLiteral("7"));
    EXPECT_EQ(table.value(2, ToolField::Length), 7);
}

TEST_F(ToolWindowFixture, DesignSizeLayout)
{
    // The program's windows once more, measuring text with plain arithmetic.
    FixedTextMeasure fixed;
    ReadoutCore otherCore;
    ProgramWindows other{otherCore, {dialogs, fixed, stacking, folder.path()}};
    other.main->Timer1->stop();
    TTooldaten& t = *other.tools;
    t.setWindowState(Qt::WindowNoState);
    t.resize(778, 521);
    t.FormResize();
    auto* laenge = t.findChild<QLabel*>(QStringLiteral("Laenge"));
    auto* mm1 = t.findChild<QLabel*>(QStringLiteral("Labelmm1"));
    EXPECT_EQ(laenge->geometry().top(), 17);
    EXPECT_EQ(laenge->height(), 27);
    EXPECT_EQ(mm1->y(), 49);
    for (int row = 1; row <= kToolCount; ++row) {
        auto* panel = t.findChild<QFrame*>(QStringLiteral("PanelT%1").arg(row));
        EXPECT_EQ(panel->height(), 28) << row;
        EXPECT_EQ(panel->y(), 49 + 27 + 5 + (row - 1) * 38) << row;
        EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("T%1").arg(row))->y(), panel->y()) << row;
    }
    auto* t1l = t.findChild<QLineEdit*>(QStringLiteral("T1L"));
    EXPECT_EQ(t1l->geometry(), QRect(10, 2, t1l->width(), 24));
    // Columns: the panel from 20 + 33 + 15 = 68 to the buttons at 578 less 20 is 490 wide;
    // (490 - 50 - 50) / 4 = 97,5 gives 98 (halves to even).
    EXPECT_EQ(t1l->width(), 98);
    auto* memo = t.findChild<QPlainTextEdit*>(QStringLiteral("Memot1"));
    auto* save = t.findChild<QPushButton*>(QStringLiteral("Speichern_Tooldaten"));
    EXPECT_EQ(memo->x() + memo->width(), 778 - 20);
    EXPECT_EQ(save->y(), memo->y() + memo->height() + 10);
    // The entries' font: the largest whose sample height fits h - 4 = 24 and whose
    // reference text "-8888,888 " fits the entry's width. The fixed measure makes size 21
    // round(24,15) = 24 high (22 would be 25); ten characters of 0,6 x size fit 98 up to
    // size 16 (96; 17 gives 102).
    EXPECT_EQ(t1l->font().pointSize(), 16);
}

}  // namespace
}  // namespace sorvana
