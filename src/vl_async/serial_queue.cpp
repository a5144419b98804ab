/*
 * Feeds the queued tasks to a single runner flow, which ends when none is left.
 */
#include "vl_async/serial_queue.h"

namespace vl {

Future<> SerialQueue::drained()
{
    return run([]() -> Task<> { co_return; });
}

void SerialQueue::cancel()
{
    waiting_.clear();
    runner_.cancel();
}

void SerialQueue::enqueue(Task<> task)
{
    waiting_.push_back(std::move(task));
    if (!runner_.isRunning())
        runner_.spawn(runAll());
}

Task<> SerialQueue::runAll()
{
    while (!waiting_.empty()) {
        // Moved out first, since the task may change the queue while it runs.
        Task<> next = std::move(waiting_.front());
        waiting_.pop_front();
        co_await next;
    }
}

}  // namespace vl
