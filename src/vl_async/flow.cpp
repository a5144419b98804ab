/*
 * Drives a chain of coroutine frames from one loop and destroys it through its top frame, whose
 * locals own the tasks it awaits.
 */
#include "vl_async/flow.h"

#include <utility>

namespace vl::detail {

std::shared_ptr<Flow> Flow::create(std::coroutine_handle<> top, List& owner)
{
    auto flow = std::make_shared<Flow>();
    flow->top_ = top;
    flow->owner_ = &owner;
    flow->place_ = owner.insert(owner.end(), flow);
    return flow;
}

void Flow::cancelAll(List& owner)
{
    const List flows = std::exchange(owner, {});
    for (const auto& flow : flows) {
        flow->owner_ = nullptr;
        flow->cancelled_ = true;
    }
    for (const auto& flow : flows) {
        if (!flow->running_)  // a running flow ends at its next suspension
            flow->end();
    }
}

void Flow::resume(std::coroutine_handle<> frame)
{
    // `end` takes the flow out of its list, which may hold the last other reference.
    const auto keepAlive = shared_from_this();
    running_ = true;
    // Emptied before each step, so a frame that waits without naming a successor stops the loop.
    for (next_ = frame; next_ && !cancelled_;)
        std::exchange(next_, {}).resume();
    running_ = false;
    if (cancelled_ || top_.done())
        end();
}

void Flow::end()
{
    if (owner_)
        std::exchange(owner_, nullptr)->erase(place_);
    if (top_)
        std::exchange(top_, {}).destroy();
}

}  // namespace vl::detail
