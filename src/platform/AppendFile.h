#pragma once
// A file that only grows: every append is written through to the disk before it returns,
// so a power cut can cut off at most the append under way. Plus the two other file
// operations a journal needs: reading it whole and setting a damaged one aside.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <optional>

namespace sorvana {

class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens `path` for appending; the file must exist. False when it cannot be written.
    bool open(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    // Writes `bytes` at the end, flushes and syncs them to the disk. False on any failure.
    bool append(const QByteArray& bytes);
    qint64 size() const { return file_.isOpen() ? file_.size() : 0; }
    void close();

private:
    QFile file_;
};

// The whole file, or nothing when it cannot be read or is larger than `limit` bytes.
// `tooLarge` is set when the file was there but too large.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 limit, bool* tooLarge = nullptr);

// Renames `path` to a name beside it that tells when it was set aside
// ("<name>.<yyyyMMdd-HHmmss>.alt", numbered when taken). The new path, or empty when the
// file could not be renamed.
QString setFileAside(const QString& path, const QDateTime& now);

}  // namespace sorvana
