/*
 * Puts the serial box and the USB library behind one set of operations. Two flags in the core's
 * state choose the path for each call, so a change of flag takes effect at the next call. The
 * serial path is asked first, and start() loads no library while a serial reader exists. With
 * neither path in force, a sample keeps its old values and a reference command does nothing.
 */
#include "device/DeviceSession.h"

#include "core/SensorLibrary.h"
#include "platform/PortMap.h"

#include <atomic>
#include <utility>

namespace sorvana {

// Members are built in declaration order: setup_ is filled before link_ reads it, and the pause
// and the context exist before the link that uses them.
DeviceSession::DeviceSession(ReadoutCore& core, SerialLinkHost& host, Dialogs& dialogs, DeviceSessionSetup setup)
    : core_(core), dialogs_(dialogs), setup_(std::move(setup)),
      link_(core, host, PortMap::forProgram(setup_.programFolder), setup_.pause ? *setup_.pause : sleepingPause_,
            &windowThreadContext_)
{
}

DeviceSession::~DeviceSession() = default;

void DeviceSession::start()
{
    if (serialPortOpen())
        return;
    loadedLibrary_ = startSensorLibrary(setup_.programFolder, core_, dialogs_, setup_.librarySearch);
    library_ = loadedLibrary_.get();
}

void DeviceSession::openSerialPort()
{
    link_.InstallComClick();
}

void DeviceSession::useLibrary(SensorLibrary* library)
{
    // Only the pointer in use changes; loadedLibrary_ stays loaded, and libraryActive must still
    // be set for calls to reach the new one.
    library_ = library;
}

void DeviceSession::readSample()
{
    DeviceSample& s = core_.sample;
    if (core_.state.serialConnected) {
        // Channel 3 (B), the error codes, status and version keep their values.
        for (int i = 0; i < 3; ++i)
            s.channelValue[i] = static_cast<double>(s.serialCount[i].load(std::memory_order_relaxed));
    } else if (core_.state.libraryActive && library_ != nullptr) {
        library_->sensorwert(s);
    }
}

DeviceSource::SerialHealth DeviceSession::serialHealth() const
{
    return {link_.framesAccepted(), link_.deviceGone()};
}

DeviceSession::ReferencePath DeviceSession::referencePath(AxisId axis) const
{
    // The box has no reference command for B.
    if (core_.state.serialConnected && axis != AxisId::B)
        return ReferencePath::Serial;
    if (core_.state.libraryActive && library_ != nullptr)
        return ReferencePath::Library;
    return ReferencePath::None;
}

void DeviceSession::sendReferenceCommand(AxisId axis)
{
    switch (referencePath(axis)) {
    case ReferencePath::Serial:
        // Cleared before the command goes out; clearing it afterwards could wipe a mark the reader
        // thread has just stored.
        core_.setReferenceState(axis, kReferenceNone);
        link_.sendReferenceCommand(axisNumberOf(axis));
        break;
    case ReferencePath::Library:
        library_->referenceRun(axisNumberOf(axis));
        break;
    case ReferencePath::None:
        break;
    }
}

void DeviceSession::close()
{
    if (core_.state.libraryActive && library_ != nullptr)
        library_->close();
    // Asks for the reader because serialConnected is left unchanged here and so cannot tell
    // whether one still runs.
    if (link_.hasReader())
        link_.CloseSerialLink();
}

}  // namespace sorvana
