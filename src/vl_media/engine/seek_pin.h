#pragma once

#include "vl_core/time.h"

#include <optional>

namespace vl {

// Holds the reported position at a seek's target until the player has arrived, for at most a
// second, so that the seek bar does not flick back.
class SeekPin {
public:
    using Instant = std::chrono::steady_clock::time_point;

    void set(Duration target, Instant now = Instant::clock::now()) { pin_ = Pin{now, target}; }
    void clear() { pin_.reset(); }
    bool isSet() const { return pin_.has_value(); }

    // The position to report in place of the player's, if any.
    std::optional<Duration> target(Instant now = Instant::clock::now()) const
    {
        return pin_ && now - pin_->since < kLifetime ? std::optional(pin_->target) : std::nullopt;
    }

    // False for a report from before the seek. Any other releases the pin.
    bool accept(Duration report, Instant now = Instant::clock::now())
    {
        if (const auto held = target(now); held && abs(report - *held) > kArrival)
            return false;
        clear();
        return true;
    }

private:
    static constexpr Duration kLifetime = 1s;
    static constexpr Duration kArrival = 250ms;

    struct Pin {
        Instant since;
        Duration target;
    };

    std::optional<Pin> pin_;
};

}  // namespace vl
