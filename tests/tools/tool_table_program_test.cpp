// The tool table through the program's own windows: the main window's tool number and
// its note box "T" with the tool window, its notes and its files.

#include "support/WindowsFixture.h"
#include "tools/ToolFiles.h"
#include "tools/ui/TTooldaten.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <iterator>

namespace sorvana {
namespace {

// Drives the main window and the tool window together with key and mouse events, then compares the
// table, the memos, the note box and the bytes on disk. A test selects a tool in the main window,
// opens the tool window, edits or loads entries and notes, and saves. The answer to a file dialog
// has to be queued with chooseFile before the click that opens the dialog. Files lie in a
// temporary folder of the fixture; readAll gives empty bytes for a file it can't open, so a
// missing file fails any comparison with expected content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct ToolTableProgram : test::WindowsFixture {
    QTemporaryDir files;
    TTooldaten& tools = *windows.tools;

    template <typename T>
    T* control(const QString& name)
    {
        T* c = tools.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QLineEdit* entry(const char* name) { return control<QLineEdit>(QString::fromLatin1(name)); }
    QPlainTextEdit* memo(int tool) { return control<QPlainTextEdit>(QStringLiteral("Memot%1").arg(tool)); }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton); }

    // The operator types the tool number in the main window ("" deletes it).
    void selectTool(const QString& number)
    {
        // With the old number selected, the first key replaces it. Keys arrive one at a time, so
        // "10" passes through "1" on its way.
        w.Werkzeug_Nr->selectAll();
        // Typing an empty text would send no key at all and leave the old number standing, hence
        // the Backspace on the selection.
        if (number.isEmpty())
            QTest::keyClick(w.Werkzeug_Nr, Qt::Key_Backspace);
        else
            QTest::keyClicks(w.Werkzeug_Nr, number);
    }
    // "Werkzeuge -> Tooldaten".
    void openToolWindow()
    {
        w.tooldatentabellenClick();
        // Keyboard focus belongs to the active window, so the window is activated and pending
        // events are handled before a test types into it.
        QApplication::setActiveWindow(&tools);
        QApplication::processEvents();
    }
    void typeInto(const char* name, const QString& text)
    {
        QTest::mouseClick(entry(name), Qt::LeftButton);
        entry(name)->selectAll();
        QTest::keyClicks(entry(name), text);
    }
    QString file(const QString& name) const { return files.filePath(name); }
};

TEST_F(ToolTableProgram, LineBreaksOfBothKindsAreWrittenAsCrLf)
{
    selectTool(QStringLiteral("3"));
    openToolWindow();
    QPlainTextEdit* note = memo(3);
    ASSERT_TRUE(note->isVisible());
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    // Ctrl+End puts the cursor behind the "T3" that the note already holds, so the typed text
    // continues that line.
    QTest::keyClick(note, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(note, QStringLiteral(" Ø 10"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("HSS"));
    QTest::keyClick(note, Qt::Key_Return, Qt::ShiftModifier);  // a line separator in the memo
    QTest::keyClicks(note, QStringLiteral("4 Schneiden"));

    dialogs.chooseFile(file(QStringLiteral("Satz.tol")));
    click("Speichern_Tooldaten");
    EXPECT_EQ(windows.toolTable.note(3).text, QStringLiteral("T3 Ø 10\r\nHSS\r\n4 Schneiden"));
    // The note's file name is the table's base name plus "Tol3.mem". Ø is written as the single
    // byte D8, not as its two UTF-8 bytes.
    EXPECT_EQ(readAll(file(QStringLiteral("SatzTol3.mem"))), QByteArray("T3 \xD8 10\r\nHSS\r\n4 Schneiden"));
    EXPECT_EQ(w.MemTool->toPlainText(), QStringLiteral("T3 Ø 10\nHSS\n4 Schneiden"));
    // toPlainText gives "\n" for a line separator as well as for a paragraph end, so the text
    // alone can't tell them apart. Three blocks show that both breaks arrived as real paragraphs.
    EXPECT_EQ(w.MemTool->document()->blockCount(), 3);
}

TEST_F(ToolTableProgram, NoteFilesShowNoEmptyLastLineAndAreWrittenBackUnchanged)
{
    struct Case {
        QByteArray bytes;  // the note file of tool 1, 2, ...
        const char* shown;  // in its memo and under "T"
    };
    // Just one closing line break is hidden: "leer danach" followed by two keeps one, and a file
    // holding a single break shows as empty. The third case starts with a UTF-8 byte order mark
    // and is read as UTF-8; the umlauts of the first two are single bytes.
    const Case cases[] = {
        {"Schaftfr\xE4ser\r\nHSS\r\n", "Schaftfräser\nHSS"},
        {"Schaftfr\xE4ser\r\nHSS", "Schaftfräser\nHSS"},
        {"\xEF\xBB\xBF" "Gr\xC3\xBCn\r\n", "Grün"},
        {"leer danach\r\n\r\n", "leer danach\n"},
        {"\r\n", ""},
        {"Bohrer\nalt", "Bohrer\nalt"},
    };
    writeAll(file(QStringLiteral("Alt.tol")), QByteArray(320, '\0'));
    for (int t = 1; t <= int(std::size(cases)); ++t)
        writeAll(file(QStringLiteral("AltTol%1.mem").arg(t)), cases[t - 1].bytes);

    openToolWindow();
    dialogs.chooseFile(file(QStringLiteral("Alt.tol")));
    click("toeffnen");
    // The one box is the file dialog itself. Tools 7 to 10 have no note file here, and the open
    // reports nothing about that.
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    for (int t = 1; t <= int(std::size(cases)); ++t) {
        SCOPED_TRACE(t);
        const QString shown = QString::fromUtf8(cases[t - 1].shown);
        EXPECT_EQ(memo(t)->toPlainText(), shown);
        selectTool(QString::number(t));
        EXPECT_FALSE(w.MemTool->isHidden());
        EXPECT_EQ(w.MemTool->toPlainText(), shown);
    }

    // Saving into a second folder makes sure the bytes read back were written by this save and are
    // not the files laid out above.
    QDir(files.path()).mkdir(QStringLiteral("neu"));
    dialogs.chooseFile(file(QStringLiteral("neu/Alt.tol")));
    openToolWindow();
    click("Speichern_Tooldaten");
    for (int t = 1; t <= int(std::size(cases)); ++t) {
        // Only the bare "\n" of tool 6 changes, to CR LF. The other files come back byte for byte,
        // including the closing breaks and the byte order mark that the memo doesn't show.
        const QByteArray expected = t == 6 ? QByteArray("Bohrer\r\nalt") : cases[t - 1].bytes;
        EXPECT_EQ(readAll(file(QStringLiteral("neu/AltTol%1.mem").arg(t))), expected) << t;
    }
}

TEST_F(ToolTableProgram, SaveWithTheToolNumberDeletedWritesWhatTheEntriesShow)
{
    selectTool(QStringLiteral("1"));
    openToolWindow();
    typeInto("T1d", QStringLiteral("10"));
    // Leaving the entry runs the recompute, which takes 10 over; the later save has to replace
    // this older number.
    QTest::keyClick(entry("T1d"), Qt::Key_Tab);
    ASSERT_EQ(windows.toolTable.value(1, ToolField::Diameter), 10);
    click("Abbrechen_tooldaten");

    // The number deleted in the main window, the tool window opened from the menu: the
    // recompute now checks nothing and takes no number over.
    selectTool(QString());
    openToolWindow();
    typeInto("T1d", QStringLiteral("12,5"));
    QTest::keyClick(entry("T1d"), Qt::Key_Tab);
    typeInto("T1L", QStringLiteral("80+0,5"));
    // Forgets earlier boxes, so the check after the save sees its file dialog and would also catch
    // any message about an entry.
    dialogs.shown.clear();
    dialogs.chooseFile(file(QStringLiteral("Ohne.tol")));
    control<QPushButton>(QStringLiteral("Speichern_Tooldaten"))->click();  // the focus stays in T1L
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Tooldaten|*.tol")});

    // A separate table is filled from the file, so the values checked are those written and not
    // those still held by the program.
    ToolTable loaded;
    ASSERT_FALSE(openToolFile(loaded, file(QStringLiteral("Ohne.tol"))).failure);
    EXPECT_EQ(loaded.value(1, ToolField::Diameter), 12.5) << "not the 10 of the last recompute";
    EXPECT_EQ(loaded.value(1, ToolField::Length), 80.5);
    EXPECT_EQ(entry("T1L")->text(), QStringLiteral("80,5"));
    EXPECT_FALSE(windows.toolTable.toolDataChanged());
    EXPECT_EQ(w.Werkzeug_Nr->text(), QString()) << "the tool number stays as the operator left it";
}

}  // namespace
}  // namespace sorvana
