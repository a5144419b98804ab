/*
 * Finds advertisements by sampling the clocks of a playlist's segments over the network. probe
 * starts one sampling for an entry and variant and holds the caller briefly; runProbe remembers
 * each run in the entry as it is reported. knownAdSegments turns the remembered runs into segment
 * indexes, and stripAds uses such indexes to cut the playlist's text.
 */
#include "vl_netsource/ads/ad_detector.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_netsource/ads/ad_probe.h"
#include "vl_netsource/ads/mp2t_pts.h"

namespace vl {
namespace {

constexpr std::size_t kFewestProbedSegments = 8;
constexpr Duration kRequestPatience = 3s;
constexpr Duration kProbeLimit = 20s;
constexpr Duration kFetchLimit = 8s;
constexpr int kAttempts = 3;
constexpr int kConclusiveSamples = 60;

Task<Result<QByteArray>> headBytes(Upstream upstream, QString uri)
{
    const auto stream = co_await upstream.open(uri, "bytes=0-2047");
    if (!stream)
        co_return Err(stream.error());
    // An error status gives no bytes but counts as an answer, so probeSegmentPts does not ask
    // again; a request that fails or times out it repeats.
    if ((*stream)->head().statusCode >= 400)
        co_return QByteArray();
    // The limit also holds when a server ignores the range and sends the whole segment.
    co_return co_await (*stream)->readUpTo(2 * kKiB);
}

Task<std::optional<Duration>> probeSegmentPts(Upstream upstream, QString uri)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto bytes = co_await withTimeout(headBytes(upstream, uri), kFetchLimit);
        if (bytes && *bytes)
            co_return firstVideoPtsUs(**bytes);
    }
    co_return std::nullopt;
}

}  // namespace

void rememberClockRuns(MediaCacheEntry& entry, int variant)
{
    std::vector<AdClockRow> rows;
    for (const CacheSegment& segment : entry.segmentsOf(variant)) {
        // A segment without a clock leaves a gap in the indexes, and findAdClockRuns extends no
        // run across a gap.
        if (segment.firstPts)
            rows.push_back({segment.index, segment.duration, *segment.firstPts});
    }
    for (const AdClockRun& run : findAdClockRuns(rows))
        entry.rememberAdRun({variant, run.first, run.last, run.duration});
}

std::set<int> knownAdSegments(MediaCacheEntry& entry, int variant, std::int64_t count)
{
    rememberClockRuns(entry, variant);
    std::set<int> known;
    for (const CacheAdRun& run : entry.ads) {
        // A negative count fits every playlist. Otherwise a run from a list of 300 segments is not
        // applied to one of 301, where the indexes may have shifted.
        const bool fits = run.playlistSegments < 0 || run.playlistSegments == count;
        if (run.variant != variant || !fits || run.last >= count)
            continue;
        for (int index = std::max(run.first, 0); index <= run.last; ++index)
            known.insert(index);
    }
    return known;
}

HlsAdStrip stripAds(const std::set<int>& known, const FetchedText& playlist)
{
    // Where a segment's place in the playlist is its IV, a cut would garble all that follow.
    if (playlist.text.contains("#EXT-X-KEY") && !playlist.text.contains("IV=")) {
        const auto segments = hlsSegmentsOf(playlist.base, playlist.text);
        if (std::ranges::any_of(segments, [](auto& s) { return !s.keyUri.isEmpty(); }))
            return {.text = playlist.text, .segmentCount = static_cast<int>(segments.size())};
    }
    return stripHlsAds(known, playlist.text);
}

Task<> AdDetector::probe(Upstream upstream, CacheEntryPtr entry, int variant,
                         std::vector<HlsUriRef> segments,
                         std::chrono::steady_clock::time_point listing)
{
    // The order matters: a list that is too short is turned away before `started_` records the
    // variant, so a longer one can still be probed.
    if (segments.size() < kFewestProbedSegments || entry->probedVariants.contains(variant)
        || !started_[entry].insert(variant).second) {
        freeOnWorker(std::move(segments));  // it may be long
        co_return;
    }
    const auto waited =
        std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - listing);
    // The time since `listing` counts too: after 1.2 s, 1.8 s are left, and after 3 s or more,
    // none.
    const Duration patience = std::max<Duration>(0s, kRequestPatience - waited);
    co_await waitAtMost(scope_.start(runProbe(upstream, entry, variant, std::move(segments))),
                        patience);
}

Task<> AdDetector::runProbe(Upstream upstream, CacheEntryPtr entry, int variant,
                            std::vector<HlsUriRef> segments)
{
    // Taken before the list is moved away.
    const int count = static_cast<int>(segments.size());
    // The sampler keeps the list, whose elements stay where they are when it moves: a long list
    // is not copied.
    const HlsUriRef* listed = segments.data();
    const auto result = co_await withTimeout(
        probeAdClockRuns(
            {std::move(segments),
             [&, listed](int index) { return probeSegmentPts(upstream, listed[index].uri); },
             [&](const AdClockRun& run) {
                 entry->rememberAdRun({variant, run.first, run.last, run.duration, count});
             }}),
        kProbeLimit);
    // Conclusive when at most a quarter of the requests failed, 10 of 40 but not 11, or when 60 or
    // more found no run. After a timeout nothing is marked as checked, but the runs remembered so
    // far are still saved.
    if (result
        && (result->asked >= 4 * result->failed
            || (result->runs.empty() && result->asked >= kConclusiveSamples))) {
        entry->adChecked = true;
        entry->probedVariants.append(variant);
    }
    store_.save(entry);
}

}  // namespace vl
