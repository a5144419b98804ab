#include "vl_async/worker.h"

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
    // On the standard error, not in the debug log, which is off by default: whoever sees the
    // failure status, a script or a test run whose tests have all passed, is told where it came
    // from.
    std::fflush(nullptr);
    std::fprintf(stderr,
                 "[shutdown] jobs of the workers still running after %lld ms: %d; leaving\n",
                 static_cast<long long>(wholeMilliseconds(limit_)),
                 detail::sharedPool().activeThreadCount());
    std::_Exit(EXIT_FAILURE);
}

Worker::Worker()
{
    thread_.setMaxThreadCount(1);
    thread_.setExpiryTimeout(-1);
}

}  // namespace vl
