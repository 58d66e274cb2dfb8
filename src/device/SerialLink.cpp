/*
 * Opens a serial port, starts a reader thread on it and asks the attached box to identify itself,
 * repeating the request until the expected answer arrives or the attempts run out. Requests are
 * written on the window thread; answers come back through the reader, which leaves them in
 * `state_` under the `handover` lock. The generation counter there tells the reader when its
 * unfinished text has become worthless.
 */
#include "device/SerialLink.h"

#include "device/FrameFormat.h"

#include <mutex>

namespace sorvana {

namespace {

const std::string& expectedAnswer()
{
    static const std::string answer(kIdentificationAnswer.begin(), kIdentificationAnswer.end());
    return answer;
}

}  // namespace

SerialLink::SerialLink(ReadoutCore& core, SerialLinkHost& host, PortMap ports, Pause& pause,
                       QObject* windowThreadContext)
    : core_(core), host_(host), ports_(std::move(ports)), pause_(pause), state_(windowThreadContext)
{
}

SerialLink::~SerialLink()
{
    CloseSerialLink();
}

void SerialLink::InstallComClick()
{
    // The old reader must be gone first, because `startReader` clears the very flags that its
    // shutdown relies on.
    CloseSerialLink();
    const int n = core_.ComClick;
    if (!openPort(n)) {
        host_.setStatusText(QStringLiteral("COM%1 konnte nicht geöffnet werden").arg(n));
        core_.ComClick = 0;
        host_.setReferenceButtonsEnabled(false);
    } else {
        state_.port.setTimeouts(kReadIntervalMs, 0);
        startReader();
        if (identifyBox()) {
            host_.setStatusText(QStringLiteral("Velmora an COM%1 angeschlossen!").arg(n));
            host_.enableReadoutTimer();
            // The reader left identification mode in the same locked step that stored the answer,
            // so what follows the start byte is collected as frames.
            pause_.wait(kStartWaitMs);
            WriteByte(kStartFramesByte);
            pause_.wait(kAfterStartWaitMs);
            core_.state.serialConnected = true;
            host_.setReferenceButtonsEnabled(true);
        } else {
            // The port and the reader stay open.
            host_.setStatusText(QStringLiteral("An COM%1 konnte keine Velmora gefunden werden").arg(n));
            core_.ComClick = 0;
            host_.setReferenceButtonsEnabled(false);
        }
    }
    host_.enableClearPortCommand();
}

void SerialLink::CloseSerialLink()
{
    // The reader ends first (its collecting, its wait for bytes and its rendezvous are all
    // ended by Terminate); the port is closed after it, so the reader never touches a
    // closed (and perhaps reused) descriptor.
    if (reader_) {
        reader_->Terminate();
        reader_->WaitFor();
        reader_.reset();
    }
    if (state_.port.isOpen()) {
        state_.port.purge();
        state_.port.close();
    }
}

void SerialLink::sendReferenceCommand(int axisNumber)
{
    if (axisNumber < axisNumberOf(AxisId::X) || axisNumber > axisNumberOf(AxisId::Z))
        return;  // the B axis has no serial reference command
    // Stored before the command goes out, so that a mark arriving during the waits is credited to
    // this axis.
    state_.referenceAxis = axisNumber;
    pause_.wait(kReferenceWaitMs);
    WriteByte(kReferenceCommand);
    pause_.wait(kReferenceWaitMs);
    // The second byte carries the axis as an offset: Y, number 2, sends `kReferenceCommand` + 2.
    WriteByte(kReferenceCommand + axisNumber);
    pause_.wait(kReferenceWaitMs);
}

bool SerialLink::openPort(int portNumber)
{
    SerialPort& port = state_.port;
    if (port.open(ports_.devicePath(portNumber)) && port.setLineSettings(kBaudRate))
        return true;
    port.close();
    return false;
}

void SerialLink::startReader()
{
    {
        std::lock_guard lock(state_.handover);
        state_.expectedLength = kFrameLength;
        state_.identifyMode = false;
        state_.identificationAnswer.clear();
    }
    // `Terminate` leaves both abort flags set; uncleared, they would make the new reader give up
    // its first text and skip its rendezvous.
    state_.abortRead = false;
    state_.rendezvous.reset();
    reader_ = std::make_unique<TSerialThread>(state_, core_);
}

bool SerialLink::identifyBox()
{
    for (int attempt = 0; attempt < kIdentificationAttempts; ++attempt) {
        // Attempts 0 to 10 run at the speed set by `openPort`, 11 to 19 at the fallback; a box
        // found there keeps that speed.
        if (attempt > kLastAttemptAtFullSpeed)
            state_.port.setLineSettings(kFallbackBaudRate);
        WriteByte(kAttentionByte);
        pause_.wait(kRequestWaitMs);
        PurgeBuffers();
        // The mode changes before the request is sent; otherwise the reader could take the start
        // of the answer for part of a frame.
        beginIdentification();
        WriteByte(kIdentifyRequest1);
        WriteByte(kIdentifyRequest2);
        pause_.wait(kRequestWaitMs);
        if (takeIdentificationAnswer() == expectedAnswer())
            return true;
    }
    return false;
}

void SerialLink::PurgeBuffers()
{
    // Under the lock no read can fall between the purge and the new generation; bytes read there
    // would count as old and be lost.
    std::lock_guard lock(state_.handover);
    state_.port.purge();
    ++state_.generation;
    state_.rendezvous.releasePending();
}

void SerialLink::beginIdentification()
{
    std::lock_guard lock(state_.handover);
    state_.expectedLength = kIdentificationLength;
    state_.identifyMode = true;
    state_.identificationAnswer.clear();
    ++state_.generation;
    state_.rendezvous.releasePending();
}

std::string SerialLink::takeIdentificationAnswer()
{
    std::lock_guard lock(state_.handover);
    return state_.identificationAnswer;
}

void SerialLink::WriteByte(int value)
{
    state_.port.writeByte(value);
}

}  // namespace sorvana
