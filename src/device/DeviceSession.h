#pragma once
// The one device session of the program: the serial measuring box and the USB unit
// behind one set of operations. It holds both paths and picks the one in force by
// `serialConnected` and `libraryActive`, so every caller (the readout cycle, the axis
// reference commands, "Löschen", the shutdown) goes through the same branches.
// Runs on the window thread; the serial reader thread belongs to the link inside.

#include "core/DeviceSource.h"
#include "core/ReadoutCore.h"
#include "device/KelvrinLibrary.h"
#include "device/SerialLink.h"
#include "platform/Pause.h"

#include <QObject>
#include <QString>

#include <memory>

namespace sorvana {

class Dialogs;
class SensorLibrary;

struct DeviceSessionSetup {
    QString programFolder;                 // where the ports folder and the sensor library are
    SensorLibrarySearch librarySearch{};   // where the library is looked for besides the program folder
    Pause* pause = nullptr;                // waits of the serial protocol; null sleeps for real
};

class DeviceSession final : public DeviceSource {
public:
    // `host` shows the serial link's outcome (status text, "Ref" buttons, readout timer,
    // "Löschen"); `dialogs` shows the message of a missing library.
    DeviceSession(ReadoutCore& core, SerialLinkHost& host, Dialogs& dialogs, DeviceSessionSetup setup);
    ~DeviceSession() override;
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Start sequence, after the settings are applied: unless a serial port is open, loads
    // the sensor library and calls its "install" (a missing library is reported once).
    void start();
    // Opens port `ComClick` and identifies the box (InstallComClick); blocks up to ~6 s.
    void openSerialPort();
    // A library loaded elsewhere takes the place of the loaded one (not owned; null: none).
    void useLibrary(SensorLibrary* library);

    // DeviceSource: the values of the path in force, and the serial box's health.
    void readSample() override;
    SerialHealth serialHealth() const override;

    // Which path runs an axis's reference command: the serial box for X, Y and Z while it
    // is connected; otherwise the library while it is active; otherwise none.
    enum class ReferencePath { None, Serial, Library };
    ReferencePath referencePath(AxisId axis) const;
    // The reference command of the axis on that path. Serial: the axis's reference state
    // becomes 0, the reader is told the axis, and 0x60 and the axis byte go out with their
    // waits (~300 ms). Library: "Ref_punkt_anfahren" with the axis number.
    void sendReferenceCommand(AxisId axis);

    // "Löschen" and the shutdown: "USBClose" when the library is active, then the serial
    // link ends when a reader runs. `libraryActive` and `serialConnected` stay as they are.
    void close();

    bool serialPortOpen() const { return link_.hasReader(); }
    SerialLink& serialLink() { return link_; }

private:
    ReadoutCore& core_;
    Dialogs& dialogs_;
    DeviceSessionSetup setup_;
    SleepingPause sleepingPause_;
    QObject windowThreadContext_;  // the reader's rendezvous runs here; outlives the link
    SerialLink link_;
    std::unique_ptr<SensorLibrary> loadedLibrary_;
    SensorLibrary* library_ = nullptr;
};

}  // namespace sorvana
