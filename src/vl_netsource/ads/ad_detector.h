#pragma once

#include "vl_netsource/ads/hls_ad_filter.h"
#include "vl_netsource/cache/media_cache_store.h"
#include "vl_netsource/proxy/title.h"

namespace vl {

// How much of a segment is searched for its first time stamp.
constexpr std::int64_t kPtsSearchBytes = 32 * kKiB;

// Remembers the foreign-clock runs that the time stamps of a variant's records show.
void rememberClockRuns(MediaCacheEntry& entry, int variant);

// The segments of a playlist of `count` that belong to advertisements that the entry knows of.
std::set<int> knownAdSegments(MediaCacheEntry& entry, int variant, std::int64_t count);

// A media playlist without the advertisements that its text shows and the `known` segments. It
// touches nothing else, so a worker may run it.
HlsAdStrip stripAds(const std::set<int>& known, const FetchedText& playlist);

// Samples the clocks of a playlist's segments over the network, and remembers what it finds.
class AdDetector {
public:
    explicit AdDetector(MediaCacheStore& store) : store_(store) {}

    // Once for each variant of a title. The request waits for it until 3 s after `listing`, the
    // moment when it began to list the segments: reading a long playlist is the probe's first
    // step. Then the probe goes on in the background.
    Task<> probe(Upstream upstream, CacheEntryPtr entry, int variant,
                 std::vector<HlsUriRef> segments,
                 std::chrono::steady_clock::time_point listing = std::chrono::steady_clock::now());

private:
    Task<> runProbe(Upstream upstream, CacheEntryPtr entry, int variant,
                    std::vector<HlsUriRef> segments);

    MediaCacheStore& store_;
    // By entry, not by key: a title whose cache was dropped may come back with other breaks.
    std::map<std::weak_ptr<MediaCacheEntry>, std::set<int>, std::owner_less<>> started_;
    Scope scope_;
};

}  // namespace vl
