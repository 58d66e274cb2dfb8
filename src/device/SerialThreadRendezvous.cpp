/*
 * Lets one thread wait until the window thread has run a queued call, using rising ticket numbers.
 * A ticket is registered, its call is queued, and the waiter sleeps until `met` reaches that
 * number or the rendezvous is aborted. The window thread can also raise `met` directly, which
 * frees the waiter before the queued call runs.
 */
#include "device/SerialThreadRendezvous.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

namespace sorvana {

SerialThreadRendezvous::SerialThreadRendezvous(QObject* windowThreadContext)
    : context_(windowThreadContext), shared_(std::make_shared<Shared>())
{
}

std::uint64_t SerialThreadRendezvous::registerCall()
{
    std::lock_guard lock(shared_->mutex);
    return ++shared_->registered;
}

void SerialThreadRendezvous::queue(std::uint64_t ticket)
{
    // The call runs on the window thread; it keeps the counters alive by itself.
    QMetaObject::invokeMethod(
        context_, [shared = shared_, ticket] { markMet(*shared, ticket); }, Qt::QueuedConnection);
}

bool SerialThreadRendezvous::wait(std::uint64_t ticket)
{
    std::unique_lock lock(shared_->mutex);
    // The condition is tested before sleeping, so a call that ran between `queue` and `wait` is
    // not missed.
    shared_->changed.wait(lock, [&] { return shared_->aborted || shared_->met >= ticket; });
    return !shared_->aborted;
}

void SerialThreadRendezvous::markMet(Shared& shared, std::uint64_t ticket)
{
    {
        std::lock_guard lock(shared.mutex);
        // A late call must not lower `met`: after a release up to 7, the call for ticket 5 leaves
        // it at 7.
        shared.met = std::max(shared.met, ticket);
    }
    shared.changed.notify_all();
}

void SerialThreadRendezvous::releasePending()
{
    std::uint64_t registered;
    {
        std::lock_guard lock(shared_->mutex);
        registered = shared_->registered;
    }
    markMet(*shared_, registered);
}

void SerialThreadRendezvous::abort()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->aborted = true;
    }
    shared_->changed.notify_all();
}

void SerialThreadRendezvous::reset()
{
    std::lock_guard lock(shared_->mutex);
    shared_->aborted = false;
    shared_->met = shared_->registered;  // calls of an earlier reader count as met
}

}  // namespace sorvana
