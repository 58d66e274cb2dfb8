/*
 * Carries bytes between the simulator and the program, over the master of a new pseudo-terminal or
 * over a real serial device, in raw mode and without blocking. One of the two open calls has to
 * succeed before anything is read or written. Outgoing bytes wait in a queue until a flush, which
 * in paced mode writes one byte and returns the time for the next, so the caller has to come back
 * then. Hanging up closes both descriptors, and later flushes do nothing.
 */
#include "BoxLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr auto kByteTime = std::chrono::nanoseconds(520833);  // 10 bits at 19200 baud

// termios speeds are codes, not necessarily the numbers themselves. A speed outside this list
// gives 0, which matches no real baud rate.
int baudOf(speed_t code)
{
    switch (code) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

// Without raw mode the terminal would echo bytes, translate line ends and act on control
// characters, which would spoil a binary exchange.
bool makeRaw(int fd, speed_t speed)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

bool BoxLine::openPseudoTerminal()
{
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The other side can only be opened after grantpt and unlockpt.
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        std::perror("velmora-sim: pseudo-terminal");
        return false;
    }
    const char* name = ::ptsname(fd_);
    if (name == nullptr) {
        std::perror("velmora-sim: ptsname");
        return false;
    }
    path_ = name;
    heldSide_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldSide_ < 0 || !makeRaw(heldSide_, B19200)) {
        std::perror("velmora-sim: program side");
        return false;
    }
    ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    return true;
}

bool BoxLine::openDevice(const std::string& path, int baudRate)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || !makeRaw(fd_, baudRate == 9600 ? B9600 : B19200)) {
        std::fprintf(stderr, "velmora-sim: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    path_ = path;
    return true;
}

BoxLine::~BoxLine()
{
    hangUp();
}

int BoxLine::programBaudRate() const
{
    termios t{};
    // The settings belong to the terminal, not to a descriptor, so the held side shows the speed
    // the program set through its own.
    const int side = heldSide_ >= 0 ? heldSide_ : fd_;
    if (::tcgetattr(side, &t) != 0)
        return 0;
    return baudOf(::cfgetospeed(&t));
}

bool BoxLine::receive(std::string& bytes)
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // True only when the line is merely empty for now. End of file or another error gives
        // false, but bytes read before it are already in the caller's string.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

std::optional<Clock::time_point> BoxLine::flush(Clock::time_point now)
{
    if (pending_.empty() || fd_ < 0)
        return std::nullopt;
    if (!paced_) {
        const std::string all(pending_.begin(), pending_.end());
        pending_.clear();
        // A full line drops what does not fit, as a real line would lose it.
        [[maybe_unused]] const ssize_t n = ::write(fd_, all.data(), all.size());
        return std::nullopt;
    }
    if (now < nextByte_)
        return nextByte_;
    const char byte = pending_.front();
    pending_.pop_front();
    [[maybe_unused]] const ssize_t n = ::write(fd_, &byte, 1);
    // Counted from now, not from the planned time, so a late flush delays the remaining bytes
    // instead of bunching them.
    nextByte_ = now + kByteTime;
    if (pending_.empty())
        return std::nullopt;
    return nextByte_;
}

void BoxLine::hangUp()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (heldSide_ >= 0)
        ::close(heldSide_);
    // Makes a second call harmless, as when the destructor follows an explicit hang-up.
    fd_ = heldSide_ = -1;
}

}  // namespace velmora
