/*
 * Opens a pseudo-terminal and plays the far end of a serial line on its master side, while the
 * program opens the slave side by path. A second slave descriptor, held_, outlasts the program's
 * own opens and closes and reads back the settings it made.
 */
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace sorvana::test {

PtyPair::PtyPair()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        // The destructor does not run when the constructor throws, so a descriptor already open is
        // closed here.
        hangUp();
        throw std::runtime_error("no pseudo-terminal");
    }
    path_ = QString::fromLocal8Bit(::ptsname(master_));
    // Held open so the box side can be read and written while the program's side is closed.
    held_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    // Raw mode keeps the terminal from echoing or translating bytes; the non-blocking master lets
    // the loop in readAvailable() end once nothing is left.
    termios t{};
    ::tcgetattr(held_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(held_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    hangUp();
}

void PtyPair::write(const std::string& bytes) const
{
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void PtyPair::writePaced(const std::string& bytes, int gapMicroseconds) const
{
    for (char byte : bytes) {
        write(std::string(1, byte));
        std::this_thread::sleep_for(std::chrono::microseconds(gapMicroseconds));
    }
}

std::string PtyPair::readAvailable() const
{
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

termios PtyPair::programSettings() const
{
    // Settings belong to the terminal, not to one descriptor, so held_ shows what the program set
    // through its own.
    termios t{};
    ::tcgetattr(held_, &t);
    return t;
}

int PtyPair::programBaudRate() const
{
    const termios t = programSettings();
    // cfgetospeed() gives a speed code, not a number; any speed but these two comes back as 0.
    switch (::cfgetospeed(&t)) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    default:
        return 0;
    }
}

void PtyPair::hangUp()
{
    if (held_ >= 0)
        ::close(held_);
    if (master_ >= 0)
        ::close(master_);
    // With both at -1, the destructor closes nothing a second time after an explicit hangUp().
    held_ = master_ = -1;
}

}  // namespace sorvana::test
