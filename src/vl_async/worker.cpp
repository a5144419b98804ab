#include "vl_async/worker.h"

#include <QThread>

#include <algorithm>

namespace vl {

QThreadPool& detail::sharedPool()
{
    static QThreadPool pool;
    [[maybe_unused]] static const bool configured = [] {
        // Many jobs wait for the disk, and a few long ones must not hold up the short ones.
        pool.setMaxThreadCount(std::max(16, 2 * QThread::idealThreadCount()));
        return true;
    }();
    return pool;
}

FinishWorkersAtExit::~FinishWorkersAtExit()
{
    detail::sharedPool().waitForDone();
}

Worker::Worker()
{
    thread_.setMaxThreadCount(1);
    thread_.setExpiryTimeout(-1);
}

}  // namespace vl
