#pragma once

#include "vl_core/time.h"

#include <optional>

namespace vl {

// The points of an A-B loop, and when playback has to jump back to A.
class LoopEngine {
public:
    // Sets A alone.
    void arm(Duration point);

    // Completes the loop, the earlier point being A; without an A, sets that.
    void setPointB(Duration point);

    void setRange(Duration a, Duration b);
    void clear();

    bool isActive() const { return a_ && b_; }

    // A, when `position` has left the loop or is about to.
    std::optional<Duration> seekTargetFor(Duration position) const;

    // `position` as it is reported. After a jump the sound's clock starts a little before A,
    // which counts as A.
    Duration settled(Duration position) const;

private:
    std::optional<Duration> a_;
    std::optional<Duration> b_;
};

}  // namespace vl
