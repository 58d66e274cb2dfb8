#include "tools/ToolFiles.h"

#include "core/NumberText.h"
#include "tools/ToolRecompute.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sorvana {

QString bareFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString toolNotePath(const QString& toolFilePath, int tool)
{
    // Always in the tool file's own folder, whatever the working directory is.
    const QString folder = QFileInfo(toolFilePath).absolutePath();
    return QDir(folder).filePath(noteBaseName(toolFilePath) + QStringLiteral("Tol%1.mem").arg(tool));
}

ToolSaveResult saveToolFile(ToolTable& table, const QString& path)
{
    ToolSaveResult result;
    result.bareName = bareFileName(path);
    // The numbers the entries show, whether or not a recompute has taken them over yet.
    const ToolEntriesCheck check = checkToolEntries(table);
    if (!check.resets.empty()) {
        result.failure = check.messages.front();
        return result;
    }
    applyToTable(check, table);
    const auto numbers = table.fileOrder();
    result.failure = writeDoublesFile(path, std::vector<double>(numbers.begin(), numbers.end()));
    if (result.failure)
        return result;
    result.toolFileWritten = true;
    table.setFilePath(path);
    for (int t = 1; t <= kToolCount; ++t) {
        result.failure = writeNoteFile(toolNotePath(path, t), table.note(t));
        if (result.failure)
            return result;
    }
    table.setToolDataChanged(false);
    return result;
}

ToolOpenResult openToolFile(ToolTable& table, const QString& path)
{
    ToolOpenResult result;
    result.bareName = bareFileName(path);
    const DoublesRead read = readDoublesFile(path, kToolFileDoubles);
    if (read.failure) {
        result.failure = read.failure;
        return result;
    }
    for (int t = 1; t <= kToolCount; ++t) {
        for (ToolField f : kToolFields) {
            const double v = read.values[static_cast<size_t>(fileIndex({t, f}))];
            table.setValue(t, f, v);
            table.setText(t, f, formatGeneral(v));
        }
    }
    result.numbersLoaded = true;
    table.setFilePath(path);
    if (noteBaseName(path).isEmpty())
        return result;
    for (int t = 1; t <= kToolCount; ++t) {
        const QString notePath = toolNotePath(path, t);
        const NoteRead note = readNoteFile(notePath);
        if (!note.failure) {
            table.setNote(t, note.note);
            continue;
        }
        // Missing or unreadable: the note as it stands goes into that file, so the next
        // open of this tool file finds it.
        result.failure = writeNoteFile(notePath, table.note(t));
        if (result.failure)
            return result;
    }
    return result;
}

}  // namespace sorvana
