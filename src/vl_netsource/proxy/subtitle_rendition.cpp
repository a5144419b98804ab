#include "vl_netsource/proxy/subtitle_rendition.h"

#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_netsource/cache/media_cache_store.h"
#include "vl_netsource/proxy/title.h"

namespace vl {
namespace {

// The clock of each stretch of the served video between discontinuities, as the segments are put
// on one clock when served and joined, where the time stamps are known; empty when the video's
// stretches are not as many as the rendition's.
std::vector<std::optional<HlsVideoClock>> videoClocksOf(const MediaCacheEntry& entry, int variant,
                                                        std::size_t stretches)
{
    std::vector<std::optional<HlsVideoClock>> clocks;
    const auto records = entry.segmentsOf(variant);
    const std::optional<Duration> origin =
        records.empty() ? std::nullopt : (*records.begin()).firstPts;
    OneClock clock;
    const CacheSegment* last = nullptr;
    for (const CacheSegment& record : records) {
        if (last && !record.afterDiscontinuity) {
            last = &record;
            continue;
        }
        if (last && last->firstPts && record.firstPts)
            clock.join(*last->firstPts + last->duration, *record.firstPts);
        clocks.push_back(
            origin && record.firstPts
                ? std::optional(HlsVideoClock{*record.firstPts,
                                              *record.firstPts + clock.shift() - *origin, *origin})
                : std::nullopt);
        last = &record;
    }
    if (clocks.size() != stretches)
        clocks.clear();
    return clocks;
}

// Rendition and video playlists may round their segments' lengths differently.
constexpr Duration kPlaceSlack = 500ms;

struct CutBreak {
    Duration at;  // in the upstream playlist
    Duration duration;
};

// The advertisements that the served title no longer holds, in the order they came.
std::vector<CutBreak> cutBreaksOf(const MediaCacheEntry& entry, int variant)
{
    const auto records = entry.segmentsOf(variant);
    std::vector<CutBreak> breaks;
    for (const CacheAdRun& run : entry.ads) {
        if (run.variant != variant
            || std::ranges::any_of(records, [&](const auto& record) { return run.covers(record); }))
            continue;
        Duration resumes{};  // where the content after it plays
        for (const CacheSegment& record : records) {
            if (record.index > run.last)
                break;
            resumes = record.end();
        }
        breaks.push_back({resumes, run.duration});
    }
    std::ranges::sort(breaks, {}, &CutBreak::at);
    Duration earlier{};
    for (CutBreak& cut : breaks) {
        cut.at += earlier;
        earlier += cut.duration;
    }
    return breaks;
}

// The breaks that the rendition holds too, at their places in it: a break is the rendition's only
// where discontinuities in it begin and end the break, else the rendition runs on through it and
// never had the advertisement's lines. Later breaks come earlier in a rendition that lacks one.
std::vector<CutBreak> breaksHeldBy(const std::vector<HlsUriRef>& segments,
                                   const std::vector<CutBreak>& breaks)
{
    std::vector<Duration> joins;
    for (const HlsUriRef& segment : segments) {
        if (joins.empty() || segment.afterDiscontinuity)
            joins.push_back(segment.start);
    }
    if (!segments.empty())
        joins.push_back(segments.back().start + segments.back().duration);
    const auto joinsAt = [&](Duration place) {
        return std::ranges::any_of(joins, [&](Duration join) {
            return join > place - kPlaceSlack && join < place + kPlaceSlack;
        });
    };
    std::vector<CutBreak> held;
    Duration missing{};
    for (const CutBreak& cut : breaks) {
        const Duration at = cut.at - missing;
        if (joinsAt(at) && joinsAt(at + cut.duration))
            held.push_back({at, cut.duration});
        else
            missing += cut.duration;
    }
    return held;
}

// Where a place in the upstream playlist plays in the served title; none within a cut break.
std::optional<Duration> servedPlaceOf(const std::vector<CutBreak>& breaks, Duration place)
{
    Duration cut{};
    for (const CutBreak& gap : breaks) {
        if (place + kPlaceSlack < gap.at)
            break;
        if (place + kPlaceSlack < gap.at + gap.duration)
            return std::nullopt;
        cut += gap.duration;
    }
    return place - cut;
}

}  // namespace

Task<Result<QString>> fetchSubtitleRendition(MediaCacheStore& store, CachedMediaTarget* target,
                                             int index)
{
    if (!target)
        co_return Err(NetworkFailure("这部片子的清单还没登记"));
    if (index < 0 || index >= std::ssize(target->subtitles))
        co_return Err(NetworkFailure("没有这条字幕轨"));
    if (target->subtitleTexts.contains(index))
        co_return target->subtitleTexts[index];
    const auto playlist = co_await target->upstream.fetchText(target->subtitles[index].uri);
    if (!playlist)
        co_return Err(playlist.error());
    if (playlist->text.contains("-->"))
        co_return target->subtitleTexts[index] = playlist->text;
    const auto segments = hlsSegmentsOf(playlist->base, playlist->text);
    // Only a title that the cache holds has its video's clocks and cut breaks to go by; asking
    // for its subtitles makes no record of it.
    CacheEntryPtr entry = co_await store.read(target->key);
    if (!entry)
        entry = std::make_shared<MediaCacheEntry>();
    const int variant = target->currentVariant.value_or(
        entry->segments.empty() ? 0 : entry->segments.front().variant);
    // The rendition's segments that the served title holds, at their places in it, each with the
    // number of its stretch between discontinuities.
    const auto breaks = breaksHeldBy(segments, cutBreaksOf(*entry, variant));
    std::vector<std::pair<HlsUriRef, std::size_t>> held;
    for (HlsUriRef segment : segments) {
        const auto place = servedPlaceOf(breaks, segment.start);
        if (!place)
            continue;
        segment.start = *place;
        const std::size_t stretch =
            held.empty() ? 0 : held.back().second + segment.afterDiscontinuity;
        held.emplace_back(std::move(segment), stretch);
    }
    const auto clocks = videoClocksOf(*entry, variant, held.empty() ? 0 : held.back().second + 1);
    std::vector<HlsSubtitleChunk> chunks;
    for (const auto& [segment, stretch] : held) {
        const auto chunk = co_await target->upstream.fetchText(segment.uri);
        if (chunk)
            chunks.push_back({chunk->text, segment.start,
                              stretch < clocks.size() ? clocks[stretch] : std::nullopt,
                              segment.duration});
    }
    if (chunks.empty())
        co_return Err(
            NetworkFailure(segments.empty() ? "字幕清单里没有分片" : "字幕分片一片都没取到"));
    co_return target->subtitleTexts[index] = mergeHlsSubtitleChunks(chunks);
}

}  // namespace vl
