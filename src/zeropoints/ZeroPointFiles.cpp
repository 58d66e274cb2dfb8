/*
 * Moves a zero-point table between memory and disk: one file of thirty doubles plus a note file
 * per row. Saving converts the texts first, then writes the doubles, then the notes. Opening works
 * on a copy of the current table, so whatever a failure leaves unread keeps its present content.
 */
#include "zeropoints/ZeroPointFiles.h"

#include "core/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace sorvana {

namespace {

QString bareFileName(const QString& path)
{
    // lastIndexOf gives -1 for a separator that does not occur; with neither present, slash + 1 is
    // 0 and the whole path is returned.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

}  // namespace

FileFailure saveZeroPointFile(const QString& path, const ZeroPointNumbers& numbers)
{
    return writeDoublesFile(path, std::vector<double>(numbers.begin(), numbers.end()));
}

ZeroPointFileRead loadZeroPointFile(const QString& path)
{
    ZeroPointFileRead result;
    DoublesRead read = readDoublesFile(path, kZeroPointNumbers);
    if (read.failure || read.values.size() != size_t(kZeroPointNumbers)) {
        result.failure = read.failure ? read.failure : FileFailure(fileTooShortMessage(path));
        return result;
    }
    std::copy(read.values.begin(), read.values.end(), result.numbers.begin());
    return result;
}

QString zeroPointNotePath(const QString& zeroPointFilePath, int row)
{
    const QString folder = QFileInfo(zeroPointFilePath).absolutePath();
    return QDir(folder).filePath(noteBaseName(zeroPointFilePath) + QStringLiteral("Nul%1.mem").arg(row));
}

ZeroPointSave saveZeroPointTable(const QString& path, const ZeroPointTable& table)
{
    ZeroPointSave result;
    // Converted before anything is written, so a text that is no number leaves the files on disk
    // untouched.
    const std::optional<ZeroPointNumbers> numbers = table.numbers();
    if (!numbers) {
        result.failure = notANumberMessage();
        return result;
    }
    // Assigns and tests in one step: a failure here ends the save before a note file is written.
    if ((result.failure = saveZeroPointFile(path, *numbers)))
        return result;
    result.fileLabel = bareFileName(path);
    for (int row = 1; row <= kZeroPointRows; ++row) {
        if ((result.failure = writeNoteFile(zeroPointNotePath(path, row), table.entry(row).note)))
            return result;
    }
    return result;
}

ZeroPointOpen openZeroPointTable(const QString& path, const ZeroPointTable& current)
{
    ZeroPointOpen result;
    result.table = current;
    const ZeroPointFileRead read = loadZeroPointFile(path);
    if (read.failure) {
        result.failure = read.failure;
        return result;
    }
    result.loaded = true;
    result.table.filePath = path;
    // setCoordinate marks the copy changed when a formatted number differs from the text held, for
    // example "5" over "5,0".
    for (AxisId axis : kLinearAxes)
        for (int row = 1; row <= kZeroPointRows; ++row)
            result.table.setCoordinate(row, axis, formatGeneral(read.numbers[ZeroPointTable::numberIndex(row, axis)]));
    result.fileLabel = bareFileName(path);
    // Without a base name no note file is read or created; the rows keep their current notes.
    if (noteBaseName(path).isEmpty())
        return result;
    for (int row = 1; row <= kZeroPointRows; ++row) {
        const QString notePath = zeroPointNotePath(path, row);
        const NoteRead note = readNoteFile(notePath);
        if (!note.failure) {
            result.table.setNote(row, note.note);
            continue;
        }
        if ((result.failure = writeNoteFile(notePath, result.table.entry(row).note)))
            return result;
    }
    return result;
}

}  // namespace sorvana
