/*
 * Posts one event per waiter, which looks up the weak pointer only when it runs.
 */
#include "vl_async/future.h"

#include "vl_async/ui_thread.h"

namespace vl::detail {

void resumeLater(std::vector<std::weak_ptr<Waiter>> waiters)
{
    for (auto& waiter : waiters) {
        postToUiThread([weak = std::move(waiter)] {
            if (const auto alive = weak.lock())
                alive->flow->resume(alive->frame);
        });
    }
}

}  // namespace vl::detail
