#include "platform/TableFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <cstring>

namespace sorvana {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeMark("\xFF\xFE", 2);
const QByteArray kUtf16BeMark("\xFE\xFF", 2);

FileFailure writeAtomically(const QString& path, const QByteArray& bytes)
{
    if (!replaceFile(path, bytes))
        return cannotWriteFileMessage(path);
    return std::nullopt;
}

// The file's own mark is taken off before; a second mark behind it is part of the text
// (the decoder would otherwise swallow it, and the text would not be written back).
QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QByteArray encodeWith(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder(text);
}

// Every kind of line break becomes CR LF: CR LF, a lone CR or LF, and the line and
// paragraph separators, which a memo shows as line breaks too.
QString withCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

bool startsWithMark(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Mark) || bytes.startsWith(kUtf16LeMark) || bytes.startsWith(kUtf16BeMark);
}

}  // namespace

QString cannotReadFileMessage(const QString& path)
{
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path));
}

QString fileTooShortMessage(const QString& path)
{
    return QStringLiteral("Die Datei %1 ist zu kurz: Lesen über das Dateiende hinaus.").arg(QDir::toNativeSeparators(path));
}

QString cannotWriteFileMessage(const QString& path)
{
    return QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(path));
}

DoublesRead readDoublesFile(const QString& path, int count)
{
    DoublesRead result;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        result.failure = cannotReadFileMessage(path);
        return result;
    }
    const qint64 wanted = qint64(count) * 8;
    const QByteArray bytes = in.read(wanted);
    if (bytes.size() < wanted) {
        result.failure = fileTooShortMessage(path);
        return result;
    }
    result.values.resize(count);
    for (int i = 0; i < count; ++i) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + i * 8);
        std::memcpy(&result.values[i], &bits, 8);
    }
    return result;
}

FileFailure writeDoublesFile(const QString& path, const std::vector<double>& values)
{
    QByteArray bytes(qsizetype(values.size()) * 8, Qt::Uninitialized);
    for (size_t i = 0; i < values.size(); ++i) {
        quint64 bits = 0;
        std::memcpy(&bits, &values[i], 8);
        qToLittleEndian<quint64>(bits, bytes.data() + i * 8);
    }
    return writeAtomically(path, bytes);
}

NoteRead decodeNote(const QByteArray& bytes)
{
    NoteRead result;
    QString text;
    if (bytes.startsWith(kUtf8Mark)) {
        result.note.encoding = NoteEncoding::Utf8Bom;
        text = decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith(kUtf16LeMark)) {
        result.note.encoding = NoteEncoding::Utf16LeBom;
        text = decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith(kUtf16BeMark)) {
        result.note.encoding = NoteEncoding::Utf16BeBom;
        text = decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    } else {
        text = decodeCp1252(bytes);
    }
    result.note.text = withCrLf(text);
    if (result.note.text.endsWith(QStringLiteral("\r\n"))) {
        result.note.text.chop(2);
        result.note.finalLineBreak = true;
    }
    return result;
}

NoteRead readNoteFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        NoteRead failed;
        failed.failure = cannotReadFileMessage(path);
        return failed;
    }
    return decodeNote(in.readAll());
}

QByteArray encodeNote(const NoteText& note)
{
    const QString text = withCrLf(note.text) + (note.finalLineBreak ? QStringLiteral("\r\n") : QString());
    switch (note.encoding) {
    case NoteEncoding::Utf8Bom:
        return kUtf8Mark + encodeWith(QStringConverter::Utf8, text);
    case NoteEncoding::Utf16LeBom:
        return kUtf16LeMark + encodeWith(QStringConverter::Utf16LE, text);
    case NoteEncoding::Utf16BeBom:
        return kUtf16BeMark + encodeWith(QStringConverter::Utf16BE, text);
    case NoteEncoding::Ansi:
        break;
    }
    // A character the code page does not have would come back as '?', and bytes that
    // begin like a mark ("ï»¿", "ÿþ", "þÿ" at the start) would be read in another
    // encoding: such a note is written in UTF-8 with its mark instead, which every reader
    // of notes takes as such.
    QByteArray ansi = encodeCp1252(text);
    if (decodeCp1252(ansi) != text || startsWithMark(ansi))
        return kUtf8Mark + encodeWith(QStringConverter::Utf8, text);
    return ansi;
}

FileFailure writeNoteFile(const QString& path, const NoteText& note)
{
    return writeAtomically(path, encodeNote(note));
}

QString noteBaseName(const QString& filePath)
{
    // The bare name is what follows the last separator of either kind.
    const qsizetype slash = std::max(filePath.lastIndexOf(QLatin1Char('/')), filePath.lastIndexOf(QLatin1Char('\\')));
    const QString bare = filePath.mid(slash + 1);
    if (bare.size() <= 3)
        return bare;
    return bare.left(bare.size() - 4);
}

}  // namespace sorvana
