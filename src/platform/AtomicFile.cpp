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
    if (!mayReplace(path))
        return false;
    QSaveFile out(path);
    // Unbuffered, so that a write the disk cuts short (full, or over a size limit) shows
    // in what write() returns: a buffered one reports every byte taken, and the commit
    // would then put the cut-off file in place of the old one.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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
