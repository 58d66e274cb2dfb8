// The zero-point file and its note files on real files in temporary folders.

#include "zeropoints/QtPrinters.h"
#include "platform/TableFiles.h"
#include "zeropoints/ZeroPointFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace sorvana {
namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparing the
// result with expected bytes also fails when the file is absent.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed open ends this helper only, and the calling
// test goes on. The destructor of f closes the file, so its bytes are written out before the
// caller opens it again.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Record `index` starts at byte index * 8, so record 9 is bytes 72 to 79. The array must hold at
// least (index + 1) * 8 bytes, as nothing is checked here.
double recordOf(const QByteArray& file, int index)
{
    const quint64 bits = qFromLittleEndian<quint64>(file.constData() + index * 8);
    double d = 0;
    // Copying the bits keeps the exact pattern, with no numeric conversion between the integer and
    // the double.
    std::memcpy(&d, &bits, 8);
    return d;
}

// The inverse of recordOf for one number: eight bytes, lowest first, whatever the byte order of
// the machine running the test.
QByteArray littleEndian(double d)
{
    quint64 bits = 0;
    std::memcpy(&bits, &d, 8);
    QByteArray out(8, '\0');
    qToLittleEndian(bits, out.data());
    return out;
}

// Every coordinate and note different, with the texts of the edge cases among them.
ZeroPointTable filledTable()
{
    ZeroPointTable t;
    for (int row = 1; row <= kZeroPointRows; ++row) {
        t.setCoordinate(row, AxisId::X, QStringLiteral("%1,25").arg(row));
        t.setCoordinate(row, AxisId::Y, QStringLiteral("-%1").arg(100 + row));
        t.setCoordinate(row, AxisId::Z, QStringLiteral("-%1,125").arg(row));
        // CR LF and the Ä make the note depend on both the line ends and the one-byte encoding
        // surviving the files.
        t.setNote(row, NoteText{QStringLiteral("Nullpunkt %1\r\nSpannmittel Ä").arg(row), NoteEncoding::Ansi});
    }
    // These four replace texts the loop has set, so they must come after it: X of row 2 would
    // otherwise be 2,25. They add a small negative number, a plain zero and a number with seven
    // digits.
    t.setCoordinate(2, AxisId::X, QStringLiteral("12,5"));
    t.setCoordinate(3, AxisId::Y, QStringLiteral("-0,001"));
    t.setCoordinate(4, AxisId::Z, QStringLiteral("0"));
    t.setCoordinate(5, AxisId::Z, QStringLiteral("9999,999"));
    return t;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, and the
// folder goes with its contents when the fixture is destroyed.
struct ZeroPointFiles : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(ZeroPointFiles, SaveAndOpenRestoreEveryTextAndNote)
{
    const ZeroPointTable saved = filledTable();
    const ZeroPointSave out = saveZeroPointTable(path(QStringLiteral("Platte.nul")), saved);
    ASSERT_FALSE(out.failure) << out.failure->toStdString();
    EXPECT_EQ(out.fileLabel, QStringLiteral("Platte.nul"));
    // Three axes of ten rows at 8 bytes a number: 3 * 10 * 8 = 240.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Platte.nul"))).size(), 240);
    for (int row = 1; row <= kZeroPointRows; ++row)
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("PlatteNul%1.mem").arg(row)))) << row;
    EXPECT_EQ(readAll(path(QStringLiteral("PlatteNul1.mem"))), QByteArray("Nullpunkt 1\r\nSpannmittel \xC4"))
        << "CR LF and one byte per umlaut";

    // Opened over a default table, so texts equal to the saved ones can only have come from the
    // files.
    const ZeroPointOpen opened = openZeroPointTable(path(QStringLiteral("Platte.nul")), ZeroPointTable());
    ASSERT_TRUE(opened.loaded);
    EXPECT_FALSE(opened.failure);
    EXPECT_EQ(opened.fileLabel, QStringLiteral("Platte.nul"));
    EXPECT_TRUE(opened.table.zeroPointDataChanged) << "the texts differ from the fields'";
    EXPECT_EQ(opened.table.filePath, path(QStringLiteral("Platte.nul")));
    for (int row = 1; row <= kZeroPointRows; ++row) {
        // Texts are compared, not numbers: 9999,999 must come back with the same digits and the
        // decimal comma.
        for (AxisId axis : kLinearAxes)
            EXPECT_EQ(opened.table.coordinate(row, axis), saved.coordinate(row, axis)) << row;
        EXPECT_EQ(opened.table.entry(row).note.text, saved.entry(row).note.text) << row;
    }
}

// A record's index is ten times the axis (X 0, Y 1, Z 2) plus row - 1, so Z of N10 is 2 * 10 + 9 =
// 29. Each coordinate set here equals its own record index, which makes a swapped axis or row show
// up in the value read.
TEST_F(ZeroPointFiles, RecordsAreXThenYThenZ)
{
    ZeroPointTable t;
    t.setCoordinate(10, AxisId::X, QStringLiteral("9"));
    t.setCoordinate(1, AxisId::Y, QStringLiteral("10"));
    t.setCoordinate(1, AxisId::Z, QStringLiteral("20"));
    t.setCoordinate(10, AxisId::Z, QStringLiteral("29"));
    ASSERT_FALSE(saveZeroPointTable(path(QStringLiteral("r.nul")), t).failure);
    const QByteArray file = readAll(path(QStringLiteral("r.nul")));
    ASSERT_EQ(file.size(), 240);
    EXPECT_EQ(recordOf(file, 9), 9.0) << "record 9 is X of N10";
    EXPECT_EQ(recordOf(file, 10), 10.0) << "record 10 is Y of N1";
    EXPECT_EQ(recordOf(file, 20), 20.0);
    EXPECT_EQ(recordOf(file, 29), 29.0);
    // X of N1 was not set, and a default coordinate is stored as 0.
    EXPECT_EQ(recordOf(file, 0), 0.0);
}

TEST_F(ZeroPointFiles, FileOfTheWindowsProgramLoadsAndSavesByteForByte)
{
    // As the Windows program writes it: doubles, notes in Windows-1252 with CR LF.
    QByteArray nul;
    // In record order: the first line is X of N1 to N10, the second Y, the third Z. So 1e-6 is X
    // of row 6 and 123456.789 is Z of row 10.
    const double values[30] = {12.5, -0.001, 0, 100, -250.75, 1e-6, 9999.999, -9999.999, 0.1, 33.3333,
                               1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                               -1, -2, -3, -4, -5, -6, -7, -8, -9, 123456.789};
    for (double v : values)
        nul += littleEndian(v);
    writeAll(path(QStringLiteral("Form.nul")), nul);
    const QByteArray note1("Spannzange \xD8 12\r\nTiefe 5 mm");
    writeAll(path(QStringLiteral("FormNul1.mem")), note1);
    // Unlike the first note this one is UTF-8 with a byte order mark: C3 BC is ü and 6E is n. It
    // ends in CR LF, so both the mark and the last line break have to survive the round trip.
    const QByteArray note2("\xEF\xBB\xBF" "Gr\xC3\xBC\x6E" "\r\n");
    writeAll(path(QStringLiteral("FormNul2.mem")), note2);
    // The other notes are written too, because opening a table creates the note files it does not
    // find.
    for (int row = 3; row <= kZeroPointRows; ++row)
        writeAll(path(QStringLiteral("FormNul%1.mem").arg(row)), QByteArray("N") + QByteArray::number(row));

    const ZeroPointOpen opened = openZeroPointTable(path(QStringLiteral("Form.nul")), ZeroPointTable());
    ASSERT_TRUE(opened.loaded);
    ASSERT_FALSE(opened.failure);
    EXPECT_EQ(opened.table.coordinate(1, AxisId::X), QStringLiteral("12,5"));
    EXPECT_EQ(opened.table.coordinate(2, AxisId::X), QStringLiteral("-0,001"));
    EXPECT_EQ(opened.table.coordinate(3, AxisId::X), QStringLiteral("0"));
    EXPECT_EQ(opened.table.coordinate(6, AxisId::X), QStringLiteral("1E-6"));
    EXPECT_EQ(opened.table.coordinate(10, AxisId::Z), QStringLiteral("123456,789")) << "shown whatever its size";
    EXPECT_EQ(opened.table.entry(1).note.text, QStringLiteral("Spannzange Ø 12\r\nTiefe 5 mm"));
    // The closing CR LF is taken off the text and remembered in finalLineBreak, from which the
    // save can put it back.
    EXPECT_EQ(opened.table.entry(2).note.text, QStringLiteral("Grün")) << "no empty last line";
    EXPECT_TRUE(opened.table.entry(2).note.finalLineBreak);

    // A second folder, so that the notes read below are those the save wrote and not the ones laid
    // down above.
    QTemporaryDir again;
    const QString copy = again.filePath(QStringLiteral("Form.nul"));
    ASSERT_FALSE(saveZeroPointTable(copy, opened.table).failure);
    // The numbers pass through their shown texts on the way, so byte equality also proves that
    // those texts are precise enough to give the same doubles back.
    EXPECT_EQ(readAll(copy), nul);
    EXPECT_EQ(readAll(again.filePath(QStringLiteral("FormNul1.mem"))), note1);
    EXPECT_EQ(readAll(again.filePath(QStringLiteral("FormNul2.mem"))), note2) << "written back with its mark";
}

TEST_F(ZeroPointFiles, ShortFileFailsAndChangesNothing)
{
    ZeroPointTable current = filledTable();
    current.zeroPointDataChanged = false;
    current.filePath = path(QStringLiteral("alt.nul"));
    // One byte short of the 240 that thirty numbers need.
    writeAll(path(QStringLiteral("kurz.nul")), QByteArray(239, '\x11'));
    const ZeroPointOpen opened = openZeroPointTable(path(QStringLiteral("kurz.nul")), current);
    EXPECT_FALSE(opened.loaded);
    ASSERT_TRUE(opened.failure);
    EXPECT_EQ(*opened.failure, fileTooShortMessage(path(QStringLiteral("kurz.nul"))));
    // The length has to be refused before the notes are looked at, since a missing note would
    // otherwise be created here.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("kurzNul1.mem")))) << "no note is touched";

    const ZeroPointOpen missing = openZeroPointTable(path(QStringLiteral("fehlt.nul")), current);
    EXPECT_FALSE(missing.loaded);
    // The optional equals the message only if it holds one, so no separate check that a failure is
    // present is needed.
    EXPECT_EQ(missing.failure, cannotReadFileMessage(path(QStringLiteral("fehlt.nul"))));
}

TEST_F(ZeroPointFiles, LongerFileReadsTheFirst240Bytes)
{
    QByteArray bytes;
    // The values 0,5 to 29,5 are all different and exact in binary, so the plain comparison below
    // is sound.
    for (int i = 0; i < 30; ++i)
        bytes += littleEndian(i + 0.5);
    // Sixty bytes too many, 300 in all; eight FF bytes read as a double would be NaN, which equals
    // nothing.
    bytes += QByteArray(60, '\xFF');
    writeAll(path(QStringLiteral("lang.nul")), bytes);
    const ZeroPointFileRead read = loadZeroPointFile(path(QStringLiteral("lang.nul")));
    ASSERT_FALSE(read.failure);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(read.numbers[i], i + 0.5);
}

TEST_F(ZeroPointFiles, MissingNoteIsCreatedFromTheCurrentNote)
{
    ASSERT_FALSE(saveZeroPointTable(path(QStringLiteral("P.nul")), filledTable()).failure);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("PNul4.mem"))));
    // Only row 4 gets a note of its own here; rows 3 and 5 keep the defaults, so finding the saved
    // texts there shows that their files were read.
    ZeroPointTable current;
    current.setNote(4, NoteText{QStringLiteral("aktuelle Notiz"), NoteEncoding::Ansi});
    const ZeroPointOpen opened = openZeroPointTable(path(QStringLiteral("P.nul")), current);
    ASSERT_TRUE(opened.loaded);
    EXPECT_FALSE(opened.failure);
    EXPECT_EQ(opened.table.entry(4).note.text, QStringLiteral("aktuelle Notiz"));
    EXPECT_EQ(readAll(path(QStringLiteral("PNul4.mem"))), QByteArray("aktuelle Notiz"));
    EXPECT_EQ(opened.table.entry(3).note.text, filledTable().entry(3).note.text);
    EXPECT_EQ(opened.table.entry(5).note.text, filledTable().entry(5).note.text);
}

// The base name is the file name without its last four characters: Platte.nul gives Platte, but
// a.nu leaves nothing. The save then writes Nul1.mem to Nul10.mem, while the open leaves the notes
// alone and still loads the numbers.
TEST_F(ZeroPointFiles, FourCharacterNameHasAnEmptyBaseName)
{
    ASSERT_FALSE(saveZeroPointTable(path(QStringLiteral("a.nu")), filledTable()).failure);
    for (int row = 1; row <= kZeroPointRows; ++row)
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Nul%1.mem").arg(row)))) << row;
    // A text found neither in the saved table nor in a default one, so reading this file would be
    // noticed.
    writeAll(path(QStringLiteral("Nul1.mem")), "andere Notiz");
    const ZeroPointOpen opened = openZeroPointTable(path(QStringLiteral("a.nu")), ZeroPointTable());
    ASSERT_TRUE(opened.loaded);
    EXPECT_EQ(opened.table.coordinate(2, AxisId::X), QStringLiteral("12,5"));
    EXPECT_EQ(opened.table.entry(1).note.text, QStringLiteral("N1")) << "no note is read";
    EXPECT_EQ(opened.fileLabel, QStringLiteral("a.nu"));
}

// Only paths are worked out, so the folders need not exist. The second name has just three
// characters, too few to cut four from, and stays whole.
TEST_F(ZeroPointFiles, NotesLieInTheFolderOfTheFile)
{
    EXPECT_EQ(zeroPointNotePath(QStringLiteral("/m/Teile/Platte.nul"), 10), QStringLiteral("/m/Teile/PlatteNul10.mem"));
    EXPECT_EQ(zeroPointNotePath(QStringLiteral("/m/abc"), 1), QStringLiteral("/m/abcNul1.mem"));
}

TEST_F(ZeroPointFiles, ReadOnlyFolderKeepsWhatIsThere)
{
    const QString file = path(QStringLiteral("Alt.nul"));
    ASSERT_FALSE(saveZeroPointTable(file, filledTable()).failure);
    const QByteArray before = readAll(file);
    // Only the folder loses its write permission, not the file in it. The execute permission stays
    // because without it the files inside could not be reached.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);

    ZeroPointTable changed;
    changed.setCoordinate(1, AxisId::X, QStringLiteral("77"));
    const ZeroPointSave saved = saveZeroPointTable(file, changed);
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(*saved.failure, cannotWriteFileMessage(file));
    EXPECT_EQ(readAll(file), before);

    // A missing note that cannot be created either ends the open with a message.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Deleting a file needs write permission on its folder, hence the permission given back just
    // before and taken away again after.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("AltNul6.mem"))));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    ZeroPointTable current;
    const ZeroPointOpen opened = openZeroPointTable(file, current);
    // Given back before the checks, so that a failing ASSERT cannot leave a locked folder that the
    // fixture is unable to clear.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The numbers are in by the time a note fails, so the table counts as loaded although a
    // failure is reported as well.
    ASSERT_TRUE(opened.loaded);
    EXPECT_EQ(opened.failure, cannotWriteFileMessage(path(QStringLiteral("AltNul6.mem"))));
    EXPECT_EQ(opened.table.entry(5).note.text, filledTable().entry(5).note.text) << "rows before are read";
    EXPECT_EQ(opened.table.entry(7).note.text, QStringLiteral("N7")) << "rows after are not";
}

TEST_F(ZeroPointFiles, NumbersAtTheEdgesOfTheDoubleRangeShowAsNumbersAndSaveBack)
{
    // The first fuzzing run of the zero-point files turned these up: the largest doubles
    // showed as 1,79769313486232E+308, which is beyond every double and read back as no
    // number, so the save refused what the open had shown.
    struct Case {
        double stored;
        const char* shown;
        double saved;  // the number of the shown text
    };
    // Shown texts have at most 15 significant digits, so `saved` can differ from `stored`:
    // 2.2250738585072014e-308 is shown as 2,2250738585072E-308 and saved as that shorter number.
    // The smallest double, 4.94e-324, does return to itself. 1e15 has 16 digits before the comma
    // and so takes the exponent form.
    const Case cases[] = {
        {1.7976931348623157e308, "1,79769313486231E+308", 1.79769313486231e308},
        {-1.7976931348623157e308, "-1,79769313486231E+308", -1.79769313486231e308},
        {1.797693134862315e308, "1,79769313486231E+308", 1.79769313486231e308},
        {1.79769313486231e308, "1,79769313486231E+308", 1.79769313486231e308},
        {4.9406564584124654e-324, "4,94065645841247E-324", 4.9406564584124654e-324},
        {2.2250738585072014e-308, "2,2250738585072E-308", 2.2250738585072e-308},
        {1e15, "1E+15", 1e15},
    };
    QByteArray nul;
    for (const Case& c : cases)
        nul += littleEndian(c.stored);
    // Seven cases fill 56 bytes; the 184 zero bytes are the other 23 records, each 0. With at most
    // ten cases they all stay in the X block, where case i is X of row i + 1.
    nul += QByteArray(240 - nul.size(), '\0');
    writeAll(path(QStringLiteral("Rand.nul")), nul);

    const ZeroPointOpen opened = openZeroPointTable(path(QStringLiteral("Rand.nul")), ZeroPointTable());
    ASSERT_TRUE(opened.loaded);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(opened.table.coordinate(i + 1, AxisId::X), QString::fromUtf8(cases[i].shown)) << i;

    const ZeroPointSave saved = saveZeroPointTable(path(QStringLiteral("Kopie.nul")), opened.table);
    ASSERT_FALSE(saved.failure) << saved.failure->toStdString();
    const QByteArray written = readAll(path(QStringLiteral("Kopie.nul")));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(recordOf(written, i), cases[i].saved) << i;
}

// The word nan is one that number parsers often accept, so it has to be refused explicitly. The
// table takes the text and the save reports it, before a file is created.
TEST_F(ZeroPointFiles, TextThatIsNoNumberIsNotSaved)
{
    ZeroPointTable t;
    t.setCoordinate(8, AxisId::Y, QStringLiteral("nan"));
    const ZeroPointSave saved = saveZeroPointTable(path(QStringLiteral("n.nul")), t);
    EXPECT_EQ(saved.failure, QStringLiteral("Keine Zahl bitte neu eingeben !"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("n.nul"))));
}

}  // namespace
}  // namespace sorvana
