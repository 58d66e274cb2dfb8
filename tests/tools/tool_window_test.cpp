// The tool window driven as the operator drives it: keys and clicks on its controls,
// with the main window's side played by a host double that runs the real recompute.

#include "platform/widgets/ScratchTextMeasure.h"
#include "support/FixedTextMeasure.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowsFixture.h"
#include "ToolHostDouble.h"
#include "tools/ToolFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvana {
namespace {

struct ToolWindowFixture : ::testing::Test {
    QTemporaryDir folder;
    ToolTable table;
    test::ScriptedDialogs dialogs;
    test::RecordingStacking stacking;
    ScratchTextMeasure measure;
    test::ToolHostDouble host{table, dialogs};
    TTooldaten window{table, {host, dialogs, stacking, measure, folder.path()}};
    QWidget mainWindow;  // another window of the program

    ToolWindowFixture() { host.attach(&window); }
    ~ToolWindowFixture() override { chmod(QFile::encodeName(folder.path()).constData(), 0700); }

    template <typename T>
    T* find(const QString& name)
    {
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* entry(const char* name) { return find<QLineEdit>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return find<QPushButton>(QString::fromLatin1(name)); }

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

TEST_F(ToolWindowFixture, PageKeysWrapAndRunTheRecomputeForTheEntryLeft)
{
    showWindow();
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
        int row;
    };
    const Case cases[] = {
        {"T10LK", Qt::Key_PageDown, "T1L", 1},
        {"T1Dk", Qt::Key_PageUp, "T10L", 10},
        {"T5D", Qt::Key_PageDown, "T6L", 6},
        {"T5L", Qt::Key_PageUp, "T4L", 4},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(entry(c.from), Qt::LeftButton);
        host.calls.clear();
        QTest::keyClick(entry(c.from), c.key);
        EXPECT_TRUE(entry(c.to)->hasFocus()) << c.from;
        EXPECT_EQ(host.calls, QStringList{QStringLiteral("recompute")}) << c.from;
        EXPECT_EQ(panelColour(c.row), QColor(0, 128, 128)) << c.from;
    }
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

TEST_F(ToolWindowFixture, ShowingFocusesTheSelectedToolsLengthEntry)
{
    struct Case {
        const char* tool;
        const char* focused;  // none: no entry
    };
    const Case cases[] = {{"7", "T7L"}, {"0", "T1L"}, {"10", "T10L"}, {"-2", nullptr}, {"", nullptr}, {"x", nullptr}};
    for (const Case& c : cases) {
        host.toolText = QString::fromLatin1(c.tool);
        window.show();
        QWidget* focused = window.focusWidget();
        if (c.focused)
            EXPECT_EQ(focused, entry(c.focused)) << c.tool;
        else
            EXPECT_TRUE(focused == nullptr || qobject_cast<QLineEdit*>(focused) == nullptr) << c.tool;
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
    host.toolText = QStringLiteral("3");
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
    EXPECT_EQ(host.compensation.lengthCompensation, 33.3333333333333 + 12.5);
    EXPECT_EQ(host.compensation.radiusCompensation, (15.175 - 0.02) / 2);
    EXPECT_EQ(table.value(3, ToolField::Length), 33.3333333333333);
    EXPECT_EQ(table.text(3, ToolField::Length), QStringLiteral("33,3333333333333"));
}

TEST_F(ToolWindowFixture, ArithmeticIsReplacedAlsoWhileTheToolNumberIsEmpty)
{
    host.toolText = QString();  // the recompute then checks nothing
    showWindow();
    typeInto("T6L", QStringLiteral("40+2,5"));
    QTest::keyClick(entry("T6L"), Qt::Key_Tab);
    EXPECT_EQ(entry("T6L")->text(), QStringLiteral("42,5"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ToolWindowFixture, SaveWithTheFocusInAnEntrySavesTheResultShown)
{
    host.toolText = QStringLiteral("4");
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
    host.toolText = QStringLiteral("2");
    showWindow();
    typeInto("T2D", QStringLiteral("10"));
    QTest::keyClick(entry("T2D"), Qt::Key_Tab);
    ASSERT_EQ(table.value(2, ToolField::Diameter), 10);
    host.toolText = QString();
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
    host.toolText = QStringLiteral("3");
    showWindow();
    typeInto("T3D", QStringLiteral("10"));
    typeInto("T3Dk", QStringLiteral("-0,02"));
    typeInto("T3L", QStringLiteral("50"));
    QTest::mouseClick(entry("T3LK"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(host.compensation.radiusCompensation, 4.99);
    EXPECT_DOUBLE_EQ(host.compensation.lengthCompensation, 50);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ToolWindowFixture, OnlyTheTenthNoteRunsTheRecompute)
{
    host.toolText = QStringLiteral("3");
    showWindow();
    QTest::mouseClick(entry("T3L"), Qt::LeftButton);
    auto* memo3 = find<QPlainTextEdit>(QStringLiteral("Memot3"));
    host.calls.clear();
    QTest::mouseClick(memo3->viewport(), Qt::LeftButton);
    host.calls.clear();
    memo3->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo3, QStringLiteral(" Fraeser"));
    QTest::keyClick(memo3, Qt::Key_Return);
    QTest::keyClicks(memo3, QStringLiteral("HSS"));
    EXPECT_EQ(host.calls, QStringList{}) << "note 3 has no change handler";
    EXPECT_EQ(table.note(3).text, QStringLiteral("T3 Fraeser\r\nHSS"));
    EXPECT_EQ(host.noteLines, QStringList{QStringLiteral("T3")}) << "the note box follows at the next recompute";

    QTest::mouseClick(entry("T10L"), Qt::LeftButton);
    auto* memo10 = find<QPlainTextEdit>(QStringLiteral("Memot10"));
    QTest::mouseClick(memo10->viewport(), Qt::LeftButton);
    host.calls.clear();
    QTest::keyClicks(memo10, QStringLiteral("ab"));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("recompute"), QStringLiteral("recompute")}));
    EXPECT_EQ(host.noteLines, (QStringList{QStringLiteral("T3 Fraeser"), QStringLiteral("HSS")}));
}

TEST_F(ToolWindowFixture, AnotherWindowOfTheProgramBecomingActiveLeavesTheWindow)
{
    host.toolText = QStringLiteral("2");
    showWindow();
    typeInto("T2L", QStringLiteral("25"));
    mainWindow.show();
    host.calls.clear();
    stacking.calls.clear();
    QApplication::setActiveWindow(&mainWindow);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("recompute"), QStringLiteral("showMainWindow")}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stacking.calls, (QStringList{QStringLiteral("B-Achse on"), QStringLiteral("DXF erstellen on")}));
    EXPECT_DOUBLE_EQ(host.compensation.lengthCompensation, 25);
}

TEST_F(ToolWindowFixture, ItsOwnMessageBoxDoesNotLeaveTheWindow)
{
    showWindow();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QStringLiteral("x"), QMessageBox::Ok, &window);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    host.calls.clear();
    QApplication::setActiveWindow(&box);
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.isVisible());
    box.hide();
}

TEST_F(ToolWindowFixture, BackAndCloseReturnToTheMainWindow)
{
    for (bool close : {false, true}) {
        showWindow();
        host.calls.clear();
        if (close)
            window.close();
        else
            QTest::mouseClick(button("Abbrechen_tooldaten"), Qt::LeftButton);
        EXPECT_EQ(host.calls.filter(QStringLiteral("showMainWindow")).size(), 1) << close;
        EXPECT_EQ(host.calls.value(host.calls.indexOf(QStringLiteral("showMainWindow")) - 1), QStringLiteral("recompute")) << close;
        EXPECT_FALSE(window.isVisible()) << close;
    }
}

TEST_F(ToolWindowFixture, SaveWritesTheFilesAndReturnsToTheMainWindow)
{
    showWindow();
    typeInto("T1d", QStringLiteral("6"));
    const QString file = folder.filePath(QStringLiteral("Satz.tol"));
    dialogs.chooseFile(file);
    stacking.calls.clear();
    host.calls.clear();
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::SaveFile);
    EXPECT_EQ(dialogs.shown[0].file.folder, folder.path());
    EXPECT_EQ(dialogs.shown[0].file.filter, QStringLiteral("Tooldaten|*.tol"));
    EXPECT_EQ(dialogs.shown[0].file.defaultSuffix, QStringLiteral("tol"));
    EXPECT_EQ(QFile(file).size(), 320);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("SatzTol10.mem"))));
    EXPECT_EQ(host.calls.filter(QRegularExpression(QStringLiteral("^(pause|setTool|show|resume)"))),
              (QStringList{QStringLiteral("pauseReadout"), QStringLiteral("setToolFileLabel Satz.tol"),
                           QStringLiteral("showMainWindow"), QStringLiteral("resumeReadoutIfConnected")}));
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
    showWindow();
    typeInto("T1d", QStringLiteral("6"));
    dialogs.chooseFile(std::nullopt);
    host.calls.clear();
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("showMainWindow")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("resumeReadoutIfConnected")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(table.toolDataChanged());
    EXPECT_EQ(host.toolFileLabel, QStringLiteral("Keine"));
}

TEST_F(ToolWindowFixture, AFailedSaveSaysSoKeepsTheWindowAndRestartsTheReadout)
{
    showWindow();
    typeInto("T1d", QStringLiteral("6"));
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    const QString file = folder.filePath(QStringLiteral("Satz.tol"));
    dialogs.chooseFile(file);
    host.calls.clear();
    QTest::mouseClick(button("Speichern_Tooldaten"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, test::ShownBox::Error);
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("Satz.tol"))) << dialogs.shown[1].text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("showMainWindow")));
    EXPECT_EQ(host.calls.filter(QStringLiteral("Readout")),
              (QStringList{QStringLiteral("pauseReadout"), QStringLiteral("resumeReadoutIfConnected")}));
    EXPECT_TRUE(table.toolDataChanged());
    EXPECT_EQ(host.toolFileLabel, QStringLiteral("Keine"));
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

    host.toolText = QStringLiteral("3");
    showWindow();
    QTest::mouseClick(entry("T3L"), Qt::LeftButton);
    dialogs.chooseFile(file);
    host.calls.clear();
    QTest::mouseClick(button("toeffnen"), Qt::LeftButton);
    EXPECT_EQ(host.calls.value(1), QStringLiteral("setSelectedToolText 0"));
    EXPECT_EQ(host.toolText, QStringLiteral("0"));
    EXPECT_EQ(host.calls.filter(QStringLiteral("setToolFileLabel")),
              (QStringList{QStringLiteral("setToolFileLabel ") + file, QStringLiteral("setToolFileLabel Satz.tol")}));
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
    host.toolText = QStringLiteral("5");
    showWindow();
    typeInto("T2L", QStringLiteral("7"));
    dialogs.chooseFile(std::nullopt);
    QTest::mouseClick(button("toeffnen"), Qt::LeftButton);
    EXPECT_EQ(host.toolText, QStringLiteral("0")) << "also on cancel";
    EXPECT_EQ(host.toolFileLabel, QStringLiteral("Keine"));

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
    EXPECT_EQ(host.toolFileLabel, shortFile) << "the full path stays";
    EXPECT_EQ(entry("T2L")->text(), QStringLiteral("7"));
    EXPECT_EQ(table.value(2, ToolField::Length), 7);
}

TEST_F(ToolWindowFixture, DesignSizeLayout)
{
    FixedTextMeasure fixed;
    ToolTable other;
    test::ToolHostDouble otherHost{other, dialogs};
    TTooldaten w{other, {otherHost, dialogs, stacking, fixed, folder.path()}};
    w.setWindowState(Qt::WindowNoState);
    w.resize(778, 521);
    w.FormResize();
    auto* laenge = w.findChild<QLabel*>(QStringLiteral("Laenge"));
    auto* mm1 = w.findChild<QLabel*>(QStringLiteral("Labelmm1"));
    EXPECT_EQ(laenge->geometry().top(), 17);
    EXPECT_EQ(laenge->height(), 27);
    EXPECT_EQ(mm1->y(), 49);
    for (int row = 1; row <= kToolCount; ++row) {
        auto* panel = w.findChild<QFrame*>(QStringLiteral("PanelT%1").arg(row));
        EXPECT_EQ(panel->height(), 28) << row;
        EXPECT_EQ(panel->y(), 49 + 27 + 5 + (row - 1) * 38) << row;
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("T%1").arg(row))->y(), panel->y()) << row;
    }
    auto* t1l = w.findChild<QLineEdit*>(QStringLiteral("T1L"));
    EXPECT_EQ(t1l->geometry(), QRect(10, 2, t1l->width(), 24));
    auto* memo = w.findChild<QPlainTextEdit*>(QStringLiteral("Memot1"));
    auto* save = w.findChild<QPushButton*>(QStringLiteral("Speichern_Tooldaten"));
    EXPECT_EQ(memo->x() + memo->width(), 778 - 20);
    EXPECT_EQ(save->y(), memo->y() + memo->height() + 10);
    // The entries' font: the largest whose sample height fits h - 4 = 24 and whose
    // reference text "-8888,888 " fits the entry's width.
    int size = 9;
    while (fixed.height(size + 1) <= 24)
        ++size;
    while (fixed.width(QStringLiteral("-8888,888 "), size) > t1l->width())
        --size;
    EXPECT_EQ(t1l->font().pointSize(), size);
}

}  // namespace
}  // namespace sorvana
