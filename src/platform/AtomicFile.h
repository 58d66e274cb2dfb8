#pragma once
// Replacing a file as a whole: the new bytes go to a temporary file beside it, which
// then takes the file's place, so a failed write leaves the previous file whole.

#include <QByteArray>
#include <QString>

namespace sorvana {

// The file (when it exists) and its folder may be written. Judged by the permission
// bits as well, so that a user who may override them (root) still leaves a read-only
// file or folder alone.
bool mayReplace(const QString& path);

// Replaces the file with `bytes`; false when it could not, the old file then unchanged.
bool replaceFile(const QString& path, const QByteArray& bytes);

// Removes the file; true as well when there is none. False when the file or its folder may
// not be written (judged as mayReplace does) or the removal failed.
bool removeFile(const QString& path);

// Writes `bytes` over the existing file in place: for a file that may be written in a
// folder that may not (where replaceFile cannot put a new file). Not atomic: a crash in
// the middle leaves the file cut short. False when the file is missing or may not be written.
bool overwriteFile(const QString& path, const QByteArray& bytes);

}  // namespace sorvana
