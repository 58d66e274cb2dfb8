#pragma once
// Saving and opening a tool table: the tool file (".tol", the forty numbers as 320 bytes of
// little-endian doubles, diameters first) and the ten note files "<base>Tol<n>.mem" next
// to it, where the base is the tool file's bare name without its last four characters.

#include "platform/TableFiles.h"
#include "tools/ToolTable.h"

#include <QString>
#include <QStringList>

namespace sorvana {

inline constexpr int kToolFileDoubles = 4 * kToolCount;  // 320 bytes

// The file name without its folder (what follows the last "/" or "\").
QString bareFileName(const QString& path);
// The note file of tool 1..10 of a tool file, in the tool file's folder.
QString toolNotePath(const QString& toolFilePath, int tool);

struct ToolSaveResult {
    bool toolFileWritten = false;  // the forty numbers are in the tool file
    FileFailure failure;           // the first failure; the save stopped there
    QString bareName;              // of the tool file
};
// Writes the tool file, then the notes of tools 1 to 10. The numbers are those of the
// entry texts as the recompute checks them (taken into the table first, arithmetic shown
// as its result); a text the check rejects fails the save with the check's message
// before anything is written. toolDataChanged is cleared only when every file was
// written; a failed save leaves it as it was. Once the tool file is written it is the
// table's filePath.
ToolSaveResult saveToolFile(ToolTable& table, const QString& path);

struct ToolOpenResult {
    bool numbersLoaded = false;  // numbers and entry texts were taken from the tool file
    FileFailure failure;         // the open stopped there
    QString bareName;            // of the tool file
};
// Reads the tool file; one that cannot be read or is shorter than 320 bytes changes
// nothing. Otherwise every number and its entry text (general number format) is taken
// over, the file becomes the table's filePath, then the notes are read. A note file that
// cannot be read is written from the note as it stands; when that fails too, the notes of
// the following tools are not read.
ToolOpenResult openToolFile(ToolTable& table, const QString& path);

}  // namespace sorvana
