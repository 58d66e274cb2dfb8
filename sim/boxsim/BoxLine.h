#pragma once
// The box's end of the line: the master side of a pseudo-terminal it owns, or a serial
// device. Sends queued bytes at once (one write per flush, so a frame arrives in one
// piece) or paced at line speed (about 0.52 ms per byte, so it arrives in pieces).

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace velmora {

using Clock = std::chrono::steady_clock;

class BoxLine {
public:
    // Opens the line; false after a message on stderr.
    bool openPseudoTerminal();
    bool openDevice(const std::string& path, int baudRate);
    ~BoxLine();

    // The path the program opens.
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    // The speed the program set on its side; on a real device the simulator's own.
    int programBaudRate() const;

    // Reads what the program sent; false when the line is gone.
    bool receive(std::string& bytes);

    void send(const std::string& bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }
    void setPaced(bool paced) { paced_ = paced; }
    // Writes what is due; the time of the next paced byte, if any is left.
    std::optional<Clock::time_point> flush(Clock::time_point now);

    // Closes the box's side: the program sees a hang-up.
    void hangUp();

private:
    int fd_ = -1;
    int heldSide_ = -1;  // the program's side, held open so the line survives its closing
    std::string path_;
    std::deque<char> pending_;
    bool paced_ = false;
    Clock::time_point nextByte_{};
};

}  // namespace velmora
