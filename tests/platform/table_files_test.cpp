// The table files adapter on real files: little-endian doubles, note files in their
// encodings, the atomic replacement and the messages that name the file.

#include "platform/Cp1252.h"
#include "platform/TableFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace sorvana {
namespace {

// Checks the table file functions at two levels: whole files in a temporary folder, and note bytes
// passed straight through decodeNote() and encodeNote(). The file tests use readAll() and
// writeAll() to see and prepare the bytes without the adapter. The functions report trouble as an
// optional message, so an empty failure means success. readAll() gives an empty array for a file
// it cannot open.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    // The destructor closes the file, so the bytes are written out before the adapter looks at it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct TableFilesFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Gives the folder its write permission back after a test took it away. This also runs after a
    // failed assertion and before dir is destroyed, which could not remove the files otherwise.
    void TearDown() override { chmod(QFile::encodeName(dir.path()).constData(), 0700); }
};

TEST_F(TableFilesFixture, DoublesAreLittleEndianAndReadBack)
{
    // The smallest subnormal, the negative zero and infinity stand next to ordinary values because
    // a detour over text or arithmetic could easily lose them.
    const std::vector<double> values{1.0, -0.5, 1e300, std::numeric_limits<double>::denorm_min(), -0.0,
                                     std::numeric_limits<double>::infinity()};
    // The result is the failure, so false means that the file was written.
    ASSERT_FALSE(writeDoublesFile(path("d.bin"), values));
    const QByteArray bytes = readAll(path("d.bin"));
    // Six values of 8 bytes each.
    ASSERT_EQ(bytes.size(), 48);
    // 1.0 has the bit pattern 3FF0000000000000; with the lowest byte first, F0 3F comes last.
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("000000000000f03f"));
    EXPECT_EQ(bytes.mid(8, 8), QByteArray::fromHex("000000000000e0bf"));
    const DoublesRead read = readDoublesFile(path("d.bin"), 6);
    ASSERT_FALSE(read.failure);
    // The sign bits are compared because -0.0 == 0.0 holds, so comparing the values would not
    // notice a lost sign.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::signbit(read.values[i]), std::signbit(values[i])) << i;
    EXPECT_EQ(read.values[2], 1e300);
    EXPECT_EQ(read.values[5], values[5]);
}

TEST_F(TableFilesFixture, ReadFailuresNameTheFile)
{
    // One byte less than two doubles need. The first would be complete, yet no values at all may
    // be returned.
    writeAll(path("kurz.bin"), QByteArray(15, '\0'));
    const DoublesRead shortRead = readDoublesFile(path("kurz.bin"), 2);
    ASSERT_TRUE(shortRead.failure);
    EXPECT_EQ(*shortRead.failure, fileTooShortMessage(path("kurz.bin")));
    EXPECT_TRUE(shortRead.failure->contains(QStringLiteral("kurz.bin")));
    EXPECT_TRUE(shortRead.values.empty());

    const DoublesRead missing = readDoublesFile(path("fehlt.bin"), 1);
    ASSERT_TRUE(missing.failure);
    EXPECT_EQ(*missing.failure, cannotReadFileMessage(path("fehlt.bin")));
    const NoteRead note = readNoteFile(path("fehlt.mem"));
    ASSERT_TRUE(note.failure);
    EXPECT_TRUE(note.failure->contains(QStringLiteral("fehlt.mem")));
}

TEST_F(TableFilesFixture, ReadOnlyFilesAndFoldersAreLeftWhole)
{
    writeAll(path("fest.mem"), QByteArray("alt"));
    ASSERT_EQ(chmod(QFile::encodeName(path("fest.mem")).constData(), 0444), 0);
    const FileFailure onFile = writeNoteFile(path("fest.mem"), {QStringLiteral("neu"), NoteEncoding::Ansi});
    ASSERT_TRUE(onFile);
    EXPECT_EQ(*onFile, cannotWriteFileMessage(path("fest.mem")));
    EXPECT_EQ(readAll(path("fest.mem")), QByteArray("alt"));

    // This file has to exist before the folder loses its write permission on the next line.
    writeAll(path("t.bin"), QByteArray(8, 'x'));
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    // Here true means a failure was reported. The file t.bin is itself still writable; it is the
    // folder that does not let a replacement in.
    EXPECT_TRUE(writeDoublesFile(path("t.bin"), {1.0}));
    EXPECT_TRUE(writeDoublesFile(path("neu.bin"), {1.0}));
    EXPECT_EQ(readAll(path("t.bin")), QByteArray(8, 'x'));
    EXPECT_FALSE(QFile::exists(path("neu.bin")));
    // The two are fest.mem and t.bin.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST(NoteEncodings, EveryMarkSelectsItsEncodingAndIsWrittenBack)
{
    // All characters exist in Windows-1252, and the line break is already CR LF and not at the
    // end, so no encoding has a reason to change the bytes.
    const QString text = QStringLiteral("Fräser Ø 10\r\n€ – µ");
    struct Case {
        NoteEncoding encoding;
        QByteArray bytes;
    };
    // The little-endian case copies the string's memory as it lies, which puts the low byte first
    // on a little-endian machine. The big-endian case is put together by hand.
    const Case cases[] = {
        {NoteEncoding::Ansi, encodeCp1252(text)},
        {NoteEncoding::Utf8Bom, QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {NoteEncoding::Utf16LeBom,
         QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
        {NoteEncoding::Utf16BeBom, [&] {
             QByteArray out("\xFE\xFF");
             for (QChar c : text) {
                 // High byte first: the euro sign U+20AC becomes 20 AC.
                 out.append(char(c.unicode() >> 8));
                 out.append(char(c.unicode() & 0xFF));
             }
             return out;
         }()},
    };
    for (const Case& c : cases) {
        const NoteRead read = decodeNote(c.bytes);
        EXPECT_FALSE(read.failure);
        EXPECT_EQ(read.note.text, text) << int(c.encoding);
        EXPECT_EQ(read.note.encoding, c.encoding) << int(c.encoding);
        EXPECT_EQ(encodeNote(read.note), c.bytes) << int(c.encoding);
    }
    EXPECT_EQ(encodeCp1252(text).size(), text.size()) << "one byte per character";
}

TEST(NoteEncodings, LineBreaksBecomeCrLfAndAFinalOneIsKeptApart)
{
    struct Case {
        QByteArray bytes;
        QString text;  // as the memo gets it
        // Keeps apart what the text alone cannot: an empty file and one holding a single line
        // break both give an empty text.
        bool finalLineBreak;
        QByteArray writtenBack;
    };
    // Just one break is taken off the end: "a\r\n\r\n" gives the text "a\r\n" with the flag set,
    // and writing adds the second break again. A CR LF counts as one break, so "\n\r\n" makes two,
    // not three. The separator literals are split because the "b" after "\xA8" would be read as
    // another hex digit.
    const Case cases[] = {
        {"a\nb", QStringLiteral("a\r\nb"), false, "a\r\nb"},
        {"a\rb", QStringLiteral("a\r\nb"), false, "a\r\nb"},
        {"a\r\nb", QStringLiteral("a\r\nb"), false, "a\r\nb"},
        {"a\r\nb\r\n", QStringLiteral("a\r\nb"), true, "a\r\nb\r\n"},
        {"a\n", QStringLiteral("a"), true, "a\r\n"},
        {"a\r\n\r\n", QStringLiteral("a\r\n"), true, "a\r\n\r\n"},
        {"\r\n", QString(), true, "\r\n"},
        {"a\n\r\nb", QStringLiteral("a\r\n\r\nb"), false, "a\r\n\r\nb"},
        {"", QString(), false, ""},
        // Line and paragraph separators in a UTF-8 note are line breaks too.
        {"\xEF\xBB\xBF" "a\xE2\x80\xA8" "b\xE2\x80\xA9", QStringLiteral("a\r\nb"), true,
         "\xEF\xBB\xBF" "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        const NoteRead read = decodeNote(c.bytes);
        EXPECT_EQ(read.note.text, c.text) << c.bytes.toStdString();
        EXPECT_EQ(read.note.finalLineBreak, c.finalLineBreak) << c.bytes.toStdString();
        EXPECT_EQ(encodeNote(read.note), c.writtenBack) << c.bytes.toStdString();
    }
    // The encoder has to turn lone breaks into CR LF itself, since this text did not come through
    // decodeNote().
    EXPECT_EQ(encodeNote({QStringLiteral("x\ny"), NoteEncoding::Ansi}), QByteArray("x\r\ny"));
    // Windows-1252 has no U+2028 or U+2029. The expected bytes carry no mark, so the separators
    // must become line breaks before the encoder decides whether the text fits the code page.
    EXPECT_EQ(encodeNote({QStringLiteral("x\u2028y\u2029z"), NoteEncoding::Ansi}), QByteArray("x\r\ny\r\nz"));
}

TEST(NoteEncodings, AMarkBehindTheMarkIsPartOfTheText)
{
    // The file's own mark selects the encoding; a second one behind it is text, and the
    // note is written back byte for byte (a file the first fuzzing run of the tool files
    // turned up: two UTF-8 marks, text, CR LF).
    struct Case {
        QByteArray bytes;
        NoteEncoding encoding;
        QString text;
    };
    // The lengths are given because the literals contain NULs. In the last case FE FF follows a
    // little-endian mark, so it is read as the character U+FFFE and not as a mark.
    const Case cases[] = {
        {QByteArray::fromBase64("77u/77u/RnlhRnlhbA0K"), NoteEncoding::Utf8Bom, QStringLiteral("\uFEFFFyaFyal")},
        {QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6), NoteEncoding::Utf16LeBom, QStringLiteral("\uFEFFa")},
        {QByteArray("\xFE\xFF\xFE\xFF" "\0a", 6), NoteEncoding::Utf16BeBom, QStringLiteral("\uFEFFa")},
        {QByteArray("\xFF\xFE\xFE\xFF" "a\0", 6), NoteEncoding::Utf16LeBom, QStringLiteral("\uFFFEa")},
    };
    for (const Case& c : cases) {
        const NoteRead read = decodeNote(c.bytes);
        EXPECT_EQ(read.note.encoding, c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(read.note.text, c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(encodeNote(read.note), c.bytes) << c.bytes.toHex().toStdString();
    }
}

TEST(NoteEncodings, ANoteThatWouldBeginLikeAMarkIsWrittenInUtf8)
{
    // In Windows-1252 these notes would begin with the bytes of a mark and come back as
    // another text; they go into UTF-8 with its mark, as a note with a character the
    // code page lacks does.
    for (const QString& text : {QStringLiteral("ÿþ Spannzange"), QStringLiteral("þÿ"), QStringLiteral("ï»¿Backe")}) {
        // In Windows-1252 these beginnings are the bytes FF FE, FE FF and EF BB BF. The encoder
        // has to depart from the encoding it is asked for.
        const QByteArray bytes = encodeNote({text, NoteEncoding::Ansi});
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.toHex().toStdString();
        const NoteRead back = decodeNote(bytes);
        EXPECT_EQ(back.note.text, text);
        EXPECT_EQ(back.note.encoding, NoteEncoding::Utf8Bom);
    }
    EXPECT_EQ(encodeNote({QStringLiteral("Spannzange ÿþ"), NoteEncoding::Ansi}), QByteArray("Spannzange \xFF\xFE"))
        << "inside the text they are plain Windows-1252";
}

TEST(NoteEncodings, TextOutsideTheCodePageIsNotLost)
{
    // A note typed with a character the Windows code page does not have keeps it: it is
    // written in UTF-8 with its mark, which the reader takes as such.
    const NoteText note{QStringLiteral("Toleranz ≤ 0,01 mm"), NoteEncoding::Ansi};
    const NoteRead back = decodeNote(encodeNote(note));
    // A replacement character for ≤ would show up as a difference here.
    EXPECT_EQ(back.note.text, note.text);
}

TEST(NoteBaseNames, LastFourCharactersOfTheBareName)
{
    struct Case {
        const char* path;
        const char* base;
    };
    // Four characters are cut off whatever they are, so "abc.tool" leaves "abc." and ".tol" leaves
    // nothing. Names shorter than four stay whole. The folder goes first, with a backslash as a
    // separator too, so the dot in "/a.b" plays no part.
    const Case cases[] = {
        {"/a/Fräser.tol", "Fräser"}, {"/a/abc.tool", "abc."}, {"/a/.tol", ""},    {"/a/abc", "abc"},
        {"C:\\W\\T.tol", "T"},        {"/a.b/x.nul", "x"},     {"T.tol", "T"},      {"/a/ab", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noteBaseName(QString::fromUtf8(c.path)), QString::fromUtf8(c.base)) << c.path;
}

}  // namespace
}  // namespace sorvana
