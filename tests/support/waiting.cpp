/*
 * Runs the calling thread's event loop by hand, so that a test can wait without blocking what it
 * waits for.
 */
#include "support/waiting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace vl::test {
namespace {

void serveEvents(QEventLoop::ProcessEventsFlags flags)
{
    // Outside a running event loop `processEvents` leaves deferred deletions waiting, so they are
    // sent separately.
    QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

bool eventually(const std::function<bool()>& condition, Duration limit)
{
    const QDeadlineTimer deadline(limit);
    QTimer poll;  // for conditions that no event announces
    // The timer also wakes a loop in which nothing else happens, so the deadline is noticed.
    poll.start(10ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        serveEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void settle()
{
    constexpr int kRounds = 20;  // an event may post the next
    for (int round = 0; round < kRounds; ++round)
        serveEvents(QEventLoop::AllEvents);
}

}  // namespace vl::test
