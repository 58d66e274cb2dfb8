#pragma once
// The serial link to the measuring box: opens port `ComClick`, identifies the box, runs
// the reader thread that delivers the counts, sends the reference command, and shuts
// down. Runs on the window thread; the reader thread is TSerialThread.

#include "device/SerialLinkState.h"
#include "device/SerialThread.h"
#include "platform/Pause.h"
#include "platform/PortMap.h"
#include "core/ReadoutCore.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QObject;

namespace sorvana {

// What the link changes in the main window.
class SerialLinkHost {
public:
    virtual ~SerialLinkHost() = default;
    virtual void setStatusText(const QString& text) = 0;        // status-bar panel 0 (repaints at once)
    virtual void setReferenceButtonsEnabled(bool enabled) = 0;  // X, Y, Z and B "Ref" buttons
    virtual void enableReadoutTimer() = 0;                      // timer `Schleife`
    virtual void enableClearPortCommand() = 0;                  // menu "Löschen"
};

class SerialLink {
public:
    // Identification: 20 attempts, from attempt 11 (counting from 0) at 9600 baud.
    static constexpr int kIdentificationAttempts = 20;
    static constexpr int kLastAttemptAtFullSpeed = 10;
    static constexpr int kReadIntervalMs = 40;
    // Waits of the window thread, in ms.
    static constexpr int kRequestWaitMs = 150;
    static constexpr int kStartWaitMs = 250;
    static constexpr int kAfterStartWaitMs = 100;
    static constexpr int kReferenceWaitMs = 100;

    // `windowThreadContext` lives on the window thread and outlives the link's readers;
    // the reader's rendezvous runs there. All waits go through `pause`.
    SerialLink(ReadoutCore& core, SerialLinkHost& host, PortMap ports, Pause& pause, QObject* windowThreadContext);
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Closes a previous link, opens port `ComClick`, starts the reader, identifies the box
    // and reports the outcome in the status bar. Blocks for up to about six seconds.
    void InstallComClick();
    // Ends the reader and closes the port. Returns promptly in every state of the reader.
    void CloseSerialLink();
    bool hasReader() const { return reader_ != nullptr; }

    // The serial part of an axis's reference request (axis number 1 X, 2 Y, 3 Z): the
    // reader stores 16 for this axis when the box reports the mark. Blocks ~300 ms.
    void sendReferenceCommand(int axisNumber);
    int referenceAxis() const { return state_.referenceAxis; }

    // The box went away (unplugged, line hung up); the counts keep their last values.
    bool deviceGone() const { return state_.port.isGone(); }
    // Frames whose counts were stored since the program started.
    std::uint64_t framesAccepted() const { return state_.framesAccepted; }

private:
    bool openPort(int portNumber);
    void startReader();
    bool identifyBox();
    void PurgeBuffers();
    void beginIdentification();
    std::string takeIdentificationAnswer();
    void WriteByte(int value);

    ReadoutCore& core_;
    SerialLinkHost& host_;
    PortMap ports_;
    Pause& pause_;
    SerialLinkState state_;
    std::unique_ptr<TSerialThread> reader_;
};

}  // namespace sorvana
