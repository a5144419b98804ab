/*
 * Builds waits out of promises, a timer and a Scope.
 */
#include "vl_async/waiting.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace vl {

Task<> sleep(Duration time)
{
    constexpr std::chrono::milliseconds kLongest{std::numeric_limits<int>::max()};
    const Promise<> elapsed;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.callOnTimeout([&] { elapsed.resolve(); });
    // Rounded up, so 1.2 ms waits 2 ms; a negative time waits 0 ms, and the longest is about 24.8
    // days.
    timer.start(std::clamp(std::chrono::ceil<std::chrono::milliseconds>(time), 0ms, kLongest));
    co_await elapsed.future();
}

Task<> yieldToEventLoop()
{
    return sleep(0ms);
}

Task<> whenAll(std::vector<Task<>> tasks)
{
    Scope running;
    std::vector<Future<>> futures;
    futures.reserve(tasks.size());
    for (Task<>& task : tasks)
        futures.push_back(running.start(std::move(task)));
    // An exception leaves the loop, and destroying `running` cancels the tasks still going.
    for (const Future<>& future : futures)
        co_await future;
}

}  // namespace vl
