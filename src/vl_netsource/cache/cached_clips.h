#pragma once

#include "vl_netsource/cache/cache_entry.h"

#include <stop_token>

namespace vl {

// These two read the disk, so they run on a worker.

// A playable file of the cached segments that cover the time from `start` to `end`.
std::optional<CachedClip> makeCachedClip(const MediaCacheEntry& entry, CacheSpan wanted,
                                         const std::stop_token& stop);

// Up to three segment files from which to cut a frame, the nearest to `at` first.
std::vector<CoverFrameCandidate> findCoverFrames(const MediaCacheEntry& entry,
                                                 std::optional<Duration> at);

}  // namespace vl
