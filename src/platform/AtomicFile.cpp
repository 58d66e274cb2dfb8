#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sorvana {

namespace {

// The "user" permission reports what the current user may do, which for root is
// everything; the bits are owner, group and other.
bool isWritableByBits(const QFileInfo& info)
{
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && info.permissions().testAnyFlags(anyWrite);
}

}  // namespace

bool mayReplace(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && (!file.isFile() || !isWritableByBits(file)))
        return false;
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && isWritableByBits(folder);
}

bool replaceFile(const QString& path, const QByteArray& bytes)
{
    FileReplacement out(path);
    return out.open() && out.write(bytes) && out.commit();
}

FileReplacement::FileReplacement(const QString& path) : path_(path) {}

FileReplacement::~FileReplacement()
{
    if (file_ && file_->isOpen())
        file_->cancelWriting();
}

bool FileReplacement::open()
{
    if (!mayReplace(path_))
        return false;
    file_ = std::make_unique<QSaveFile>(path_);
    // Unbuffered, so that a write the disk cuts short (full, or over a size limit) shows
    // in what write() returns: a buffered one reports every byte taken, and the commit
    // would then put the cut-off file in place of the old one.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        file_.reset();
        return false;
    }
    return true;
}

bool FileReplacement::write(const QByteArray& bytes)
{
    if (!file_ || !file_->isOpen())
        return false;
    if (file_->write(bytes) != bytes.size()) {
        file_->cancelWriting();
        return false;
    }
    return true;
}

bool FileReplacement::commit()
{
    return file_ && file_->isOpen() && file_->commit();
}

bool removeFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    return mayReplace(path) && QFile::remove(path);
}

bool overwriteFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || !isWritableByBits(info))
        return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    return out.write(bytes) == bytes.size();
}

}  // namespace sorvana
