#pragma once

#include "vantrel_player/session/session_core.h"

namespace vl {

// Watches that a segmented stream, opened at a position, really starts playing there.
class ResumeLanding {
public:
    // `giveUp` is called when it does not, or when the position proves to be the stream's end.
    ResumeLanding(const SessionCore& core, std::function<void()> giveUp)
        : core_(core), giveUp_(std::move(giveUp))
    {}

    void arm(Duration target);
    void cancel() { checks_.cancel(); }

    void onState();

private:
    Task<> watch();

    const SessionCore& core_;
    std::function<void()> giveUp_;
    Duration target_{};
    Duration lastPosition_{};
    bool arrived_ = false;
    std::chrono::steady_clock::time_point lastProgress_;
    Scope checks_;
};

constexpr bool resumeLandingArrived(Duration position, Duration target)
{
    return position >= target - 2s;
}

constexpr bool resumeLandingReached(Duration position, Duration target)
{
    return position >= target + 2s;
}

constexpr bool resumeLandingAtEnd(Duration duration, Duration target)
{
    return duration > 0s && target >= duration - 5s;
}

// `elapsed` counts from the last progress.
constexpr bool resumeLandingGaveUp(Duration target, Duration position, Duration elapsed)
{
    return elapsed >= (resumeLandingArrived(position, target) ? 9s : 30s);
}

}  // namespace vl
