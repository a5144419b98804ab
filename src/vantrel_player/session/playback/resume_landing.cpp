/*
 * Checks every 3s whether playback has got past the resume target. State reports record progress
 * or end the watch, while a timed coroutine gives up on a stalled start or a target near the end.
 */
#include "vantrel_player/session/playback/resume_landing.h"

#include "vl_async/waiting.h"
#include "vl_core/log.h"

namespace vl {

using std::chrono::steady_clock;

void ResumeLanding::arm(Duration target)
{
    target_ = target;
    lastPosition_ = core_.state().position;
    arrived_ = false;
    lastProgress_ = steady_clock::now();
    checks_.restart(watch());
}

void ResumeLanding::onState()
{
    const Duration position = core_.state().position;
    if (resumeLandingReached(position, target_))
        return cancel();
    // For a target of 100s, progress counts first from 98s on and then only as forward movement;
    // 102s ends the watch.
    if (arrived_ ? position > lastPosition_ : resumeLandingArrived(position, target_)) {
        arrived_ = true;
        lastProgress_ = steady_clock::now();
    }
    lastPosition_ = position;
}

Task<> ResumeLanding::watch()
{
    constexpr Duration kCheckInterval = 3s;
    for (;;) {
        co_await sleep(kCheckInterval);
        const auto elapsed =
            std::chrono::duration_cast<Duration>(steady_clock::now() - lastProgress_);
        // Tested on each round because the duration may become known only after the start.
        if (resumeLandingAtEnd(core_.state().duration, target_)) {
            debugLog("[vl/resume] 上次停在片尾，回 0:00");
            co_return giveUp_();
        }
        if (resumeLandingGaveUp(target_, core_.state().position, elapsed)) {
            debugLog("[vl/resume] 起播落点没落地，回 0:00");
            co_return giveUp_();
        }
    }
}

}  // namespace vl
