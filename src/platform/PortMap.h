#pragma once
// Turns the program's port number n ("COM" n) into a device of this system.
//
// Windows: \\.\COMn.
// Linux and other POSIX systems, first match wins:
//   1. a link (or any file) named "comN" (or "COMN") in the ports folder;
//   2. the fixed rule  COM1..COM32  -> /dev/ttyS0..ttyS31,
//                      COM33..COM64 -> /dev/ttyUSB0..ttyUSB31,
//                      COM65..COM96 -> /dev/ttyACM0..ttyACM31;
//   3. no device for any other number.
// The ports folder is named by the environment variable SORVANA_PORTS_DIR, else it is
// "ports" in the program folder. See docs/serial-ports.md.

#include <QString>

namespace sorvana {

inline constexpr int kFirstPortNumber = 1;
inline constexpr int kLastPortNumber = 256;

class PortMap {
public:
    // `portsFolder` holds the per-port links; empty for none.
    explicit PortMap(QString portsFolder = {});

    // The map the program uses: SORVANA_PORTS_DIR, else <programFolder>/ports.
    static PortMap forProgram(const QString& programFolder);

    // The device to open for port n; empty when the number has no device.
    QString devicePath(int portNumber) const;

    // The device of the fixed rule alone, without the ports folder.
    static QString defaultDevicePath(int portNumber);

    const QString& portsFolder() const { return portsFolder_; }

private:
    QString portsFolder_;
};

}  // namespace sorvana
