#include "vl_netsource/cache/assembler.h"

#include "vl_netsource/ads/ad_clock.h"
#include "vl_netsource/ads/ad_detector.h"
#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_netsource/cache/file_pieces.h"

namespace vl {
namespace {

struct Assembly {
    QString name;
    std::int64_t bytes = 0;
    std::int64_t initBytes = 0;
};

// The shift of each segment's clock that makes the joined title one timeline, counted from its
// first segment, where the playlist says that the clock may start again and it does (encodes put
// end to end) or leaps. As the segments are served before they are joined. An advertisement on a
// clock of its own keeps it, to be cut, and the content's clock goes on across it.
std::vector<Duration> clockShiftsOf(const MediaCacheEntry& entry,
                                    const std::vector<CacheSegment>& segments)
{
    std::vector<AdClockRow> rows;
    for (const CacheSegment& segment : segments) {
        if (segment.firstPts)
            rows.push_back({segment.index, segment.duration, *segment.firstPts});
    }
    const std::vector<AdClockRun> foreign = findAdClockRuns(rows);
    const auto isAd = [&](const CacheSegment& segment) {
        return std::ranges::any_of(entry.ads,
                                   [&](const CacheAdRun& run) { return run.covers(segment); })
               || std::ranges::any_of(foreign, [&](const AdClockRun& run) {
                      return segment.index >= run.first && segment.index <= run.last;
                  });
    };
    std::vector<Duration> shifts(segments.size());
    OneClock clock;
    const CacheSegment* last = nullptr;
    for (std::size_t place = 0; place < segments.size(); ++place) {
        const CacheSegment& segment = segments[place];
        if (isAd(segment))
            continue;
        if (last && segment.firstPts && segment.afterDiscontinuity)
            clock.join(*last->firstPts + last->duration, *segment.firstPts);
        if (segment.firstPts)
            last = &segment;
        shifts[place] = clock.shift();
    }
    return shifts;
}

std::optional<Assembly> join(const MediaCacheEntry& entry,
                             const std::vector<CacheSegment>& segments, const std::stop_token& stop)
{
    Assembly assembly{.name = "movie.mp4"};
    std::vector<FilePiece> pieces;
    if (segments.empty()) {
        pieces = partPieces(entry.dir, {0, entry.total.value_or(0)});
        std::int64_t held = 0;
        for (const FilePiece& piece : pieces)
            held += piece.span.size();
        if (held != entry.total)
            return std::nullopt;
    } else if (containerOfSegment(entry.segmentFile(segments[0])) == "ts") {
        assembly.name = "movie.ts";
    } else if (const auto init = entry.initAuxOf(segments[0])) {
        pieces.push_back(wholeFile(entry.auxFile(*init)));
        assembly.initBytes = pieces[0].span.size();
    }
    for (const CacheSegment& segment : segments)
        pieces.push_back({entry.segmentFile(segment), {0, segment.bytes}});
    PieceChange onOneClock;
    if (assembly.name == "movie.ts") {
        const std::vector<Duration> shifts = clockShiftsOf(entry, segments);
        if (std::ranges::any_of(shifts, [](Duration shift) { return shift != 0s; }))
            onOneClock = [shifts](std::size_t place, QByteArray& bytes) {
                shiftMp2tClock(bytes, shifts[place]);
            };
    }
    assembly.bytes =
        joinPieces(pieces, entry.dir + '/' + assembly.name, stop, onOneClock).value_or(0);
    return assembly.bytes > 0 ? std::optional(assembly) : std::nullopt;
}

}  // namespace

void Assembler::assembleIfComplete(const CachedMediaTarget& target, const CacheEntryPtr& entry)
{
    if (!target.separateAudio && !entry->wasLive && !entry->assembled && entry->isComplete())
        target.download->rewriting.run(assemble(entry));
}

Task<> Assembler::assemble(CacheEntryPtr entry)
{
    if (entry->removed || entry->assembled || !entry->isComplete())
        co_return;
    const auto variant = entry->completeVariant();
    const auto listed = entry->segmentsOf(variant.value_or(-1));
    const std::vector segments(listed.begin(), listed.end());
    if (std::ranges::any_of(segments, [&](const CacheSegment& segment) {
            return segment.keyAux || segment.initAux != segments[0].initAux;
        }))
        co_return;
    const auto assembly = co_await runOnWorker(
        [record = *entry, segments](std::stop_token stop) { return join(record, segments, stop); });
    if (!assembly || entry->removed)
        co_return;
    if (variant)
        rememberClockRuns(*entry, *variant);
    entry->assembled = true;
    entry->asmName = assembly->name;
    entry->asmVariant = variant;
    entry->assembledBytes = assembly->bytes;
    entry->initBytes = assembly->initBytes;
    entry->adAsm = false;
    entry->segments.changeEach(
        [&](CacheSegment& segment) { segment.downloaded &= segment.variant == variant; });
    store_.save(entry);
    store_.deleteFiles({entry->dir + "/parts", entry->dir + "/seg"});
}

Task<int> Assembler::dropSegments(CacheEntryPtr entry, int variant, std::set<int> indexes)
{
    std::erase_if(indexes, [&](int index) { return !entry->segments.find(variant, index); });
    if (indexes.empty() || entry->removed)
        co_return 0;
    if (entry->assembledVariant() == variant && !co_await cutAssembled(entry, indexes))
        discardAssembled(entry);
    std::vector<CacheSegment> kept;
    const auto listed = entry->segmentsOf(variant);
    for (CacheSegment segment : std::vector(listed.begin(), listed.end())) {
        segment.start = kept.empty() ? 0s : kept.back().end();
        if (indexes.contains(segment.index))
            store_.deleteFiles({entry->segmentFile(segment)});
        else
            kept.push_back(segment);
    }
    entry->replaceSegments(variant, kept);
    if (!kept.empty() && kept.back().end() > 0s)
        entry->duration = kept.back().end();
    store_.save(entry);
    co_return static_cast<int>(indexes.size());
}

Task<bool> Assembler::cutAssembled(CacheEntryPtr entry, std::set<int> indexes)
{
    const auto layout = entry->assembledLayout();
    if (layout.empty() || layout.back().second.end != entry->assembledBytes)
        co_return false;
    const QString path = entry->assembledFile();
    std::vector<FilePiece> kept;
    if (const std::int64_t head = layout[0].second.start; head > 0)
        kept.push_back({path, {0, head}});
    for (const auto& [segment, span] : layout) {
        if (!indexes.contains(segment.index))
            kept.push_back({path, span});
    }
    const auto length =
        co_await runOnWorker([=](std::stop_token stop) { return joinPieces(kept, path, stop); });
    entry->assembledBytes = length.value_or(0);
    co_return length.has_value();
}

void Assembler::discardAssembled(const CacheEntryPtr& entry)
{
    if (!entry->assembled || entry->removed)
        return;
    store_.deleteFiles({entry->assembledFile()});
    entry->assembled = false;
    entry->asmVariant.reset();
    entry->ranges = {};
    entry->segments.changeEach([](CacheSegment& segment) { segment.downloaded = false; });
    store_.save(entry);
}

}  // namespace vl
