// Tool files on real files in temporary folders: the 320-byte tool file, its ten note
// files, and what a failed save or open leaves behind.

#include "core/NumberText.h"
#include "platform/Cp1252.h"
#include "tools/ToolFiles.h"
#include "tools/ToolRecompute.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

namespace sorvana {
namespace {

// A file that cannot be opened reads as empty, just like a file without content, so tests check
// the size or QFile::exists() where the difference matters.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need that; the file is closed, and so complete, on
// return.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Reads the eight bytes from `offset` as a little-endian double, whatever the byte order of the
// host. The caller must make sure that offset + 8 lies within the bytes, which is why the tests
// check the size of 320 first or rely on a successful save.
double doubleAt(const QByteArray& bytes, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + offset);
    double v = 0;
    // Copying the bits keeps every digit and avoids reading a double through a pointer of another
    // type.
    std::memcpy(&v, &bits, 8);
    return v;
}

// The reverse of doubleAt(): value i lands at byte 8 * i, so 40 values make exactly the 320 bytes
// of a tool file.
QByteArray doublesBytes(const std::vector<double>& values)
{
    QByteArray out(qsizetype(values.size()) * 8, '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        quint64 bits = 0;
        std::memcpy(&bits, &values[i], 8);
        qToLittleEndian<quint64>(bits, out.data() + i * 8);
    }
    return out;
}

// A number as an open leaves it: held with every digit, its entry showing its text.
void setLoaded(ToolTable& t, int tool, ToolField field, double value)
{
    t.setValue(tool, field, value);
    t.setText(tool, field, formatGeneral(value));
}

// A table where every number is different, so that each can be found in the file.
void fillDistinct(ToolTable& t)
{
    for (int tool = 1; tool <= kToolCount; ++tool) {
        setLoaded(t, tool, ToolField::Diameter, tool * 1.5);
        setLoaded(t, tool, ToolField::DiameterFine, -tool * 0.001);
        setLoaded(t, tool, ToolField::Length, 100 + tool * 0.25);
        setLoaded(t, tool, ToolField::LengthFine, tool * 0.0101);
    }
}

// Each test gets its own folder. TearDown() runs before the members are destroyed, so write
// permission is back by the time QTemporaryDir deletes the folder's contents.
struct ToolFilesFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    void TearDown() override
    {
        // Read-only folders made by a test must be removable again.
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }
};

// Pins the file layout with fixed offsets instead of a round trip, which would also pass if save
// and open shared the same wrong order.
TEST_F(ToolFilesFixture, NumbersStandAtTheirByteOffsets)
{
    ToolTable table;
    fillDistinct(table);
    const ToolSaveResult saved = saveToolFile(table, path(QStringLiteral("T.tol")));
    ASSERT_FALSE(saved.failure) << saved.failure->toStdString();
    const QByteArray bytes = readAll(path(QStringLiteral("T.tol")));
    ASSERT_EQ(bytes.size(), 320);
    struct Row {
        int tool, diameter, diameterFine, length, lengthFine;
    };
    // Diameters fill the first 160 bytes and lengths the second, each as a pair of number and fine
    // correction. Tool 5 therefore has its diameter at 16 * 4 = 64, its fine correction at 72, and
    // its length pair at 160 + 64 = 224 and 232.
    const Row rows[] = {{1, 0, 8, 160, 168}, {2, 16, 24, 176, 184}, {5, 64, 72, 224, 232}, {10, 144, 152, 304, 312}};
    for (const Row& r : rows) {
        EXPECT_EQ(doubleAt(bytes, r.diameter), table.value(r.tool, ToolField::Diameter)) << r.tool;
        EXPECT_EQ(doubleAt(bytes, r.diameterFine), table.value(r.tool, ToolField::DiameterFine)) << r.tool;
        EXPECT_EQ(doubleAt(bytes, r.length), table.value(r.tool, ToolField::Length)) << r.tool;
        EXPECT_EQ(doubleAt(bytes, r.lengthFine), table.value(r.tool, ToolField::LengthFine)) << r.tool;
    }
}

// Covers the full round trip: numbers, notes, the name and path reported, and the changed flag on
// both sides.
TEST_F(ToolFilesFixture, SaveThenOpenGivesTheSameTable)
{
    ToolTable table;
    fillDistinct(table);
    // The entry shows 15 digits of 1/3. If the save took the number from that text, the exact
    // comparison for tool 9 below would fail.
    setLoaded(table, 9, ToolField::Length, 1.0 / 3);  // more digits than the entry shows
    table.setNoteText(1, QStringLiteral("Schaftfräser Ø 10\r\nHSS, 4 Schneiden"));
    // An empty note must come back empty and not as the initial "T10" of a new table.
    table.setNoteText(10, QString());
    // Raised by hand, so the check after the save proves that the save lowered it.
    table.setToolDataChanged(true);
    const QString file = path(QStringLiteral("Fräser.tol"));
    const ToolSaveResult saved = saveToolFile(table, file);
    ASSERT_FALSE(saved.failure);
    EXPECT_EQ(saved.bareName, QStringLiteral("Fräser.tol"));
    EXPECT_FALSE(table.toolDataChanged()) << "cleared once everything is written";
    EXPECT_EQ(table.filePath(), file) << "the file saved to";
    for (int t = 1; t <= kToolCount; ++t)
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("FräserTol%1.mem").arg(t)))) << t;

    ToolTable loaded;
    const ToolOpenResult opened = openToolFile(loaded, file);
    ASSERT_FALSE(opened.failure) << opened.failure->toStdString();
    EXPECT_TRUE(opened.numbersLoaded);
    EXPECT_EQ(opened.bareName, QStringLiteral("Fräser.tol"));
    EXPECT_EQ(loaded.filePath(), file) << "the file opened";
    // Compares with EXPECT_EQ, not a tolerance: the numbers must survive bit for bit in value,
    // whatever their entries show.
    for (int t = 1; t <= kToolCount; ++t) {
        for (ToolField f : kToolFields)
            EXPECT_EQ(loaded.value(t, f), table.value(t, f)) << t;
        EXPECT_EQ(loaded.note(t).text, table.note(t).text) << t;
    }
    EXPECT_EQ(loaded.text(1, ToolField::Diameter), QStringLiteral("1,5"));
    EXPECT_EQ(loaded.text(3, ToolField::DiameterFine), QStringLiteral("-0,003"));
    EXPECT_EQ(loaded.text(9, ToolField::Length), QStringLiteral("0,333333333333333"));
    EXPECT_TRUE(loaded.toolDataChanged()) << "texts differ from the initial zeros";
}

// Eight zero bytes are the double 0, whose text "0" equals the initial entry text. The changed
// flag follows the texts, so this open leaves it down, unlike the open of distinct numbers in the
// round trip.
TEST_F(ToolFilesFixture, ZeroBytesLoadAsZerosAndChangeNothing)
{
    writeAll(path(QStringLiteral("null.tol")), QByteArray(320, '\0'));
    ToolTable table;
    const ToolOpenResult opened = openToolFile(table, path(QStringLiteral("null.tol")));
    EXPECT_FALSE(opened.failure);
    for (int t = 1; t <= kToolCount; ++t)
        for (ToolField f : kToolFields) {
            EXPECT_EQ(table.value(t, f), 0);
            EXPECT_EQ(table.text(t, f), QStringLiteral("0"));
        }
    EXPECT_FALSE(table.toolDataChanged()) << "no entry text differs";
}

// A file one byte short must be refused as a whole: numbers, texts, notes, flag and file path all
// stay as they were.
TEST_F(ToolFilesFixture, AShortFileChangesNothing)
{
    ToolTable table;
    table.setValue(1, ToolField::Diameter, 6);
    table.setText(1, ToolField::Diameter, QStringLiteral("6"));
    // Setting an entry text raises the flag, so it is lowered here to give the later check a clean
    // start.
    table.setToolDataChanged(false);
    table.setFilePath(path(QStringLiteral("alt.tol")));
    // 42 appears nowhere in the table, so a number taken over from the cut file would show up.
    std::vector<double> values(40, 42.0);
    writeAll(path(QStringLiteral("kurz.tol")), doublesBytes(values).left(319));
    // Holds a text other than the initial "T1", so reading the notes in spite of the failure would
    // be noticed. The missing note 2 does the same for creating them.
    writeAll(path(QStringLiteral("kurzTol1.mem")), QByteArray("neu"));
    const ToolOpenResult opened = openToolFile(table, path(QStringLiteral("kurz.tol")));
    ASSERT_TRUE(opened.failure);
    EXPECT_TRUE(opened.failure->contains(QStringLiteral("kurz.tol"))) << opened.failure->toStdString();
    EXPECT_FALSE(opened.numbersLoaded);
    EXPECT_EQ(table.value(1, ToolField::Diameter), 6);
    EXPECT_EQ(table.value(2, ToolField::Diameter), 0);
    EXPECT_EQ(table.text(1, ToolField::Diameter), QStringLiteral("6"));
    EXPECT_EQ(table.note(1).text, QStringLiteral("T1"));
    EXPECT_FALSE(table.toolDataChanged());
    EXPECT_EQ(table.filePath(), path(QStringLiteral("alt.tol")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("kurzTol2.mem")))) << "no note touched";
}

// 41 doubles and four more bytes make 332. Value i is i + 0.5, so the last one taken over, index
// 39 at byte 312, is the fine length correction of tool 10 with 39.5; index 40 is ignored.
TEST_F(ToolFilesFixture, ALongerFileLoadsItsFirst320Bytes)
{
    std::vector<double> values(41);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = double(i) + 0.5;
    writeAll(path(QStringLiteral("lang.tol")), doublesBytes(values) + "Rest");
    ToolTable table;
    ASSERT_FALSE(openToolFile(table, path(QStringLiteral("lang.tol"))).failure);
    EXPECT_EQ(table.value(1, ToolField::Diameter), 0.5);
    EXPECT_EQ(table.value(10, ToolField::LengthFine), 39.5);
}

// ".tol" loses its four characters and leaves an empty base, so the notes are called Tol1.mem to
// Tol10.mem. Saving writes them, but opening such a name leaves them alone.
TEST_F(ToolFilesFixture, FourCharacterNameHasAnEmptyBase)
{
    ToolTable table;
    table.setNoteText(2, QStringLiteral("zwei"));
    ASSERT_FALSE(saveToolFile(table, path(QStringLiteral(".tol"))).failure);
    for (int t = 1; t <= kToolCount; ++t)
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("Tol%1.mem").arg(t)))) << t;
    EXPECT_EQ(readAll(path(QStringLiteral("Tol2.mem"))), QByteArray("zwei"));

    // The file now differs from both the saved and the initial note, so the checks below can tell
    // a read from a rewrite.
    writeAll(path(QStringLiteral("Tol2.mem")), QByteArray("anders"));
    ToolTable again;
    ASSERT_FALSE(openToolFile(again, path(QStringLiteral(".tol"))).failure);
    EXPECT_EQ(again.note(2).text, QStringLiteral("T2")) << "the open reads no notes";
    EXPECT_EQ(readAll(path(QStringLiteral("Tol2.mem"))), QByteArray("anders"));
}

// Opening can also write: a missing note file is created from the note the table holds at that
// moment, while an existing file replaces the note.
TEST_F(ToolFilesFixture, MissingNotesAreCreatedFromTheNotesAsTheyStand)
{
    ToolTable table;
    ASSERT_FALSE(saveToolFile(table, path(QStringLiteral("A.tol"))).failure);
    QFile::remove(path(QStringLiteral("ATol3.mem")));
    QFile::remove(path(QStringLiteral("ATol10.mem")));
    // Note 4 exists and so must be read, between two missing ones that must be created.
    writeAll(path(QStringLiteral("ATol4.mem")), QByteArray("vier"));

    ToolTable other;
    other.setNoteText(3, QStringLiteral("drei"));
    const ToolOpenResult opened = openToolFile(other, path(QStringLiteral("A.tol")));
    EXPECT_FALSE(opened.failure);
    EXPECT_EQ(other.note(3).text, QStringLiteral("drei")) << "the note stays";
    EXPECT_EQ(other.note(4).text, QStringLiteral("vier"));
    // Note 3 was set by the test and note 10 still has its initial text; both are written as they
    // stand.
    EXPECT_EQ(readAll(path(QStringLiteral("ATol3.mem"))), QByteArray("drei"));
    EXPECT_EQ(readAll(path(QStringLiteral("ATol10.mem"))), QByteArray("T10"));
}

// The notes are handled in order of tool number and stop at the first failure. The numbers come
// before them and are not rolled back.
TEST_F(ToolFilesFixture, ANoteThatCanNeitherBeReadNorCreatedStopsTheNotes)
{
    ToolTable table;
    ASSERT_FALSE(saveToolFile(table, path(QStringLiteral("B.tol"))).failure);
    writeAll(path(QStringLiteral("BTol1.mem")), QByteArray("eins"));
    writeAll(path(QStringLiteral("BTol5.mem")), QByteArray("fünf"));
    QFile::remove(path(QStringLiteral("BTol4.mem")));
    // Without write permission on the folder, existing files can still be read but note 4 cannot
    // be created. Permission bits do not bind root, so the test needs an ordinary user.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    ToolTable other;
    // The file holds 0 here, so the 7 disappearing proves that the numbers were taken over despite
    // the failure.
    other.setValue(1, ToolField::Length, 7);
    const ToolOpenResult opened = openToolFile(other, path(QStringLiteral("B.tol")));
    ASSERT_TRUE(opened.failure);
    EXPECT_TRUE(opened.failure->contains(QStringLiteral("BTol4.mem"))) << opened.failure->toStdString();
    EXPECT_TRUE(opened.numbersLoaded);
    EXPECT_EQ(other.value(1, ToolField::Length), 0) << "the numbers stay loaded";
    EXPECT_EQ(other.note(1).text, QStringLiteral("eins"));
    EXPECT_EQ(other.note(5).text, QStringLiteral("T5")) << "notes after the failure are not read";
}

// A note is stored in code page 1252 unless its file began with a UTF-8 mark. The mark is not part
// of the text, but the table remembers it and the next save writes it again.
TEST_F(ToolFilesFixture, UmlautsAreOneBytePerCharacterAndAMarkIsKept)
{
    ToolTable table;
    table.setNoteText(1, QStringLiteral("Bohrer Ø 8,5\r\nÄÖÜäöüß"));
    const QString file = path(QStringLiteral("U.tol"));
    ASSERT_FALSE(saveToolFile(table, file).failure);
    EXPECT_EQ(readAll(path(QStringLiteral("UTol1.mem"))), encodeCp1252(QStringLiteral("Bohrer Ø 8,5\r\nÄÖÜäöüß")));
    // 12 characters, two for the line break and seven umlauts make 21 bytes; in UTF-8 the eight
    // non-ASCII characters would take two bytes each, giving 29.
    EXPECT_EQ(readAll(path(QStringLiteral("UTol1.mem"))).size(), 21);

    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QStringLiteral("Fräser\r\nneu").toUtf8();
    writeAll(path(QStringLiteral("UTol2.mem")), utf8);
    ToolTable loaded;
    ASSERT_FALSE(openToolFile(loaded, file).failure);
    EXPECT_EQ(loaded.note(2).text, QStringLiteral("Fräser\r\nneu"));
    // The text is changed so that the save has to encode it anew and cannot pass by leaving the
    // old file in place.
    loaded.setNoteText(2, QStringLiteral("Fräser\r\nalt"));
    ASSERT_FALSE(saveToolFile(loaded, file).failure);
    EXPECT_EQ(readAll(path(QStringLiteral("UTol2.mem"))), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Fräser\r\nalt").toUtf8());
    EXPECT_EQ(readAll(path(QStringLiteral("UTol1.mem"))).size(), 21) << "the other notes stay in the Windows code page";
}

// A failed save must leave the previous tool file byte for byte and keep the table marked as
// changed, so that the operator's edits do not count as saved.
TEST_F(ToolFilesFixture, ASaveIntoAReadOnlyFolderFailsAndKeepsThePreviousFile)
{
    ToolTable table;
    fillDistinct(table);
    const QString file = path(QStringLiteral("C.tol"));
    ASSERT_FALSE(saveToolFile(table, file).failure);
    const QByteArray before = readAll(file);
    // The missing write permission of a folder does not stop writes to a file already in it; the
    // expected failure rests on the save having to make a new entry in the folder. Like the other
    // permission tests, this does not work as root.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    table.setValue(1, ToolField::Diameter, 99);
    table.setText(1, ToolField::Diameter, QStringLiteral("99"));
    ASSERT_TRUE(table.toolDataChanged());
    const ToolSaveResult saved = saveToolFile(table, file);
    ASSERT_TRUE(saved.failure);
    EXPECT_TRUE(saved.failure->contains(QStringLiteral("C.tol"))) << saved.failure->toStdString();
    EXPECT_FALSE(saved.toolFileWritten);
    EXPECT_TRUE(table.toolDataChanged()) << "the data was not saved";
    EXPECT_EQ(readAll(file), before);
}

// The tool file is written before the notes, so here the numbers are on disk although the save
// failed. toolFileWritten tells this case apart from a save that wrote nothing, and the flag stays
// up because one note is not saved.
TEST_F(ToolFilesFixture, ANoteFileThatCannotBeWrittenKeepsTheFlag)
{
    ToolTable table;
    const QString file = path(QStringLiteral("D.tol"));
    ASSERT_FALSE(saveToolFile(table, file).failure);
    ASSERT_EQ(chmod(QFile::encodeName(path(QStringLiteral("DTol6.mem"))).constData(), 0444), 0);
    // The first save lowered the flag; this edit raises it again.
    table.setText(1, ToolField::Length, QStringLiteral("5"));
    const ToolSaveResult saved = saveToolFile(table, file);
    ASSERT_TRUE(saved.failure);
    EXPECT_TRUE(saved.failure->contains(QStringLiteral("DTol6.mem"))) << saved.failure->toStdString();
    EXPECT_TRUE(saved.toolFileWritten);
    EXPECT_TRUE(table.toolDataChanged());
}

// Opens a set of files and saves it under a second folder, where nothing exists yet. Identical
// bytes there mean that all the save needs, including each note's encoding, was carried by the
// table and not looked up in old files.
TEST_F(ToolFilesFixture, FilesOfTheWindowsProgramLoadUnchangedAndSaveByteForByte)
{
    std::vector<double> values(40);
    // Even positions hold the main numbers and odd ones the fine corrections: index 2 gives 4 and
    // index 3 gives about -0.03. Such fractions have no exact double, so a detour that loses
    // digits could change bytes.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (i % 2 == 0) ? 2.0 + double(i) : -0.01 * double(i);
    QDir(dir.path()).mkdir(QStringLiteral("win"));
    QDir(dir.path()).mkdir(QStringLiteral("ours"));
    const QString win = path(QStringLiteral("win/Satz 1.tol"));
    writeAll(win, doublesBytes(values));
    std::vector<QByteArray> notes;
    for (int t = 1; t <= kToolCount; ++t) {
        // One of the ten notes is UTF-8 with a mark among notes in the Windows code page, so an
        // encoding chosen once for the whole set would fail the comparison.
        QByteArray note = encodeCp1252(QStringLiteral("Werkzeug %1\r\nLänge geprüft\r\n°±µ").arg(t));
        if (t == 7)
            note = QByteArray("\xEF\xBB\xBF") + QStringLiteral("Fräser Ø6 – Hartmetall").toUtf8();
        notes.push_back(note);
        writeAll(path(QStringLiteral("win/Satz 1Tol%1.mem").arg(t)), note);
    }

    ToolTable table;
    const ToolOpenResult opened = openToolFile(table, win);
    ASSERT_FALSE(opened.failure);
    EXPECT_EQ(table.note(3).text, QStringLiteral("Werkzeug 3\r\nLänge geprüft\r\n°±µ"));
    EXPECT_EQ(table.note(7).text, QStringLiteral("Fräser Ø6 – Hartmetall"));
    EXPECT_EQ(readAll(win), doublesBytes(values)) << "the open leaves the files alone";

    const QString ours = path(QStringLiteral("ours/Satz 1.tol"));
    ASSERT_FALSE(saveToolFile(table, ours).failure);
    EXPECT_EQ(readAll(ours), doublesBytes(values));
    for (int t = 1; t <= kToolCount; ++t)
        EXPECT_EQ(readAll(path(QStringLiteral("ours/Satz 1Tol%1.mem").arg(t))), notes[size_t(t - 1)]) << t;
}

// On a save the entry text decides. The held number is used only while the text is still exactly
// what that number shows; otherwise the text is evaluated.
TEST_F(ToolFilesFixture, SaveTakesTheNumbersTheEntriesShow)
{
    ToolTable table;
    // A recompute took 10 over; the entry was edited since, and no recompute ran (the
    // tool number was empty).
    table.setValue(2, ToolField::Diameter, 10);
    table.setText(2, ToolField::Diameter, QStringLiteral("12"));
    // Entries may hold a calculation: 2*21 is saved as 42, and the entry then shows the result.
    table.setText(3, ToolField::Length, QStringLiteral("2*21"));
    // As an open leaves a number with more digits than the entry shows.
    table.setValue(4, ToolField::LengthFine, -0.35000000000000003);
    table.setText(4, ToolField::LengthFine, QStringLiteral("-0,35"));
    // The same number as for tool 4, but the extra zero makes the text differ from "-0,35". It
    // therefore counts as edited and is read anew, which gives the neighbouring double -0.35.
    table.setValue(5, ToolField::LengthFine, -0.35000000000000003);
    table.setText(5, ToolField::LengthFine, QStringLiteral("-0,350"));
    const QString file = path(QStringLiteral("E.tol"));
    const ToolSaveResult saved = saveToolFile(table, file);
    ASSERT_FALSE(saved.failure) << saved.failure->toStdString();
    const QByteArray bytes = readAll(file);
    // Offsets follow from the layout: 16 * 1 = 16 for the diameter of tool 2, 160 + 16 * 2 = 192
    // for the length of tool 3, and 160 + 16 * 3 + 8 = 216 and 160 + 16 * 4 + 8 = 232 for the fine
    // length corrections of tools 4 and 5.
    EXPECT_EQ(doubleAt(bytes, 16), 12) << "diameter of tool 2";
    EXPECT_EQ(doubleAt(bytes, 192), 42) << "length of tool 3";
    EXPECT_EQ(table.text(3, ToolField::Length), QStringLiteral("42")) << "the result is what the entry shows";
    EXPECT_EQ(doubleAt(bytes, 216), -0.35000000000000003) << "an unedited loaded number keeps its digits";
    EXPECT_EQ(doubleAt(bytes, 232), -0.35) << "an edited one is the number of its text";
    EXPECT_FALSE(table.toolDataChanged());
}

// The save applies the limits of the recompute before it writes, so a rejected entry leaves no
// file, keeps its text and keeps the flag.
TEST_F(ToolFilesFixture, ATextTheRecomputeWouldRejectIsNotSaved)
{
    struct Case {
        ToolField field;
        const char* text;
        const char* message;
    };
    // The limit applies to the result, not to the text: 9999+1 comes to 10000 and is refused just
    // like a typed 10000.
    const Case cases[] = {
        {ToolField::DiameterFine, "abc", "Keine Zahl bitte neu eingeben !"},
        {ToolField::Length, "10000", "Länge zu Groß !"},
        {ToolField::Diameter, "9999+1", "Durchmesser zu Groß !"},
    };
    for (const Case& c : cases) {
        // A new table for each case, so one rejected entry cannot cause the next failure. The
        // shared file name is fine, since no case may create the file.
        ToolTable table;
        table.setText(5, c.field, QString::fromUtf8(c.text));
        const QString file = path(QStringLiteral("F.tol"));
        const ToolSaveResult saved = saveToolFile(table, file);
        ASSERT_TRUE(saved.failure) << c.text;
        EXPECT_EQ(*saved.failure, QString::fromUtf8(c.message));
        EXPECT_FALSE(saved.toolFileWritten);
        EXPECT_FALSE(QFile::exists(file)) << c.text;
        EXPECT_EQ(table.text(5, c.field), QString::fromUtf8(c.text)) << "nothing changed";
        EXPECT_TRUE(table.toolDataChanged()) << c.text;
    }
}

// Covers the largest finite doubles and the smallest one above zero: their texts must be numbers
// that can be read back, not an infinity or a zero.
TEST_F(ToolFilesFixture, NumbersAtTheEdgesOfTheDoubleRangeShowAsNumbers)
{
    std::vector<double> values(40, 0.0);
    values[0] = 1.7976931348623157e308;    // diameter of tool 1
    values[1] = -1.7976931348623157e308;   // its fine correction
    // Index 20 is byte 160, where the lengths begin.
    values[20] = 4.9406564584124654e-324;  // length of tool 1
    writeAll(path(QStringLiteral("Rand.tol")), doublesBytes(values));
    ToolTable table;
    ASSERT_FALSE(openToolFile(table, path(QStringLiteral("Rand.tol"))).failure);
    // Entries show 15 digits. Rounding up to ...232E+308 would pass the largest double, so the
    // text ends in 231; the tiny length below has no such limit and rounds from ...2465 up to
    // ...247.
    EXPECT_EQ(table.text(1, ToolField::Diameter), QStringLiteral("1,79769313486231E+308"));
    EXPECT_EQ(table.text(1, ToolField::DiameterFine), QStringLiteral("-1,79769313486231E+308"));
    EXPECT_EQ(table.text(1, ToolField::Length), QStringLiteral("4,94065645841247E-324"));
    // Out of range, not "no number": the recompute's messages say so.
    const ToolRecompute outcome = recomputeTools(QStringLiteral("1"), table, true);
    // The tiny length draws no message; the list holds just the diameter message, twice.
    EXPECT_EQ(outcome.messages, (QStringList{QStringLiteral("Durchmesser zu Groß !"), QStringLiteral("Durchmesser zu Groß !")}));
}

// The base of a note name is the file name without its last four characters, whatever they are;
// the extension is not looked for.
TEST(ToolFileNames, NotesStandBesideTheToolFile)
{
    struct Case {
        const char* path;
        const char* note3;
    };
    // "abc.tool" loses "tool" and keeps its dot, ".tol" leaves nothing, and "ab" is too short to
    // be cut and stays whole.
    const Case cases[] = {
        {"/w/Fräser.tol", "/w/FräserTol3.mem"},
        {"/w/abc.tool", "/w/abc.Tol3.mem"},
        {"/w/.tol", "/w/Tol3.mem"},
        {"/w/ab", "/w/abTol3.mem"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolNotePath(QString::fromUtf8(c.path), 3), QString::fromUtf8(c.note3)) << c.path;
    // Both kinds of separator are understood regardless of the platform the test runs on.
    EXPECT_EQ(bareFileName(QStringLiteral("C:\\Werkstatt\\T.tol")), QStringLiteral("T.tol"));
    EXPECT_EQ(bareFileName(QStringLiteral("/home/a/T.tol")), QStringLiteral("T.tol"));
}

}  // namespace
}  // namespace sorvana
