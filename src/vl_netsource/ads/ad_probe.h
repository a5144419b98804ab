#pragma once

#include "vl_async/task.h"
#include "vl_netsource/ads/ad_clock.h"
#include "vl_netsource/hls/hls_playlist.h"

namespace vl {

struct AdProbeResult {
    std::vector<AdClockRun> runs;
    int asked = 0;
    int failed = 0;
};

struct AdProbe {
    std::vector<HlsUriRef> segments;
    std::function<Task<std::optional<Duration>>(int index)> fetchPts;
    std::function<void(const AdClockRun&)> onRun;  // as soon as one is verified
};

// Finds foreign-clock runs from few samples: every 64th segment, then closing in on each place
// where the clock falls behind the playlist.
Task<AdProbeResult> probeAdClockRuns(AdProbe probe);

}  // namespace vl
