#pragma once
// A real pseudo-terminal standing in for a serial line; the test holds the box's side.

#include <QString>

#include <string>
#include <termios.h>

namespace sorvana::test {

// A pseudo-terminal whose box side the test holds. The program opens path() as its port.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    QString path() const { return path_; }
    void write(const std::string& bytes) const;
    // Writes byte by byte, `gapMicroseconds` apart.
    void writePaced(const std::string& bytes, int gapMicroseconds) const;
    // What the program sent so far and the test has not read yet.
    std::string readAvailable() const;
    // The line settings and the speed the program set on its side.
    termios programSettings() const;
    int programBaudRate() const;
    // Closes the box's side: the program sees a hang-up.
    void hangUp();

private:
    int master_ = -1;
    int held_ = -1;
    QString path_;
};

}  // namespace sorvana::test
