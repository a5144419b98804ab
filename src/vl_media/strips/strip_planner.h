#pragma once

#include "vl_core/time.h"

#include <map>
#include <optional>
#include <set>

namespace vl {

struct StripJob {
    int startSecond = 0;
    int seconds = 0;
    bool urgent = false;  // the pointer is waiting for it
};

// Decides which chunk of a strip to make next: the hinted one, then those from the playhead to the
// end, then those back to the start.
class StripPlanner {
public:
    using Instant = std::chrono::steady_clock::time_point;

    StripPlanner(Duration duration, std::set<int> done);

    // The start of the chunk that holds `position`; nothing outside the strip.
    std::optional<int> chunkAt(Duration position) const;

    void movePlayhead(Duration position);

    // Moves the playhead too. Answers whether `running` should give way.
    bool hint(Duration position, const std::optional<StripJob>& running, Instant now);

    std::optional<StripJob> nextJob(Instant now) const;

    bool isDone(int chunk) const { return done_.contains(chunk); }
    void markDone(int chunk) { done_.insert(chunk); }
    void markLost(int chunk) { done_.erase(chunk); }

    // The chunk is passed over for 30 s.
    void markFailed(int chunk, Instant now);

private:
    bool isWanted(int chunk, Instant now) const;

    int length_;  // in whole seconds
    std::set<int> done_;
    std::map<int, Instant> retryAfter_;
    int playheadChunk_ = 0;
    std::optional<int> hintedChunk_;
    std::optional<Instant> lastInterruption_;
};

}  // namespace vl
