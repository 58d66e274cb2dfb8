// The INI adapter on real files: Windows INI rules for names, values and duplicates,
// writes in place that leave the rest of the file alone, and the files' encodings.
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "support/TemporaryIniFile.h"

#include <gtest/gtest.h>

#include <ostream>

namespace sorvana {
namespace {

// Checks INI reading and writing against real bytes on disk, then the Windows-1252 codec and the
// line breaks of message texts. The file tests share one pattern: put() lays down exact bytes, the
// shared ini object reads or writes by section and key, and bytes() or a second read shows the
// result. Tables of cases feed the parameterised tests, so a new rule is usually one more row.
// Expected files are compared byte for byte, which makes line ends, blanks, comments and encoding
// part of what is tested. The codec and message tests work on strings alone and need no file.
class IniFileTest : public test::TemporaryIniFile {};

// Windows-1252 bytes of a text made of Latin-1 characters (umlauts, ß), encoded by Qt.
QByteArray ansi(const QString& text)
{
    // Latin-1 and Windows-1252 agree from 0xA0 up, so ä is 0xE4 in both and the expected bytes
    // don't depend on the codec under test. They differ from 0x80 to 0x9F: a text with € can't go
    // through here, because Latin-1 has no such character.
    return text.toLatin1();
}

// ---- Reading -------------------------------------------------------------------------

const QString kReadFixture = QStringLiteral(
    "; Kommentar vor dem ersten Abschnitt\r\n"
    "vorher=nicht lesbar\r\n"
    "[Zählrichtung]\r\n"
    "Normal X=true\r\n"
    "  Umkehr X =  false  \r\n"
    "normal x=zweites Vorkommen\r\n"
    "Zeile ohne Gleichheitszeichen\r\n"
    "; Umkehr Y=auskommentiert\r\n"
    "[Leer]\r\n"
    "[ZÄHLRICHTUNG]\r\n"
    "Normal Y=im zweiten Abschnitt gleichen Namens\r\n"
    "[Werte]\r\n"
    "doppelt=\"in Anführungszeichen\"\r\n"
    "einfach='x'\r\n"
    "halb=\"\r\n"
    "leer=\r\n"
    "leer zitiert=\"\"\r\n"
    "innen= a = b \r\n"
    "\tTab\t=\tWert mit Tab\t\r\n"
    "[Ohne Ende\r\n"
    "nach Klammer=1\r\n"
    "[ Geklammert ] Rest der Zeile\r\n"
    "k=geklammert\r\n");

// One lookup in kReadFixture. The names are given as a caller would ask for them, which may differ
// from the file in case and outer blanks.
struct ReadCase {
    const char* what;
    QString section;
    QString key;
    // "Error" here means the lookup must fail and hand back the default. QString() stands for a
    // key that is found with an empty value; QString compares null and empty as equal.
    QString expected;
};

// Names the case in test lists and failures.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds the parameter to a fixture that already has its own base; googletest
// builds a new fixture object for each case.
class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsAsWindowsDoes)
{
    put(ansi(kReadFixture));
    const ReadCase& c = GetParam();
    // The default "Error" occurs nowhere as a value in the fixture, so a failed lookup can't be
    // mistaken for a found one.
    EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("Error")), c.expected) << c.what;
}

// Several rows depend on where a line stands in the fixture. "Normal Y" exists, but under the
// second [ZÄHLRICHTUNG], which counts as the same name and is therefore never reached. "[Ohne
// Ende" lacks its bracket and doesn't end [Werte], so "nach Klammer" is still found there. In
// "innen= a = b " the first = splits name from value and the outer blanks go, leaving "a = b".
// "halb" holds a single quote character, which has no partner and stays.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::Values(
    ReadCase{"exact names", QStringLiteral("Zählrichtung"), QStringLiteral("Normal X"), QStringLiteral("true")},
    ReadCase{"names in other case, umlaut too", QStringLiteral("ZÄHLRICHTUNG"), QStringLiteral("NORMAL x"), QStringLiteral("true")},
    ReadCase{"blanks around name and value", QStringLiteral("zählrichtung"), QStringLiteral("umkehr x"), QStringLiteral("false")},
    ReadCase{"blanks around the asked names", QStringLiteral(" Zählrichtung "), QStringLiteral(" Normal X\t"), QStringLiteral("true")},
    ReadCase{"commented key is missing", QStringLiteral("Zählrichtung"), QStringLiteral("Umkehr Y"), QStringLiteral("Error")},
    ReadCase{"line without = is no key", QStringLiteral("Zählrichtung"), QStringLiteral("Zeile ohne Gleichheitszeichen"), QStringLiteral("Error")},
    ReadCase{"only the first section of a name counts", QStringLiteral("Zählrichtung"), QStringLiteral("Normal Y"), QStringLiteral("Error")},
    ReadCase{"key before any section", QStringLiteral("Zählrichtung"), QStringLiteral("vorher"), QStringLiteral("Error")},
    ReadCase{"missing key in empty section", QStringLiteral("Leer"), QStringLiteral("x"), QStringLiteral("Error")},
    ReadCase{"missing section", QStringLiteral("Fehlt"), QStringLiteral("Normal X"), QStringLiteral("Error")},
    ReadCase{"double quotes dropped", QStringLiteral("Werte"), QStringLiteral("doppelt"), QStringLiteral("in Anführungszeichen")},
    ReadCase{"single quotes dropped", QStringLiteral("Werte"), QStringLiteral("einfach"), QStringLiteral("x")},
    ReadCase{"lone quote kept", QStringLiteral("Werte"), QStringLiteral("halb"), QStringLiteral("\"")},
    ReadCase{"empty value is not the default", QStringLiteral("Werte"), QStringLiteral("leer"), QString()},
    ReadCase{"empty quotes", QStringLiteral("Werte"), QStringLiteral("leer zitiert"), QString()},
    ReadCase{"value holds = and inner blanks", QStringLiteral("Werte"), QStringLiteral("innen"), QStringLiteral("a = b")},
    ReadCase{"tabs trimmed", QStringLiteral("Werte"), QStringLiteral("Tab"), QStringLiteral("Wert mit Tab")},
    ReadCase{"unterminated [ is no section", QStringLiteral("Werte"), QStringLiteral("nach Klammer"), QStringLiteral("1")},
    ReadCase{"section name trimmed, rest ignored", QStringLiteral("Geklammert"), QStringLiteral("k"), QStringLiteral("geklammert")},
    ReadCase{"empty key name", QStringLiteral("Werte"), QString(), QStringLiteral("Error")}));

TEST_F(IniFileTest, DuplicateKeyFirstWins)
{
    // The second key differs in case as well, so the test fails both if the last one wins and if K
    // and k are taken for different keys.
    put("[A]\r\nk=erster\r\nK=zweiter\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("a"), QStringLiteral("k"), QString()), QStringLiteral("erster"));
}

TEST_F(IniFileTest, MissingFileReadsDefault)
{
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Error")), QStringLiteral("Error"));
    // Reading has to stay free of side effects: a file made here would turn a missing file into an
    // empty one for whoever looks next.
    EXPECT_FALSE(QFile::exists(path)) << "a read must not create the file";
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow)
{
    put("[A]\r\nk=1\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
    // Same length as the first content, so a cached copy checked by file size alone would still
    // answer 1 and fail here.
    put("[A]\r\nk=2\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("2"));
    ASSERT_TRUE(QFile::remove(path));
    // With the file gone the default must come back, not the 2 read a moment ago.
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("weg")), QStringLiteral("weg"));
}

// ---- Writing -------------------------------------------------------------------------

struct WriteCase {
    const char* what;
    QString before;  // null: no file
    // Section and key as passed to writeString. They may differ in case from the file, or carry
    // outer blanks, which a newly made section or key must not keep.
    QString section;
    QString key;
    QString value;
    // The complete file expected after the write, not just the changed line.
    QString after;
};

// Has to stay in the namespace of WriteCase, where googletest finds it by argument-dependent
// lookup; without it a failure would print the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyWhatItMust)
{
    const WriteCase& c = GetParam();
    // isNull and not isEmpty: the "empty file" row passes a literal "", which is not null, and so
    // gets a file of zero bytes, while "new file" passes QString() and starts with none.
    if (!c.before.isNull())
        put(ansi(c.before));
    ASSERT_TRUE(ini.writeString(c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(bytes(), ansi(c.after)) << c.what;
}

// The rows fix where new text goes. A new key follows the last key of its section: k3 lands right
// after k1=1, before the blank line and the note. With no key in the section it goes straight
// below the header, even ahead of ";k=alt". A last line without a line end gets one first, so
// "k=1" plus j gives "k=1\r\nj=2\r\n". Replacing a value keeps the blanks around =, as in "k2 =
// neu". Each line break character becomes one blank, so "a\r\nb" turns into "a  b" with two.
INSTANTIATE_TEST_SUITE_P(Cases, IniWriteTest, ::testing::Values(
    WriteCase{"value replaced in place, everything else kept",
              QStringLiteral("; Kopf\r\n[A]\r\nk1=1\r\n\r\nk2 = 2\r\nfreier Text\r\n[Unbekannt]\r\nx=y\r\n"),
              QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("neu"),
              QStringLiteral("; Kopf\r\n[A]\r\nk1=1\r\n\r\nk2 = neu\r\nfreier Text\r\n[Unbekannt]\r\nx=y\r\n")},
    WriteCase{"names matched without regard to case, spelling in the file kept",
              QStringLiteral("[Zählrichtung]\r\nNormal X=false\r\n"),
              QStringLiteral("ZÄHLRICHTUNG"), QStringLiteral("normal x"), QStringLiteral("true"),
              QStringLiteral("[Zählrichtung]\r\nNormal X=true\r\n")},
    WriteCase{"first of duplicate keys replaced",
              QStringLiteral("[A]\r\nk=1\r\nk=2\r\n"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("3"),
              QStringLiteral("[A]\r\nk=3\r\nk=2\r\n")},
    WriteCase{"new key after the last key of its section",
              QStringLiteral("[A]\r\nk1=1\r\n\r\n; Notiz\r\n[B]\r\nb=2\r\n"),
              QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("3"),
              QStringLiteral("[A]\r\nk1=1\r\nk3=3\r\n\r\n; Notiz\r\n[B]\r\nb=2\r\n")},
    WriteCase{"new key in a section without keys",
              QStringLiteral("[A]\r\n[B]\r\n"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"),
              QStringLiteral("[A]\r\nk=v\r\n[B]\r\n")},
    WriteCase{"new section at the end",
              QStringLiteral("[A]\r\nk=1\r\n\r\n"), QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("2"),
              QStringLiteral("[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n")},
    WriteCase{"last line without line end",
              QStringLiteral("[A]\r\nk=1"), QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("2"),
              QStringLiteral("[A]\r\nk=1\r\nj=2\r\n")},
    WriteCase{"a file with LF line ends keeps them",
              QStringLiteral("[A]\nk=1\n"), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("y"),
              QStringLiteral("[A]\nk=1\n[B]\nx=y\n")},
    WriteCase{"new file", QString(), QStringLiteral(" A "), QStringLiteral(" k "), QStringLiteral("v"),
              QStringLiteral("[A]\r\nk=v\r\n")},
    WriteCase{"empty file", QStringLiteral(""), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral(""),
              QStringLiteral("[A]\r\nk=\r\n")},
    WriteCase{"line breaks in a value become blanks",
              QStringLiteral("[A]\r\nk=1\r\n"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("a\r\nb"),
              QStringLiteral("[A]\r\nk=a  b\r\n")},
    WriteCase{"a commented key is not the key",
              QStringLiteral("[A]\r\n;k=alt\r\n"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("neu"),
              QStringLiteral("[A]\r\nk=neu\r\n;k=alt\r\n")}));

TEST_F(IniFileTest, WrittenValueReadsBack)
{
    // Colon, comma and inner blanks must all survive, since none of them has a meaning inside a
    // value.
    const QString value = QStringLiteral("Tarvenik DX-1: USB Version 1,05 PID 2A01");
    ASSERT_TRUE(ini.writeString(QStringLiteral("Schnittstelle"), QStringLiteral("Info"), value));
    EXPECT_EQ(ini.readString(QStringLiteral("schnittstelle"), QStringLiteral("INFO"), QString()), value);
}

// Names that writeString must refuse.
struct BadNameCase {
    const char* what;
    QString section;
    QString key;
};

void PrintTo(const BadNameCase& c, std::ostream* os) { *os << c.what; }

class IniBadNameTest : public IniFileTest, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(IniBadNameTest, RefusedAndFileUntouched)
{
    const QByteArray before = "[A]\r\nk=1\r\n";
    put(before);
    const BadNameCase& c = GetParam();
    EXPECT_FALSE(ini.writeString(c.section, c.key, QStringLiteral("v"))) << c.what;
    // Refusal has to come before anything is written; a false result with a changed file would
    // still be a failure.
    EXPECT_EQ(bytes(), before) << c.what;
}

// Written out, these names would read back as something else. Section "A]B" would give "[A]B]",
// which reads as section A because the rest of a header line is ignored. Key "k=x" would give
// "k=x=v", which is key k with value "x=v". ";k" would become a comment and "[k]" a section
// header, and a line break would split the line in two. The section of two blanks is empty once
// trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, IniBadNameTest, ::testing::Values(
    BadNameCase{"empty section", QStringLiteral("  "), QStringLiteral("k")},
    BadNameCase{"empty key", QStringLiteral("A"), QString()},
    BadNameCase{"] in section", QStringLiteral("A]B"), QStringLiteral("k")},
    BadNameCase{"= in key", QStringLiteral("A"), QStringLiteral("k=x")},
    BadNameCase{"line break in key", QStringLiteral("A"), QStringLiteral("k\nx")},
    BadNameCase{"line break in section", QStringLiteral("A\r\nB"), QStringLiteral("k")},
    BadNameCase{"key like a comment", QStringLiteral("A"), QStringLiteral(";k")},
    BadNameCase{"key like a section", QStringLiteral("A"), QStringLiteral("[k]")}));

// ---- Encodings -----------------------------------------------------------------------

// A file as the Windows program writes it: Windows-1252, CRLF.
const QByteArray kWindowsFile =
    "[Info]\r\nFirma=Tarvenik Messtechnik GmbH\r\n"
    "; Gr\xF6\xDF" "e in \x80 und \x84Zitat\x93\r\n"
    "[Z\xE4hlrichtung]\r\nNormal X=true\r\nUmkehr X=false\r\n"
    "[Periodenl\xE4nge]\r\nPeriodenl\xE4nge X=0,004\r\nPeriodenl\xE4nge Y=1\r\n";

TEST_F(IniFileTest, WindowsFileLoadsWithUmlautNames)
{
    // These bytes are not valid UTF-8: 0xE4 opens a three-byte sequence, but a plain letter h
    // follows it.
    put(kWindowsFile);
    EXPECT_EQ(ini.readString(QStringLiteral("Zählrichtung"), QStringLiteral("Normal X"), QString()), QStringLiteral("true"));
    EXPECT_EQ(ini.readString(QStringLiteral("Periodenlänge"), QStringLiteral("Periodenlänge X"), QString()),
              QStringLiteral("0,004"));
}

TEST_F(IniFileTest, WindowsFileRoundTripsExceptTheChangedValue)
{
    put(kWindowsFile);
    ASSERT_TRUE(ini.writeString(QStringLiteral("Periodenlänge"), QStringLiteral("Periodenlänge X"), QStringLiteral("0,002")));
    QByteArray expected = kWindowsFile;
    // QByteArray::replace changes every match, which is fine because "X=0,004" occurs once. All
    // other bytes must stay, including 0x80, 0x84 and 0x93 in the comment, where Windows-1252 and
    // Latin-1 differ.
    expected.replace("X=0,004", "X=0,002");
    EXPECT_EQ(bytes(), expected);
}

TEST_F(IniFileTest, WritesWindows1252)
{
    put(kWindowsFile);
    // € has a byte in Windows-1252 and Ω has none. The write still succeeds, with a question mark
    // in place of Ω.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Info"), QStringLiteral("Firma"), QStringLiteral("Müller € Ω")));
    EXPECT_TRUE(bytes().contains("Firma=M\xFCller \x80 ?\r\n"));
    // The replacement is final: the question mark is in the file, so Ω can't be read back.
    EXPECT_EQ(ini.readString(QStringLiteral("Info"), QStringLiteral("Firma"), QString()), QStringLiteral("Müller € ?"));
}

TEST_F(IniFileTest, AsciiFileTurnsWindows1252WhenAnUmlautIsWritten)
{
    put("[A]\r\nk=1\r\n");
    ASSERT_TRUE(ini.writeString(QStringLiteral("Zählrichtung"), QStringLiteral("Normal X"), QStringLiteral("ä")));
    // The ASCII part reads the same in either encoding, so the first umlaut settles it: ä is
    // written as the single byte 0xE4, not as the UTF-8 pair 0xC3 0xA4. The new section also takes
    // over the CR LF line ends.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nk=1\r\n[Z\xE4hlrichtung]\r\nNormal X=\xE4\r\n"));
}

// The parameter says whether the file starts with the UTF-8 byte order mark.
class IniUtf8Test : public IniFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IniUtf8Test, Utf8FileReadAndKeptAsUtf8)
{
    // Without the mark, the content alone has to show that the file is UTF-8.
    const QByteArray mark = GetParam() ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArray body = QStringLiteral("[Zählrichtung]\nNormal X=true\n[Größe]\nk=ö\n").toUtf8();
    put(mark + body);
    EXPECT_EQ(ini.readString(QStringLiteral("zählrichtung"), QStringLiteral("normal x"), QString()), QStringLiteral("true"));
    EXPECT_EQ(ini.readString(QStringLiteral("Größe"), QStringLiteral("k"), QString()), QStringLiteral("ö"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Größe"), QStringLiteral("k"), QStringLiteral("ü")));
    // The mark is neither added nor dropped, the LF line ends stay, and ü is written as two bytes.
    EXPECT_EQ(bytes(), mark + QStringLiteral("[Zählrichtung]\nNormal X=true\n[Größe]\nk=ü\n").toUtf8());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMark, IniUtf8Test, ::testing::Bool());

TEST_F(IniFileTest, MarkedFileWithInvalidUtf8KeepsItsBytes)
{
    // The mark promises UTF-8, but 0xE4 followed by a carriage return is not a valid sequence.
    const QByteArray before = "\xEF\xBB\xBF[A]\r\nk=\xE4\r\nj=1\r\n";
    put(before);
    // The byte is read as Windows-1252. Section [A] must also be found although the mark stands
    // directly before its bracket.
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("ä"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("2")));
    // Changing j must leave both the mark and the stray 0xE4 as they were; decoding as UTF-8 and
    // writing back would have lost that byte.
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[A]\r\nk=\xE4\r\nj=2\r\n"));
}

// ---- Windows-1252 codec --------------------------------------------------------------

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = decodeCp1252(all);
    // One character per byte, including the zero byte and those Windows-1252 leaves unassigned.
    ASSERT_EQ(text.size(), 256);
    // This holds only if no two bytes share a character and none decodes to something the encoder
    // doesn't know.
    EXPECT_EQ(encodeCp1252(text), all);
}

TEST(Cp1252, CharactersOfTheTable)
{
    struct Case {
        char byte;
        char16_t character;
    };
    // Bytes from 0x80 to 0x9F need the table, such as 0x80 for €. The unassigned 0x81 maps to the
    // control character of the same number, U+0081, which keeps it reversible. From 0xA0 up, byte
    // and code point are equal.
    for (const Case c : {Case{'\x80', u'€'}, Case{'\x84', u'„'}, Case{'\x8A', u'Š'}, Case{'\x9F', u'Ÿ'},
                         Case{'\x81', u'\u0081'}, Case{'\xE4', u'ä'}, Case{'\xDF', u'ß'}, Case{'\xA0', u'\u00A0'}}) {
        // The cast through unsigned char makes a failure print 128 for 0x80, and not -128 where
        // char is signed.
        EXPECT_EQ(decodeCp1252(QByteArray(1, c.byte)), QString(QChar(c.character))) << int(static_cast<unsigned char>(c.byte));
        EXPECT_EQ(encodeCp1252(QString(QChar(c.character))), QByteArray(1, c.byte));
    }
}

TEST(Cp1252, UnknownCharactersBecomeQuestionMarks)
{
    // Passing U+0080 through as byte 0x80 would turn it into € on the next read.
    EXPECT_EQ(encodeCp1252(QStringLiteral("a\u0080b")), QByteArray("a?b")) << "U+0080 is not the euro sign's byte";
    // U+0100 would catch an encoder that just cuts off the high byte, since that would leave a
    // zero byte.
    EXPECT_EQ(encodeCp1252(QStringLiteral("Ω\u0100")), QByteArray("??"));
    EXPECT_EQ(encodeCp1252(QString::fromUtf8("x\xF0\x9F\x94\xA7y")), QByteArray("x?y")) << "one mark per surrogate pair";
    // A high surrogate with no partner at the very end of the text, where looking ahead for the
    // second half must not run past the end.
    EXPECT_EQ(encodeCp1252(QString(QChar(0xD800))), QByteArray("?")) << "lone surrogate";
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST(MessageTexts, CarriageReturnsBreakLines)
{
    // Each lone carriage return is a break of its own, so two in a row keep the blank line between
    // the paragraphs.
    EXPECT_EQ(withLineBreaks(QStringLiteral("Tooldaten wurden geändert !\r\rSoll")),
              QStringLiteral("Tooldaten wurden geändert !\n\nSoll"));
    // Replacing each carriage return on its own would leave "a\n\nb" here, one blank line too
    // many.
    EXPECT_EQ(withLineBreaks(QStringLiteral("a\r\nb")), QStringLiteral("a\nb")) << "CR LF is one break";
}

}  // namespace
}  // namespace sorvana
