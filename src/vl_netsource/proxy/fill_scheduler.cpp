/*
 * Runs a few background coroutines that each complete one title, fetching one missing part after
 * another. ensureFill() starts a title, queues it or moves it to the front; fill() runs workLoop()
 * to its end and then starts titles that wait. Playing titles displace idle ones through the
 * yieldRequested flag, which workLoop() checks between jobs, so a transfer it has begun is not cut
 * short. A key enters targets_ before filling_ or queue_, because isPlaying() dereferences the
 * target without a check.
 */
#include "vl_netsource/proxy/fill_scheduler.h"

#include "vl_async/waiting.h"

#include <QFile>

namespace vl {
namespace {

constexpr int kMaxFills = 2;
constexpr int kReadAhead = 3;
constexpr Duration kPlayingPause = 120ms;
constexpr Duration kIdlePause = 3ms;
constexpr Duration kLookAgain = 200ms;

// While playing, the first missing one a little ahead; else the missing one nearest to the last
// played, of two as near the earlier. It looks no further than it must: a title may have a million.
std::optional<CacheSegment> nextSegment(const CachedMediaTarget& target,
                                        const MediaCacheEntry& entry)
{
    const TitleDownload& download = *target.download;
    const int last = download.lastSegment;
    const auto segments = entry.segmentsOf(target.currentVariant.value_or(-1));
    // A segment whose transfer is under way counts as taken, or it would be chosen again.
    const auto missing = [&](const CacheSegment& segment) {
        return !segment.downloaded && !download.transfers.contains(entry.segmentFile(segment));
    };
    auto after = std::ranges::lower_bound(segments, last, {}, &CacheSegment::index);
    if (download.isPlaying()) {
        // The window is measured in indexes: with last at 10 it covers 11 to 13, even when some of
        // these are not listed.
        for (auto ahead = std::ranges::upper_bound(segments, last, {}, &CacheSegment::index);
             ahead != segments.end() && ahead->index - last <= kReadAhead; ++ahead) {
            if (missing(*ahead))
                return *ahead;
        }
        return std::nullopt;
    }
    // The two iterators enclose what has been looked at and move apart. With last at 10 and
    // segments 8 to 12, the order is 10, 9, 11, 8, 12. The binary search above needs the segments
    // sorted by index.
    for (auto before = after; before != segments.begin() || after != segments.end();) {
        const bool back = after == segments.end()
                          || (before != segments.begin()
                              && last - std::prev(before)->index <= after->index - last);
        const CacheSegment& segment = back ? *--before : *after++;
        if (missing(segment))
            return segment;
    }
    return std::nullopt;
}

std::optional<ByteSpan> nextBlock(const TitleDownload& download, const MediaCacheEntry& entry)
{
    if (!entry.total)
        return std::nullopt;  // HLS, or a file that is read from its start alone
    std::vector<ByteSpan> missing;
    const auto consider = [&](ByteSpan span) {
        if (!entry.ranges.covers(span) && !download.transfers.contains(entry.partFile(span.start)))
            missing.push_back(span);
    };
    if (download.isPlaying()) {
        for (int ahead = 0; ahead < kReadAhead && missing.empty(); ++ahead)
            consider(entry.blockAt(download.fillPosition + ahead * kBlockBytes));
    } else {
        // Each gap offers just its first piece, cut at the end of its block, since a gap may begin
        // inside one. With the position at 100 and gaps starting at 40 and 130, the one at 130 is
        // taken, being 30 away and not 60.
        for (const ByteSpan gap : entry.ranges.gaps(entry.total.value_or(0)))
            consider({gap.start, std::min(gap.end, entry.blockAt(gap.start).end)});
    }
    if (missing.empty())
        return std::nullopt;
    return std::ranges::min(missing, {},
                            [&](ByteSpan s) { return std::abs(s.start - download.fillPosition); });
}

// The init sections and keys without which the played variant is of no use offline.
Task<std::vector<int>> missingAuxFiles(CacheEntryPtr entry, int variant)
{
    // Many segments share an init section or key, so the map keeps each number once. A key counts
    // only when a segment that needs it is stored.
    std::map<int, QString> needed;
    for (const CacheSegment& segment : entry->segmentsOf(variant)) {
        for (const auto number :
             {segment.initAux, segment.downloaded ? segment.keyAux : std::nullopt}) {
            if (number && !needed.contains(*number))
                needed[*number] = entry->auxFile(*number);
        }
    }
    // The paths are copied so that the worker thread checks the disk without touching the entry.
    co_return co_await runOnWorker([needed] {
        std::vector<int> missing;
        for (const auto& [number, path] : needed) {
            if (!QFile::exists(path))
                missing.push_back(number);
        }
        return missing;
    });
}

}  // namespace

void FillScheduler::ensureFill(CachedMediaTarget* target)
{
    const QString key = target->key;
    const CacheEntryPtr entry = store_.peek(key);
    if (!entry || entry->assembled || entry->wasLive)
        return;
    // A running workLoop() reads this again on each turn, so it goes on with the latest
    // registration.
    targets_[key] = target;
    const bool playing = isPlaying(key);
    if (filling_.contains(key)) {
        // A title that plays again takes back the request to yield; an idle one leaves it as it
        // was.
        target->download->yieldRequested &= !playing;
    } else if (filling_.size() < kMaxFills) {
        queue_.removeAll(key);
        scope_.spawn(fill(key));
    } else if (playing && (askIdleFillsToYield() || queue_.contains(key))) {
        queue_.removeAll(key);
        queue_.prepend(key);
    } else if (!queue_.contains(key)) {
        queue_.append(key);
    }
}

bool FillScheduler::askIdleFillsToYield()
{
    bool asked = false;
    for (const QString& key : filling_) {
        if (!isPlaying(key))
            asked = targets_[key]->download->yieldRequested = true;
    }
    return asked;
}

Task<> FillScheduler::fill(QString key)
{
    filling_.append(key);
    co_await workLoop(key);
    filling_.removeAll(key);
    // The flag is cleared here, or the title's next fill would stop on its first turn.
    if (std::exchange(targets_[key]->download->yieldRequested, false)) {
        queue_.append(key);
        co_await sleep(kLookAgain);  // else it would start and yield without end
    }
    if (!prefetchEnabled_)
        queue_.removeIf([this](const QString& waiting) { return !isPlaying(waiting); });
    while (prefetchEnabled_ && filling_.size() < kMaxFills && !queue_.isEmpty())
        scope_.spawn(fill(queue_.takeFirst()));
}

Task<> FillScheduler::workLoop(QString key)
{
    TitleDownload& download = *targets_[key]->download;
    for (;;) {
        download.yieldRequested |=
            std::ranges::any_of(filling_ + queue_, [&](const QString& other) {
                return other != key && isPlaying(other);
            });
        // Looked up anew on each turn, since the entry may have been reset or removed during a
        // wait.
        const CacheEntryPtr entry = store_.peek(key);
        if (!entry || entry->assembled
            || (!download.isPlaying() && (download.yieldRequested || !prefetchEnabled_)))
            co_return;
        CachedMediaTarget* target = targets_[key];
        // These small files go before further segments, one per turn.
        const auto aux = co_await missingAuxFiles(entry, target->currentVariant.value_or(-1));
        if (entry->removed)
            continue;
        auto transfer =
            aux.empty() ? startNextJob(target, entry) : fetcher_.aux(target, entry, aux[0]);
        // With transfers still running for others the loop stays, because one that fails leaves
        // its part missing again.
        if (!transfer && !download.isPlaying() && download.transfers.empty())
            co_return;
        const bool worked = transfer != nullptr;
        // The exchange lets go of the transfer once it is stored, so it is not held through the
        // sleep below. A failure ends the fill until ensureFill() is called again.
        if (worked && !co_await std::exchange(transfer, {})->stored.future())
            co_return;
        co_await sleep(!worked ? kLookAgain : download.isPlaying() ? kPlayingPause : kIdlePause);
    }
}

CacheFetcher::TransferPtr FillScheduler::startNextJob(CachedMediaTarget* target,
                                                      const CacheEntryPtr& entry)
{
    // Segments are tried first; a plain file has none and falls through to its blocks.
    if (const auto segment = nextSegment(*target, *entry))
        return fetcher_.segment(target, entry, *segment);
    if (const auto block = nextBlock(*target->download, *entry))
        return fetcher_.block(target, entry, *block);
    return nullptr;
}

}  // namespace vl
