#pragma once
// A serial port opened exclusively, in raw 8N1 mode, with the operations the serial link
// needs. One instance is shared by the window thread and the reader thread:
// - open and close run while no other thread uses the port;
// - setLineSettings and setTimeouts may run while the reader waits or reads;
// - readByte, readBytes, bytesWaiting and purge must not run at the same time (the link
//   holds one lock around them);
// - writeByte, interruptWaits and isGone may be called from any thread at any time.
// Reads never block; the reader blocks in waitForInput instead, which interruptWaits ends.
//
// "Gone" means the device went away (unplugged, or the far side of a pseudo-terminal
// closed): it is detected from a hang-up, a read error or an end of file, and is final.
// A gone port costs no processor time: waitForInput reports it once, waitForInterrupt
// then sleeps until the port is closed.

#include <QString>

#include <memory>

namespace sorvana {

class SerialPort {
public:
    enum class Wait { Ready, Interrupted, Gone };

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for reading and writing, not shared with any other opener (also
    // another one in this process). False when it is missing, in use or no serial device.
    bool open(const QString& device);
    void close();
    bool isOpen() const;

    // 8 data bits, no parity, 1 stop bit, raw bytes, no flow control, DTR and RTS off, at
    // `baudRate`. The settings are written and read back; false when that fails.
    bool setLineSettings(int baudRate);
    // The line speed as the driver reports it; 0 when unknown.
    int baudRate() const;
    // Read interval time-out and total read/write time-out constant, in ms.
    bool setTimeouts(int readIntervalMs, int totalConstantMs);

    // Discards what is waiting to be sent, then what was received and not yet read.
    void purge();
    // Received bytes waiting to be read; 0 when the query fails.
    int bytesWaiting() const;
    // One byte 0..255, or -1 when none is waiting or the port is gone.
    int readByte();
    // Up to maxCount waiting bytes; 0 when none is waiting, -1 when the port is gone.
    int readBytes(char* buffer, int maxCount);
    // Queues the low byte of value for sending without waiting for it to go out.
    bool writeByte(int value);

    // Blocks until bytes are waiting, interruptWaits is called, or the port is gone.
    Wait waitForInput();
    // Blocks until interruptWaits is called (for a reader whose port is gone).
    void waitForInterrupt();
    // Ends the waits now and makes later ones return at once, until the port is reopened.
    void interruptWaits();

    bool isGone() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sorvana
