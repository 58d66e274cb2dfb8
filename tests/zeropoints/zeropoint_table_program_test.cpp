// The zero-point table through the program's own windows: the main window's selection
// and its note box "N" with the zero-point window, its notes and its files.

#include "support/WindowsFixture.h"
#include "zeropoints/ui/TNullpunktdaten.h"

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

// Runs the main window and the zero-point window together over one shared table, with key presses
// and clicks as input and real files in a temporary folder. An edit goes from a memo or field into
// windows.zeroPointTable, and from there to the main window's note box and shift and, on saving,
// into the files. The file name for a dialog is queued before the click that asks for it. A file
// that cannot be opened reads as empty bytes, so a missing note file fails the comparison with its
// expected content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct ZeroPointTableProgram : test::WindowsFixture {
    QTemporaryDir files;
    TNullpunktdaten& zeroPoints = *windows.zeroPoints;

    template <typename T>
    T* control(const QString& name)
    {
        T* c = zeroPoints.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QPlainTextEdit* memo(int row) { return control<QPlainTextEdit>(QStringLiteral("Memon%1").arg(row)); }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton); }

    // The operator types the selection in the main window.
    void selectZeroPoint(int row)
    {
        // Selecting everything first makes the typed number replace the old selection instead of
        // extending it.
        w.Nullpunkt_NR->selectAll();
        QTest::keyClicks(w.Nullpunkt_NR, QString::number(row));
    }
    // "Werkzeuge -> Nullpunktdaten".
    void openZeroPointWindow()
    {
        w.NullpunktdatentabellenClick();
        // Keyboard focus needs an active window, and the events still waiting have to be handled
        // before keys are sent.
        QApplication::setActiveWindow(&zeroPoints);
        QApplication::processEvents();
    }
    QString file(const QString& name) const { return files.filePath(name); }
};

TEST_F(ZeroPointTableProgram, LineBreaksOfBothKindsAreWrittenAsCrLf)
{
    selectZeroPoint(4);
    openZeroPointWindow();
    QPlainTextEdit* note = memo(4);
    ASSERT_TRUE(note->isVisible());
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    QTest::keyClick(note, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(note, QStringLiteral(" Backe"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("links"));
    QTest::keyClick(note, Qt::Key_Return, Qt::ShiftModifier);  // a line separator in the memo
    QTest::keyClicks(note, QStringLiteral("Anschlag\xA0" "Ø 12"));

    dialogs.chooseFile(file(QStringLiteral("Platte.nul")));
    click("Speichern_Nullpunktdaten");
    EXPECT_EQ(windows.zeroPointTable.entry(4).note.text, QStringLiteral("N4 Backe\r\nlinks\r\nAnschlag\u00A0Ø 12"));
    EXPECT_EQ(readAll(file(QStringLiteral("PlatteNul4.mem"))), QByteArray("N4 Backe\r\nlinks\r\nAnschlag\xA0\xD8 12"))
        << "the non-breaking space stays one";
    // toPlainText turns the non-breaking space into an ordinary one, so only the table and the
    // file can show that it was kept.
    EXPECT_EQ(w.MemNullpunkt->toPlainText(), QStringLiteral("N4 Backe\nlinks\nAnschlag Ø 12"));
    // The line separator counts as a full line break here too: two breaks, three blocks.
    EXPECT_EQ(w.MemNullpunkt->document()->blockCount(), 3);
}

TEST_F(ZeroPointTableProgram, NoteFilesShowNoEmptyLastLineAndAreWrittenBackUnchanged)
{
    struct Case {
        QByteArray bytes;   // the note file of row 1, 2, ...
        const char* shown;  // in its memo and under "N"
    };
    // Only one final line break is hidden, so "leer danach" with two of them still shows one empty
    // line. The UTF-16 bytes need their length of 10 because they contain zeros, and the literal
    // is split so that \0 and the 4 after it are not read as one octal escape.
    const Case cases[] = {
        {"Spannzange \xD8 12\r\nTiefe 5 mm\r\n", "Spannzange Ø 12\nTiefe 5 mm"},
        {"Spannzange \xD8 12\r\nTiefe 5 mm", "Spannzange Ø 12\nTiefe 5 mm"},
        {"\xEF\xBB\xBF" "Gr\xC3\xBCn\r\n", "Grün"},
        {QByteArray("\xFF\xFE" "N\0" "4\0" "\r\0\n\0", 10), "N4"},
        {"leer danach\r\n\r\n", "leer danach\n"},
        {"\r\n", ""},
    };
    // Ten rows of three numbers with 8 bytes each: 240 bytes of zero coordinates.
    writeAll(file(QStringLiteral("Alt.nul")), QByteArray(240, '\0'));
    for (int row = 1; row <= int(std::size(cases)); ++row)
        writeAll(file(QStringLiteral("AltNul%1.mem").arg(row)), cases[row - 1].bytes);

    openZeroPointWindow();
    dialogs.chooseFile(file(QStringLiteral("Alt.nul")));
    click("oeffnen");
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    for (int row = 1; row <= int(std::size(cases)); ++row) {
        SCOPED_TRACE(row);
        const QString shown = QString::fromUtf8(cases[row - 1].shown);
        EXPECT_EQ(memo(row)->toPlainText(), shown);
        selectZeroPoint(row);
        EXPECT_FALSE(w.MemNullpunkt->isHidden());
        EXPECT_EQ(w.MemNullpunkt->toPlainText(), shown);
    }

    // Saving into a second folder makes sure that the bytes compared below come from this save and
    // not from the files set up above.
    QDir(files.path()).mkdir(QStringLiteral("neu"));
    dialogs.chooseFile(file(QStringLiteral("neu/Alt.nul")));
    click("Speichern_Nullpunktdaten");
    for (int row = 1; row <= int(std::size(cases)); ++row)
        EXPECT_EQ(readAll(file(QStringLiteral("neu/AltNul%1.mem").arg(row))), cases[row - 1].bytes) << row;
}

TEST_F(ZeroPointTableProgram, TheShiftTakesTheResultShown)
{
    selectZeroPoint(2);
    openZeroPointWindow();
    QLineEdit* nx2 = control<QLineEdit>(QStringLiteral("NX2"));
    nx2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nx2, QStringLiteral("100/3"));
    // The comparison is exact. 100.0 / 3 as a double is not equal to 33.3333333333333, so the
    // shift has to come from the 15 digits that the field will show, not from the raw quotient.
    EXPECT_EQ(w.zeroPointShift(AxisId::X), 33.3333333333333) << "while typed: the result it will show";
    QTest::keyClick(nx2, Qt::Key_Tab);
    EXPECT_EQ(nx2->text(), QStringLiteral("33,3333333333333"));
    EXPECT_EQ(w.zeroPointShift(AxisId::X), 33.3333333333333);
}

}  // namespace
}  // namespace sorvana
