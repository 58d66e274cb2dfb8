#pragma once
// The files in which the operator keeps a table: a binary file of little-endian doubles
// and the text files of the rows' notes. Every write replaces the file atomically, so a
// failed save leaves the previous file whole. Failures come back as German texts that
// name the file.

#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

// How a note file is encoded. A note never read from a file is written as Ansi.
enum class NoteEncoding { Ansi, Utf8Bom, Utf16LeBom, Utf16BeBom };

struct NoteText {
    QString text;  // lines separated by "\r\n"
    NoteEncoding encoding = NoteEncoding::Ansi;
    // The file ended its last line with a line break: the memo shows no empty line for
    // it, and the note is written back with it.
    bool finalLineBreak = false;
    bool operator==(const NoteText&) const = default;
};

// A file operation's outcome: empty when it worked, else the message for the operator.
using FileFailure = std::optional<QString>;

// Reads the first `count` doubles of the file; fewer bytes than count x 8 is a failure.
struct DoublesRead {
    std::vector<double> values;  // exactly `count` values when `failure` is empty
    FileFailure failure;
};
DoublesRead readDoublesFile(const QString& path, int count);
// Writes the values as little-endian doubles, nothing else.
FileFailure writeDoublesFile(const QString& path, const std::vector<double>& values);

// Reads a note: a UTF-8 or UTF-16 byte-order mark selects that encoding (kept in the
// result), otherwise Windows-1252. A lone CR or LF, and the line and paragraph separators
// U+2028 and U+2029, count as line breaks; one after the last line is finalLineBreak.
struct NoteRead {
    NoteText note;
    FileFailure failure;
};
NoteRead readNoteFile(const QString& path);
NoteRead decodeNote(const QByteArray& bytes);
// Writes the note in its encoding, with its byte-order mark, lines separated by CR LF. An
// Ansi note that Windows-1252 cannot carry (a character it does not have, or bytes that
// would begin like a byte-order mark) is written as UTF-8 with its mark.
FileFailure writeNoteFile(const QString& path, const NoteText& note);
QByteArray encodeNote(const NoteText& note);

// Base name of a table file's notes: the bare file name without its last four
// characters ("Platte.nul" -> "Platte"); three characters or fewer stay whole.
QString noteBaseName(const QString& filePath);

// The messages that name a failed file.
QString cannotReadFileMessage(const QString& path);
QString fileTooShortMessage(const QString& path);
QString cannotWriteFileMessage(const QString& path);

}  // namespace sorvana
