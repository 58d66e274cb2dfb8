/*
 * Appends to an existing file with a disk sync per call, reads a file whole up to a limit, and
 * renames a file out of the way under a time-stamped name.
 */
#include "platform/AppendFile.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sorvana {

bool AppendFile::open(const QString& path)
{
    // A second open() drops the earlier file even if the new path is then refused.
    close();
    if (!QFileInfo(path).isFile())
        return false;
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

bool AppendFile::append(const QByteArray& bytes)
{
    if (!file_.isOpen())
        return false;
    if (file_.write(bytes) != bytes.size() || !file_.flush())
        return false;
    // flush() only hands the bytes to the system; the sync below makes it write them to the disk.
    const int fd = file_.handle();
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

void AppendFile::close()
{
    if (file_.isOpen())
        file_.close();
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 limit, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asked first, so that a small file does not cost a buffer of the limit's size.
    QByteArray bytes = file.size() > limit ? QByteArray() : file.readAll();
    // The read bytes are measured too, as the file may have grown since its size was asked.
    if (file.size() > limit || bytes.size() > limit) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    // readAll() returns what it got before an error, so a partial read is caught here.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString setFileAside(const QString& path, const QDateTime& now)
{
    const QString stem = path + QLatin1Char('.') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem + QStringLiteral(".alt");
    // Tries ".alt", then "-2.alt", "-3.alt" and so on up to "-1000.alt", then gives up with an
    // empty result.
    for (int n = 2; QFileInfo::exists(target); ++n) {
        if (n > 1000)
            return {};
        target = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".alt");
    }
    return QFile::rename(path, target) ? target : QString();
}

}  // namespace sorvana
