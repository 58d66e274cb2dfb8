// POSIX password files: opened without following into a FIFO's wait (non-blocking), then
// checked on the open file itself, so a file swapped between check and read is no gap.
#ifndef _WIN32

#include "platform/SecretFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvana {

namespace {

// Closes the file on every return path of readSecretFile.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

SecretFileRead readSecretFile(const QString& path)
{
    SecretFileRead result;
    Descriptor file;
    const QByteArray name = QFile::encodeName(path);
    do {
        // O_NOCTTY keeps a path that names a terminal from becoming the controlling terminal of
        // the process.
        file.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (file.fd < 0 && errno == EINTR);
    struct stat info {};
    // The order matters: fstat must have filled info before its type and size are tested.
    // Directories, pipes and devices are refused here.
    if (path.isEmpty() || file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_size > kSecretFileMaxSize) {
        result.message = secretFileUnreadableMessage(path);
        return result;
    }
    // Mode 0640 is refused for its group bit; 0600 passes.
    if ((info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        result.message = secretFileReadableByOthersMessage(path);
        return result;
    }
    QByteArray bytes;
    char piece[512];
    for (;;) {
        const ssize_t n = ::read(file.fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.message = secretFileUnreadableMessage(path);
            return result;
        }
        if (n == 0)
            break;
        bytes.append(piece, n);
        // Checked again while reading, since the file can grow after fstat: 4096 bytes are
        // accepted, 4097 are not.
        if (bytes.size() > kSecretFileMaxSize) {
            result.message = secretFileUnreadableMessage(path);
            return result;
        }
    }
    // Content "abc\r\ndef" gives "abc"; without a line feed the whole content is the line.
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end >= 0 ? bytes.left(end) : bytes;
    if (line.endsWith('\r'))
        line.chop(1);
    result.secret = line;
    return result;
}

}  // namespace sorvana

#endif
