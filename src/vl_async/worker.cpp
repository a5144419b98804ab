#include "vl_async/worker.h"

#include "vl_core/log.h"

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
    if (detail::sharedPool().waitForDone(static_cast<int>(wholeMilliseconds(limit_))))
        return;
    debugLog(QString("[shutdown] %1 jobs of the workers did not end within %2 ms; leaving")
                 .arg(detail::sharedPool().activeThreadCount())
                 .arg(wholeMilliseconds(limit_)));
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

Worker::Worker()
{
    thread_.setMaxThreadCount(1);
    thread_.setExpiryTimeout(-1);
}

}  // namespace vl
