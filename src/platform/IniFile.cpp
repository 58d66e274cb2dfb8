/*
 * Reads and writes single values of an INI file by treating it as a list of lines that can be put
 * together again unchanged. Both public methods load the bytes with size and state checks, parse
 * them into a Document and let locate find the section and key. Reading then cleans up the text
 * behind "="; writing changes or inserts lines, serializes the Document and replaces the file. The
 * Document carries byte-order mark, encoding and line ends along, so untouched lines keep their
 * bytes.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <utility>

namespace sorvana {

namespace {

// ---- The file as lines -------------------------------------------------------------

enum class Encoding { Cp1252, Utf8 };

struct Line {
    QString text;    // without its line end
    QString ending;  // "\r\n", "\n", or empty for a last line without one
};

struct Document {
    QByteArray byteOrderMark;
    Encoding encoding = Encoding::Cp1252;
    QList<Line> lines;
    QString newline = QStringLiteral("\r\n");  // line end for added lines
};

const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF", 3);

bool hasNonAscii(QByteArrayView bytes)
{
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    }
    return false;
}

// UTF-8 only when encoding the decoded text gives back exactly the same bytes.
bool decodeUtf8Exactly(QByteArrayView bytes, QString& text)
{
    text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes;
}

// Plain ASCII without a mark is reported as Cp1252, which also decides how a non-ASCII value added
// later is written. A single byte 0xE4 is no valid UTF-8: it decodes to the replacement character,
// which encodes to three other bytes, so the text falls back to Cp1252. A marked file with invalid
// UTF-8 falls back in the same way, and its mark is still kept.
QString decodeText(QByteArrayView body, bool markedUtf8, Encoding& encoding)
{
    QString text;
    if ((markedUtf8 || hasNonAscii(body)) && decodeUtf8Exactly(body, text)) {
        encoding = Encoding::Utf8;
        return text;
    }
    encoding = Encoding::Cp1252;
    return decodeCp1252(body);
}

// Joining text and ending of the lines gives back the input exactly, which serialize relies on.
// "a\r\nb" becomes "a" with "\r\n" and "b" with an empty ending. A "\r" without "\n" stays inside
// the text, and a final line end adds no empty line.
QList<Line> splitLines(const QString& text)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            lines.append({text.mid(start), QString()});
            break;
        }
        const bool crlf = lf > start && text[lf - 1] == QLatin1Char('\r');
        const qsizetype end = crlf ? lf - 1 : lf;
        lines.append({text.mid(start, end - start), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
        start = lf + 1;
    }
    return lines;
}

Document parseDocument(const QByteArray& bytes)
{
    Document doc;
    QByteArrayView body(bytes);
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        doc.byteOrderMark = kUtf8ByteOrderMark;
        body = body.sliced(kUtf8ByteOrderMark.size());
    }
    doc.lines = splitLines(decodeText(body, !doc.byteOrderMark.isEmpty(), doc.encoding));
    // The first line end found decides for added lines, even when the file mixes both kinds.
    // Without one, as in an empty file, CRLF stays.
    for (const Line& line : std::as_const(doc.lines)) {
        if (!line.ending.isEmpty()) {
            doc.newline = line.ending;
            break;
        }
    }
    return doc;
}

QByteArray serialize(const Document& doc)
{
    QString text;
    for (const Line& line : doc.lines)
        text += line.text + line.ending;
    return doc.byteOrderMark + (doc.encoding == Encoding::Utf8 ? text.toUtf8() : encodeCp1252(text));
}

// ---- Lines as sections and keys -----------------------------------------------------

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
        || c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QChar(0x1A);
}

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// The name is a view into the classified line, so it must not be used after that line's text has
// changed or gone.
struct LineInfo {
    enum Kind { Other, Section, Key } kind = Other;
    QStringView name;          // within the line's text
    qsizetype valueStart = 0;  // Key: first character after "="
};

// "[name]" is a section (text after "]" ignored), "name=value" a key; comments (";"),
// blank lines, lines without "=" and a "[" without "]" and without "=" are other lines.
LineInfo classify(QStringView text)
{
    qsizetype p = 0;
    while (p < text.size() && isBlank(text[p]))
        ++p;
    if (p == text.size() || text[p] == QLatin1Char(';'))
        return {};
    if (text[p] == QLatin1Char('[')) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), p + 1);
        if (close >= 0)
            return {LineInfo::Section, trimBlanks(text.sliced(p + 1, close - p - 1)), 0};
    }
    // For "  Speed = 12" the name starts at 2 and "=" is at 8, so the name is "Speed" and
    // valueStart is 9. A "[" without "]" also gets here: "[a=1" is a key named "[a", while "[a]=1"
    // was already taken as a section.
    const qsizetype equals = text.indexOf(QLatin1Char('='), p);
    if (equals < 0)
        return {};
    return {LineInfo::Key, trimBlanks(text.sliced(p, equals - p)), equals + 1};
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Location {
    qsizetype section = -1;  // header line of the first section of that name
    qsizetype key = -1;      // first line of the key in that section
    qsizetype keyValueStart = 0;
    qsizetype lastKey = -1;  // last key line of that section
};

// Finds the place of a key in one pass. Fields stay -1 for what was not found, and setValue
// chooses between changing and adding by them. Of duplicate keys the first one counts, but lastKey
// moves on to the last key line of any name.
Location locate(const Document& doc, const QString& section, const QString& key)
{
    Location loc;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const LineInfo info = classify(doc.lines[i].text);
        if (info.kind == LineInfo::Section) {
            // The next header ends the search, even one with the same name, so keys in a repeated
            // section are not seen.
            if (loc.section >= 0)
                break;
            if (sameName(info.name, section))
                loc.section = i;
        } else if (info.kind == LineInfo::Key && loc.section >= 0) {
            loc.lastKey = i;
            if (loc.key < 0 && sameName(info.name, key)) {
                loc.key = i;
                loc.keyValueStart = info.valueStart;
            }
        }
    }
    return loc;
}

// Takes off one pair only, and only when both ends match: "'a'" gives "a", while a single quote
// character alone stays. The caller trims before this, so blanks inside the quotes survive.
QString withoutEnclosingQuotes(const QString& value)
{
    const bool quoted = value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

bool isWritableSectionName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char(']')) && !hasLineBreak(name);
}

// Expects a trimmed name. A name that breaks these rules would be classified differently when read
// back: ";a=1" is a comment, and "a=b=1" is the key "a" with the value "b=1".
bool isWritableKeyName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('=')) && !hasLineBreak(name)
        && !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('['));
}

// ---- Changing the lines -------------------------------------------------------------

void insertLine(Document& doc, qsizetype at, const QString& text)
{
    // A last line without a line end gets one first; otherwise the new line would be glued to it.
    if (at > 0 && doc.lines[at - 1].ending.isEmpty())
        doc.lines[at - 1].ending = doc.newline;
    doc.lines.insert(at, Line{text, doc.newline});
}

// Keeps the key line up to "=" and the blanks after it, and puts the value behind them.
void replaceValue(Line& line, qsizetype valueStart, const QString& value)
{
    // With the value 15, "Speed = 12" becomes "Speed = 15": valueStart is 7 and the blank moves p
    // to 8. Everything after that point is dropped, including text behind the old value.
    qsizetype p = valueStart;
    while (p < line.text.size() && (line.text[p] == QLatin1Char(' ') || line.text[p] == QLatin1Char('\t')))
        ++p;
    line.text = line.text.left(p) + value;
}

void setValue(Document& doc, const QString& section, const QString& key, const QString& value)
{
    const Location loc = locate(doc, section, key);
    if (loc.key >= 0) {
        replaceValue(doc.lines[loc.key], loc.keyValueStart, value);
        return;
    }
    const QString keyLine = key + QLatin1Char('=') + value;
    if (loc.section >= 0) {
        insertLine(doc, (loc.lastKey >= 0 ? loc.lastKey : loc.section) + 1, keyLine);
        return;
    }
    insertLine(doc, doc.lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
    insertLine(doc, doc.lines.size(), keyLine);
}

// ---- The file on disk ---------------------------------------------------------------

enum class FileState { Missing, Readable, Unusable };

struct FileBytes {
    FileState state = FileState::Missing;
    QByteArray bytes;
};

// Missing and Unusable are kept apart because writeString starts a new file for the first but must
// refuse the second, or it would replace content it could not read.
FileBytes readFileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {FileState::Missing, {}};
    // A file of exactly kMaxFileSize bytes is still accepted, here and in the loop below.
    if (!info.isFile() || info.size() > IniFile::kMaxFileSize)
        return {FileState::Unusable, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileState::Unusable, {}};
    // In pieces, so that a file that grows while it is read still cannot exceed the limit.
    QByteArray bytes;
    char piece[16 * 1024];
    qint64 n = 0;
    while ((n = file.read(piece, sizeof piece)) > 0) {
        bytes.append(piece, n);
        if (bytes.size() > IniFile::kMaxFileSize)
            return {FileState::Unusable, {}};
    }
    // A read error makes the whole file unusable; a partly read file must not be written back, as
    // its remaining lines would be lost.
    if (n < 0)
        return {FileState::Unusable, {}};
    return {FileState::Readable, bytes};
}

}  // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString sectionName = trimBlanks(section).toString();
    const QString keyName = trimBlanks(key).toString();
    if (sectionName.isEmpty() || keyName.isEmpty())
        return defaultValue;
    const FileBytes file = readFileBytes(path_);
    if (file.state != FileState::Readable)
        return defaultValue;
    const Document doc = parseDocument(file.bytes);
    const Location loc = locate(doc, sectionName, keyName);
    if (loc.key < 0)
        return defaultValue;
    // Blanks are trimmed before the quotes are removed, since a quote is recognized only at the
    // very ends of the value.
    const QString& text = doc.lines[loc.key].text;
    return withoutEnclosingQuotes(trimBlanks(QStringView(text).sliced(loc.keyValueStart)).toString());
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = trimBlanks(section).toString();
    const QString keyName = trimBlanks(key).toString();
    if (!isWritableSectionName(sectionName) || !isWritableKeyName(keyName) || !mayReplace(path_))
        return false;
    const FileBytes file = readFileBytes(path_);
    if (file.state == FileState::Unusable)
        return false;
    // For a missing file the bytes are empty, which gives a Document without lines in Cp1252 with
    // CRLF; setValue then adds the header and the key.
    Document doc = parseDocument(file.bytes);
    QString oneLineValue = value;
    // A line break left in the value would split it into further lines that could be read as keys
    // or sections. "\r\n" becomes two blanks.
    oneLineValue.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setValue(doc, sectionName, keyName, oneLineValue);
    return replaceFile(path_, serialize(doc));
}

}  // namespace sorvana
