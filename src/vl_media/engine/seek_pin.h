#pragma once

#include "vl_core/time.h"

#include <optional>

namespace vl {

// Holds the reported position at a seek's target until the player has arrived, for at most a
// second, so that the seek bar does not flick back. A paused player keeps it once it has
// arrived: without a picture its clock is the queued sound less the output's latency, which
// after a seek lies up to a buffer's length before the target and creeps while nothing plays.
class SeekPin {
public:
    using Instant = std::chrono::steady_clock::time_point;

    void set(Duration target, Instant now = Instant::clock::now()) { pin_ = Pin{now, target}; }
    void clear() { pin_.reset(); }
    bool isSet() const { return pin_.has_value(); }

    // The position to report in place of the player's, if any.
    std::optional<Duration> target(Instant now = Instant::clock::now()) const
    {
        return pin_ && (pin_->resting || now - pin_->since < kLifetime)
                   ? std::optional(pin_->target)
                   : std::nullopt;
    }

    // False for a report from before the seek. Any other releases the pin, unless the player is
    // paused.
    bool accept(Duration report, bool paused, Instant now = Instant::clock::now())
    {
        const auto held = target(now);
        if (held && abs(report - *held) > kArrival)
            return false;
        if (held && paused)
            pin_->resting = true;
        else
            clear();
        return true;
    }

    // Playing again, the player has a second to arrive once more.
    void resume(Instant now = Instant::clock::now())
    {
        if (pin_ && pin_->resting)
            set(pin_->target, now);
    }

private:
    static constexpr Duration kLifetime = 1s;
    static constexpr Duration kArrival = 250ms;

    struct Pin {
        Instant since;
        Duration target;
        bool resting = false;  // arrived while paused
    };

    std::optional<Pin> pin_;
};

}  // namespace vl
