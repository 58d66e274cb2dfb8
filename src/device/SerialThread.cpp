/*
 * Runs the background loop that turns bytes from the port into identification answers or axis
 * counts. Each wake-up trims the backlog, collects one text, and then either hands over the answer
 * or stores the counts and waits for the window thread to catch up. The generation noted when a
 * text begins is compared with the link's under `handover`, so an unfinished text or an answer
 * from before a purge is not used.
 */
#include "device/SerialThread.h"

#include "device/FrameParser.h"

#include <algorithm>
#include <mutex>

#ifdef __linux__
#include <pthread.h>
#endif

namespace sorvana {

namespace {

void nameThisThread()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "serial-reader");
#endif
}

}  // namespace

TSerialThread::TSerialThread(SerialLinkState& link, ReadoutCore& core)
    : link_(link), core_(core), thread_([this] { Execute(); })
{
}

TSerialThread::~TSerialThread()
{
    Terminate();
    WaitFor();
}

void TSerialThread::Terminate()
{
    // The flags are set before the waits are woken, so a reader roused by either call finds them
    // set and does not go back to sleep.
    terminated_ = true;
    link_.abortRead = true;
    link_.port.interruptWaits();
    link_.rendezvous.abort();
}

void TSerialThread::WaitFor()
{
    // After a first join nothing is joinable, so the destructor may repeat the call. The id check
    // keeps the thread from joining itself, which is an error.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TSerialThread::Execute()
{
    nameThisThread();
    while (!terminated_) {
        switch (link_.port.waitForInput()) {
        case SerialPort::Wait::Ready:
            ReleaseEvent(kCharReceived);
            break;
        case SerialPort::Wait::Gone:
            link_.port.waitForInterrupt();
            return;
        case SerialPort::Wait::Interrupted:
            return;
        }
    }
}

void TSerialThread::ReleaseEvent(unsigned SerialEvent)
{
    dropStaleBytes();
    if (SerialEvent != kCharReceived)
        return;
    {
        std::lock_guard lock(link_.handover);
        beginTextLocked();
    }
    const bool complete = collect();
    // Clearing this cannot cancel a shutdown: `terminated_` stays set, and `Execute` checks it
    // before the next wait.
    link_.abortRead = false;
    if (!complete)
        return;
    if (str_.identification()) {
        handOverAnswer();
        return;
    }
    const std::optional<SerialCounts> counts = parseFrame(str_.text());
    if (!counts)
        return;
    for (std::size_t i = 0; i < counts->size(); ++i)
        core_.sample.serialCount[i].exchange((*counts)[i]);
    // Raised after the stores, so a higher number means that frame's counts are already in the
    // sample.
    link_.framesAccepted.fetch_add(1);
    Threadtest();
}

bool TSerialThread::Threadtest()
{
    std::uint64_t ticket;
    {
        // Checking and registering under one lock leaves no gap for a purge: either it came first
        // and the meeting is skipped, or the ticket exists and the purge releases it.
        std::lock_guard lock(link_.handover);
        if (link_.generation != generation_)
            return true;
        ticket = link_.rendezvous.registerCall();
    }
    link_.rendezvous.queue(ticket);
    return link_.rendezvous.wait(ticket);
}

void TSerialThread::dropStaleBytes()
{
    std::lock_guard lock(link_.handover);
    // The newest complete text always lies within the newest two lengths less one byte.
    const int keep = 2 * (link_.identifyMode ? kIdentificationLength : kFrameLength) - 1;
    // With 33-byte frames `keep` is 65: 100 waiting bytes give a surplus of 35 to drop, while 40
    // give -25 and the loop does not run.
    int surplus = link_.port.bytesWaiting() - keep;
    char buffer[256];
    while (surplus > 0) {
        const int got = link_.port.readBytes(buffer, std::min<int>(surplus, sizeof buffer));
        if (got <= 0)
            return;
        if (std::find(buffer, buffer + got, kReferenceMark) != buffer + got)
            markReference();
        surplus -= got;
    }
}

void TSerialThread::beginTextLocked()
{
    // The caller holds `handover`, so generation and mode are taken as a matching pair.
    generation_ = link_.generation;
    str_.begin(link_.identifyMode);
    link_.expectedLength = str_.expectedLength();
}

bool TSerialThread::collect()
{
    char buffer[kFrameLength];
    while (!str_.complete()) {
        if (link_.abortRead)
            return false;
        int got;
        {
            std::lock_guard lock(link_.handover);
            if (link_.generation != generation_)
                beginTextLocked();
            // Asks only for what the text still lacks, leaving bytes of the next text in the port.
            got = link_.port.readBytes(buffer, str_.missing());
        }
        if (got < 0)
            return false;
        if (got == 0) {
            // Sleeps without the lock, so the window thread can purge or change the mode
            // meanwhile.
            if (link_.port.waitForInput() != SerialPort::Wait::Ready)
                return false;
            continue;
        }
        for (int i = 0; i < got; ++i) {
            if (str_.push(buffer[i]))
                markReference();
        }
    }
    return true;
}

void TSerialThread::handOverAnswer()
{
    std::lock_guard lock(link_.handover);
    if (link_.generation != generation_)
        return;  // a new attempt began meanwhile: this answer belongs to the old one
    link_.identificationAnswer = str_.text();
    link_.identifyMode = false;
}

void TSerialThread::markReference()
{
    const int axis = link_.referenceAxis.load();
    // Axis numbers start at 1, the enum at 0: Y, number 2, is cast from 1. With 0, no axis was
    // requested and the mark is ignored.
    if (axis >= axisNumberOf(AxisId::X) && axis <= axisNumberOf(AxisId::B))
        core_.setReferenceState(static_cast<AxisId>(axis - 1), kReferenceFound);
}

}  // namespace sorvana
