/*
 * Cuts advertisements out in two stages, the local one first. stripLocal turns the segments' own
 * clocks into remembered runs and has the assembler drop what the runs cover. strip begins with
 * that, and fetches the playlist only if nothing was cut and the title is not yet checked. Both
 * keep their findings in the cache entry: `adAsm` says that the local stage has run, `adChecked`
 * that no playlist need be asked.
 */
#include "vl_netsource/ads/ad_cutter.h"

#include "vl_async/worker.h"
#include "vl_netsource/ads/ad_detector.h"
#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_netsource/cache/file_pieces.h"

namespace vl {
namespace {

std::set<int> rememberedAdsOf(const MediaCacheEntry& entry)
{
    std::set<int> indexes;
    for (const CacheSegment& segment : entry.segmentsOf(entry.assembledVariant().value_or(-1))) {
        if (std::ranges::any_of(entry.ads, [&](auto& run) { return run.covers(segment); }))
            indexes.insert(segment.index);
    }
    return indexes;
}

Task<> readMissingClocks(CacheEntryPtr entry)
{
    for (const auto& [segment, span] : entry->assembledLayout()) {
        if (segment.firstPts)
            continue;
        // Reads at most kPtsSearchBytes, and not past the segment's end, where the next one's
        // clock could be taken for its own.
        const FilePiece head{entry->assembledFile(),
                             {span.start, std::min(span.end, span.start + kPtsSearchBytes)}};
        const auto pts = co_await runOnWorker([head] { return firstVideoPtsUs(readPiece(head)); });
        // Looked up anew, as the entry may have changed during the wait.
        if (CacheSegment* record = entry->segmentOf(segment.variant, segment.index))
            record->firstPts = pts;
    }
}

}  // namespace

bool needsAdSweep(const MediaCacheEntry& entry)
{
    return entry.assembledVariant()
           && (!entry.adChecked || !entry.adAsm || !rememberedAdsOf(entry).empty());
}

Task<int> AdCutter::stripLocal(QString key)
{
    const CacheEntryPtr entry = co_await store_.read(key);
    const auto variant = entry ? entry->assembledVariant() : std::nullopt;
    if (!variant)
        co_return 0;
    if (!entry->adAsm)
        co_await readMissingClocks(entry);
    // Has to come before rememberedAdsOf, which reads the runs that this adds.
    rememberClockRuns(*entry, *variant);
    const int cut = co_await assembler_.dropSegments(entry, *variant, rememberedAdsOf(*entry));
    entry->adAsm = true;
    entry->adChecked |= cut > 0;
    store_.save(entry);
    co_return cut;
}

Task<Result<int>> AdCutter::strip(QString key, QString uri, Upstream upstream)
{
    const int cut = co_await stripLocal(key);
    const CacheEntryPtr entry = store_.peek(key);
    if (cut > 0 || !entry || !entry->assembledVariant() || entry->adChecked)
        co_return cut;
    const int variant = *entry->assembledVariant();
    auto playlist = co_await upstream.fetchText(uri);
    if (playlist) {
        const auto variants = co_await runOnWorker(
            [text = *playlist] { return parseHlsMasterVariants(text.base, text.text); });
        // The text was a master playlist, so the variant's own is fetched; a number past the end,
        // say 3 where there are 2, falls back to the first.
        if (!variants.empty())
            playlist = co_await upstream.fetchText(
                variants[variant < std::ssize(variants) ? variant : 0].uri);
    }
    if (!playlist)
        co_return Err(playlist.error());

    // A playlist that no longer describes the offline copy says nothing about its advertisements.
    const auto listed =
        co_await runOnWorker([text = *playlist] { return hlsSegmentsOf(text.base, text.text); });
    const HlsAdStrip stripped =
        co_await runOnWorker([known = knownAdSegments(*entry, variant, std::ssize(listed)),
                              text = *playlist] { return stripAds(known, text); });
    // One mismatch is enough, such as a segment of 6 s that is listed with 4 s. `adChecked` stays
    // unset, so a later call tries again.
    if (stripped.isLive || std::ranges::any_of(entry->segmentsOf(variant), [&](auto& record) {
            return record.index < 0 || record.index >= std::ssize(listed)
                   || listed[record.index].duration != record.duration;
        }))
        co_return 0;
    for (const HlsAdBreak& found : stripped.breaks) {
        // The segment count ties the run to this playlist: knownAdSegments passes over it for a
        // list of another length.
        if (const auto& indexes = found.segmentIndexes; !indexes.empty())
            entry->rememberAdRun(
                {variant, indexes.front(), indexes.back(), found.duration, stripped.segmentCount});
    }
    co_await assembler_.dropSegments(entry, variant, rememberedAdsOf(*entry));
    // Set even when no break was found, so that the playlist is judged once.
    entry->adChecked = true;
    store_.save(entry);
    co_return static_cast<int>(stripped.breaks.size());
}

}  // namespace vl
