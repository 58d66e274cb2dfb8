#pragma once
// Replacing a file as a whole: the new bytes go to a temporary file beside it, which
// then takes the file's place, so a failed write leaves the previous file whole.

#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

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

// The same for a file written piece by piece: the pieces go to the temporary file, which
// takes the file's place at commit(). A piece that cannot be written, a failed commit, and
// a replacement dropped before its commit leave the old file unchanged.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the file may not be replaced or the temporary file cannot be made.
    bool open();
    bool write(const QByteArray& bytes);
    bool commit();

private:
    QString path_;
    std::unique_ptr<QSaveFile> file_;
};

}  // namespace sorvana
