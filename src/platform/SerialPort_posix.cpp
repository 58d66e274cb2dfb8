// POSIX serial port: termios, exclusive by flock and TIOCEXCL, waits by poll with a
// wake-up pipe. Reads are non-blocking; a hang-up (POLLHUP, EIO or end of file) marks
// the port gone for good.
#ifndef _WIN32

#include "platform/SerialPort.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sorvana {

struct SerialPort::Impl {
    int fd = -1;
    int wakeRead = -1;   // readable once interruptWaits was called
    int wakeWrite = -1;
    std::atomic<bool> interrupted{false};
    std::atomic<bool> gone{false};
};

namespace {

struct SpeedCode {
    int baud;
    speed_t code;
};

constexpr SpeedCode kSpeeds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                                 {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

bool speedCode(int baud, speed_t& code)
{
    for (const SpeedCode& s : kSpeeds) {
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    }
    return false;
}

int baudOf(speed_t code)
{
    for (const SpeedCode& s : kSpeeds) {
        if (s.code == code)
            return s.baud;
    }
    return 0;
}

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool makePipe(int& readEnd, int& writeEnd)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    for (int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    readEnd = fds[0];
    writeEnd = fds[1];
    return true;
}

// Another program holds the terminal in exclusive mode (a privileged user gets past
// that mode, so it is asked for).
bool heldExclusivelyByOthers(int fd)
{
#ifdef TIOCGEXCL
    int exclusive = 0;
    return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
#else
    (void)fd;
    return false;
#endif
}

// Exclusive against every other opener: flock stops other programs that lock (and a
// second opener in this process), TIOCEXCL stops the rest except a privileged user. A
// port another program holds is left exactly as it is.
bool lockExclusively(int fd)
{
    if (heldExclusivelyByOthers(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (::ioctl(fd, TIOCEXCL) != 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return true;
}

bool isHangupError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EBADF;
}

}  // namespace

SerialPort::SerialPort() : impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const QString& device)
{
    close();
    if (device.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(device);
    int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!lockExclusively(fd)) {
        ::close(fd);
        return false;
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0 || !makePipe(impl_->wakeRead, impl_->wakeWrite)) {
        ::ioctl(fd, TIOCNXCL);  // the mode this open set
        ::close(fd);
        return false;
    }
    impl_->fd = fd;
    impl_->interrupted = false;
    impl_->gone = false;
    return true;
}

void SerialPort::close()
{
    if (impl_->fd >= 0)
        ::ioctl(impl_->fd, TIOCNXCL);  // the mode would outlive us on a terminal others keep open
    closeQuietly(impl_->fd);
    closeQuietly(impl_->wakeRead);
    closeQuietly(impl_->wakeWrite);
    impl_->gone = false;
}

bool SerialPort::isOpen() const
{
    return impl_->fd >= 0;
}

bool SerialPort::setLineSettings(int baudRate)
{
    speed_t speed;
    termios t{};
    if (impl_->fd < 0 || !speedCode(baudRate, speed) || ::tcgetattr(impl_->fd, &t) != 0)
        return false;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF
                                        | IXANY | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
#ifdef CRTSCTS
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
#endif
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(impl_->fd, TCSANOW, &t) != 0 || ::tcgetattr(impl_->fd, &t) != 0)
        return false;
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(impl_->fd, TIOCMBIC, &modemLines);  // a pseudo-terminal has no modem lines
    return true;
}

int SerialPort::baudRate() const
{
    termios t{};
    if (impl_->fd < 0 || ::tcgetattr(impl_->fd, &t) != 0)
        return 0;
    return baudOf(::cfgetospeed(&t));
}

bool SerialPort::setTimeouts(int readIntervalMs, int totalConstantMs)
{
    // Reads here never block (the reader waits in poll), so the total time-out has no
    // counterpart; the interval becomes the inter-byte timer of a blocking read.
    (void)totalConstantMs;
    termios t{};
    if (impl_->fd < 0 || ::tcgetattr(impl_->fd, &t) != 0)
        return false;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = static_cast<cc_t>(std::min(255, (std::max(0, readIntervalMs) + 99) / 100));
    return ::tcsetattr(impl_->fd, TCSANOW, &t) == 0;
}

void SerialPort::purge()
{
    if (impl_->fd < 0)
        return;
    ::tcflush(impl_->fd, TCOFLUSH);
    ::tcflush(impl_->fd, TCIFLUSH);
}

int SerialPort::bytesWaiting() const
{
    int count = 0;
    if (impl_->fd < 0 || ::ioctl(impl_->fd, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return count;
}

int SerialPort::readByte()
{
    char byte;
    return readBytes(&byte, 1) == 1 ? static_cast<unsigned char>(byte) : -1;
}

int SerialPort::readBytes(char* buffer, int maxCount)
{
    if (impl_->fd < 0 || impl_->gone)
        return -1;
    if (maxCount <= 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(impl_->fd, buffer, static_cast<size_t>(maxCount));
        if (n > 0)
            return static_cast<int>(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        impl_->gone = true;  // end of file or a read error: the device went away
        return -1;
    }
}

bool SerialPort::writeByte(int value)
{
    if (impl_->fd < 0)
        return false;
    const unsigned char byte = static_cast<unsigned char>(value & 0xFF);
    for (;;) {
        const ssize_t n = ::write(impl_->fd, &byte, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && isHangupError(errno))
            impl_->gone = true;
        return false;
    }
}

SerialPort::Wait SerialPort::waitForInput()
{
    for (;;) {
        if (impl_->fd < 0 || impl_->interrupted)
            return Wait::Interrupted;
        if (impl_->gone)
            return Wait::Gone;
        pollfd fds[2] = {{impl_->fd, POLLIN, 0}, {impl_->wakeRead, POLLIN, 0}};
        const int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || impl_->interrupted || fds[1].revents != 0)
            return impl_->interrupted ? Wait::Interrupted : Wait::Gone;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // What arrived before the hang-up is still read; after that the port is gone.
            if (bytesWaiting() > 0)
                return Wait::Ready;
            impl_->gone = true;
            return Wait::Gone;
        }
        if (fds[0].revents & POLLIN)
            return Wait::Ready;
    }
}

void SerialPort::waitForInterrupt()
{
    while (impl_->wakeRead >= 0 && !impl_->interrupted) {
        pollfd wake{impl_->wakeRead, POLLIN, 0};
        if (::poll(&wake, 1, -1) < 0 && errno != EINTR)
            return;
    }
}

void SerialPort::interruptWaits()
{
    impl_->interrupted = true;
    if (impl_->wakeWrite >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(impl_->wakeWrite, &wake, 1);
    }
}

bool SerialPort::isGone() const
{
    return impl_->gone;
}

}  // namespace sorvana

#endif  // !_WIN32
