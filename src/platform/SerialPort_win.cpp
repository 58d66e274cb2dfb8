// Windows serial port: the Win32 communications API with overlapped I/O. A wait is an
// overlapped WaitCommEvent for received characters; interruptWaits clears the event
// mask, which ends it. Written against the documented API; not built on the Linux build.
#ifdef _WIN32

#include "platform/SerialPort.h"

#include <algorithm>
#include <atomic>
#include <windows.h>

namespace sorvana {

// State shared by the window thread and the reader thread. The two flags are atomic because they
// are set and read without a common lock; the handles change only in open and close.
struct SerialPort::Impl {
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE readEvent = nullptr;   // one event per overlapped record: read, write, wait
    HANDLE writeEvent = nullptr;
    HANDLE waitEvent = nullptr;
    HANDLE interruptEvent = nullptr;
    OVERLAPPED writeRecord{};
    std::atomic<bool> interrupted{false};
    std::atomic<bool> gone{false};
};

namespace {

HANDLE newEvent()
{
    return ::CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset, not signalled, unnamed
}

// The "none" value is a parameter because a failed CreateFileW gives INVALID_HANDLE_VALUE while a
// failed CreateEventW gives null. Resetting h makes a second close harmless.
void closeHandle(HANDLE& h, HANDLE none)
{
    if (h != none)
        ::CloseHandle(h);
    h = none;
}

// Errors taken as the device having gone away. For any other error the callers leave the port
// usable and report no data or a failed call.
bool isRemovalError(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_REMOVED
        || error == ERROR_GEN_FAILURE || error == ERROR_INVALID_HANDLE;
}

}  // namespace

SerialPort::SerialPort() : impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const QString& device)
{
    close();
    if (device.isEmpty())
        return false;
    // Share mode 0 is what makes the open exclusive. FILE_FLAG_OVERLAPPED is needed because on a
    // synchronous handle a pending wait would hold up reads and writes from other threads.
    HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(device.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                             nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Fails for anything that is not a serial device, which rejects such paths. The handle is not
    // yet in impl_, so it is closed here directly.
    if (!::GetCommState(h, &dcb)) {
        ::CloseHandle(h);
        return false;
    }
    impl_->handle = h;
    impl_->readEvent = newEvent();
    impl_->writeEvent = newEvent();
    impl_->waitEvent = newEvent();
    impl_->interruptEvent = newEvent();
    // Reset here and not in close, so an interruption lasts until the port is opened again.
    impl_->interrupted = false;
    impl_->gone = false;
    return true;
}

void SerialPort::close()
{
    closeHandle(impl_->handle, INVALID_HANDLE_VALUE);
    closeHandle(impl_->readEvent, nullptr);
    closeHandle(impl_->writeEvent, nullptr);
    closeHandle(impl_->waitEvent, nullptr);
    closeHandle(impl_->interruptEvent, nullptr);
    impl_->gone = false;
}

bool SerialPort::isOpen() const
{
    return impl_->handle != INVALID_HANDLE_VALUE;
}

bool SerialPort::setLineSettings(int baudRate)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starts from the driver's current settings, so that fields not assigned below keep their
    // values.
    if (!isOpen() || !::GetCommState(impl_->handle, &dcb))
        return false;
    dcb.BaudRate = static_cast<DWORD>(baudRate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    // Otherwise a line error would stop all further reads and writes until ClearCommError is
    // called.
    dcb.fAbortOnError = FALSE;
    return ::SetCommState(impl_->handle, &dcb) && ::GetCommState(impl_->handle, &dcb);
}

int SerialPort::baudRate() const
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!isOpen() || !::GetCommState(impl_->handle, &dcb))
        return 0;
    return static_cast<int>(dcb.BaudRate);
}

bool SerialPort::setTimeouts(int readIntervalMs, int totalConstantMs)
{
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = static_cast<DWORD>(readIntervalMs);
    // The total limit is multiplier times byte count plus constant. With multiplier 0, a constant
    // of 500 means 500 ms whether 1 or 100 bytes are transferred.
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = static_cast<DWORD>(totalConstantMs);
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = static_cast<DWORD>(totalConstantMs);
    return isOpen() && ::SetCommTimeouts(impl_->handle, &t);
}

void SerialPort::purge()
{
    if (!isOpen())
        return;
    ::PurgeComm(impl_->handle, PURGE_TXCLEAR);
    ::PurgeComm(impl_->handle, PURGE_RXCLEAR);
}

int SerialPort::bytesWaiting() const
{
    DWORD errors = 0;
    COMSTAT status{};
    // ClearCommError also supplies the queue counts. A failure is not recorded as gone here;
    // readBytes does that.
    if (!isOpen() || !::ClearCommError(impl_->handle, &errors, &status))
        return 0;
    return static_cast<int>(status.cbInQue);
}

int SerialPort::readByte()
{
    char byte;
    // Without the unsigned cast a received 0xFF could come out as -1, the value for "no byte".
    return readBytes(&byte, 1) == 1 ? static_cast<unsigned char>(byte) : -1;
}

int SerialPort::readBytes(char* buffer, int maxCount)
{
    if (!isOpen() || impl_->gone)
        return -1;
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(impl_->handle, &errors, &status)) {
        impl_->gone = isRemovalError(::GetLastError());
        return impl_->gone ? -1 : 0;
    }
    // Asks only for what has already arrived, so the read need not wait for more: with 3 bytes
    // waiting and maxCount 16, it requests 3.
    const DWORD count = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(maxCount));
    if (count == 0)
        return 0;
    OVERLAPPED record{};
    record.hEvent = impl_->readEvent;
    ::ResetEvent(record.hEvent);
    DWORD got = 0;
    if (!::ReadFile(impl_->handle, buffer, count, &got, &record)) {
        // TRUE waits for completion. The record is on the stack and must not go out of scope while
        // the read is pending.
        if (::GetLastError() != ERROR_IO_PENDING || !::GetOverlappedResult(impl_->handle, &record, &got, TRUE)) {
            impl_->gone = isRemovalError(::GetLastError());
            return impl_->gone ? -1 : 0;
        }
    }
    return static_cast<int>(got);
}

bool SerialPort::writeByte(int value)
{
    if (!isOpen())
        return false;
    // The record is reused for every byte; the program does not wait for completion.
    static thread_local char byte;
    byte = static_cast<char>(value & 0xFF);
    impl_->writeRecord = OVERLAPPED{};
    impl_->writeRecord.hEvent = impl_->writeEvent;
    ::ResetEvent(impl_->writeEvent);
    DWORD written = 0;
    if (::WriteFile(impl_->handle, &byte, 1, &written, &impl_->writeRecord))
        return true;
    const DWORD error = ::GetLastError();
    if (isRemovalError(error))
        impl_->gone = true;
    // A pending write counts as success: the byte is queued, and its completion is not awaited.
    return error == ERROR_IO_PENDING;
}

SerialPort::Wait SerialPort::waitForInput()
{
    while (isOpen() && !impl_->interrupted) {
        if (impl_->gone)
            return Wait::Gone;
        // Bytes already in the queue raise no new event, so they are looked for before the wait is
        // armed.
        if (bytesWaiting() > 0)
            return Wait::Ready;
        if (!::SetCommMask(impl_->handle, EV_RXCHAR)) {
            impl_->gone = isRemovalError(::GetLastError());
            return impl_->gone ? Wait::Gone : Wait::Interrupted;
        }
        OVERLAPPED record{};
        record.hEvent = impl_->waitEvent;
        ::ResetEvent(record.hEvent);
        DWORD mask = 0;
        if (!::WaitCommEvent(impl_->handle, &mask, &record)) {
            if (::GetLastError() != ERROR_IO_PENDING) {
                impl_->gone = isRemovalError(::GetLastError());
                return impl_->gone ? Wait::Gone : Wait::Interrupted;
            }
            // When both are signalled, the lower index is returned, so a completed wait is
            // evaluated before the interruption.
            const HANDLE events[2] = {impl_->waitEvent, impl_->interruptEvent};
            const DWORD which = ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
            if (which != WAIT_OBJECT_0) {
                ::SetCommMask(impl_->handle, 0);  // ends the pending wait
                // Waits until the cancelled operation has really ended, because the system still
                // writes to record and mask on this stack frame.
                DWORD ignored = 0;
                ::GetOverlappedResult(impl_->handle, &record, &ignored, TRUE);
                return Wait::Interrupted;
            }
            DWORD ignored = 0;
            // FALSE suffices, as waitEvent has already signalled completion.
            if (!::GetOverlappedResult(impl_->handle, &record, &ignored, FALSE)) {
                impl_->gone = isRemovalError(::GetLastError());
                if (impl_->gone)
                    return Wait::Gone;
                continue;
            }
        }
        // A wait ended by a mask change reports 0 here; the loop then checks the interrupted flag
        // again.
        if (mask & EV_RXCHAR)
            return Wait::Ready;
    }
    return Wait::Interrupted;
}

void SerialPort::waitForInterrupt()
{
    // The event is manual-reset and stays signalled, so a call after the interruption also returns
    // at once.
    if (impl_->interruptEvent != nullptr && !impl_->interrupted)
        ::WaitForSingleObject(impl_->interruptEvent, INFINITE);
}

void SerialPort::interruptWaits()
{
    // Set before the event and the mask change, so that a woken reader finds the flag already true
    // and leaves its loop.
    impl_->interrupted = true;
    if (impl_->interruptEvent != nullptr)
        ::SetEvent(impl_->interruptEvent);
    if (isOpen())
        ::SetCommMask(impl_->handle, 0);
}

bool SerialPort::isGone() const
{
    return impl_->gone;
}

}  // namespace sorvana

#endif  // _WIN32
