/*
 * Finds, among the segments on disk, a clip for a stretch of play time and files from which to cut
 * a cover frame. Both start from segments that are ready and have no key. A clip needs a chain of
 * one variant without real holes; its files are joined into the title's folder, where a later call
 * for the same times finds the result. Cover frames are only located, each with its offset in the
 * file and its time in the title.
 */
#include "vl_netsource/cache/cached_clips.h"

#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_netsource/cache/assembler.h"
#include "vl_netsource/cache/file_pieces.h"

#include <QFileInfo>

namespace vl {
namespace {

constexpr Duration kToleratedHole = 100ms;
constexpr Duration kFrameMargin = 500ms;
constexpr std::size_t kCoverCandidates = 3;

bool isDecodable(const CacheSegment& segment)
{
    return segment.isReady() && !segment.keyAux;
}

std::vector<CacheSegment> coveringSegments(SegmentRecords::Range all, CacheSpan wanted)
{
    std::vector<CacheSegment> covering;
    for (const CacheSegment& segment : all) {
        if (!isDecodable(segment) || segment.duration <= 0s || segment.end() <= wanted.start)
            continue;
        // The first segment must start no later than the wanted time, and each later one at most
        // 100 ms after the end of the one before: after an end at 10 s, a start at 10.1 s is
        // accepted and one at 10.2 s ends the search.
        if (segment.start
            > (covering.empty() ? wanted.start : covering.back().end() + kToleratedHole))
            break;
        covering.push_back(segment);
        if (segment.end() >= wanted.end)
            return covering;
    }
    // Also the answer when the chain stops short of the wanted end: a clip covers all of the
    // stretch or is not made.
    return {};
}

// A clip holds one initialisation segment, which must describe every segment in it: one of another
// encode would have the pictures and sound after the join decoded as they are not.
bool describedByOneInit(const MediaCacheEntry& entry, const std::vector<CacheSegment>& segments)
{
    const auto first = entry.initAuxOf(segments[0]);
    const QByteArray init = readPiece(wholeFile(entry.auxFile(first.value_or(-1))));
    return std::ranges::all_of(segments, [&](const CacheSegment& segment) {
        const auto own = entry.initAuxOf(segment);
        // Different numbers may still hold the same bytes, so the contents decide; an equal number
        // saves the read.
        return own == first || readPiece(wholeFile(entry.auxFile(own.value_or(-1)))) == init;
    });
}

}  // namespace

std::optional<CachedClip> makeCachedClip(const MediaCacheEntry& entry, CacheSpan wanted,
                                         const std::stop_token& stop)
{
    // A variant that has a hole, needs several initialisation segments or fails to join gives way
    // to the next.
    for (const int variant : entry.variants()) {
        const auto covering = coveringSegments(entry.segmentsOf(variant), wanted);
        if (covering.empty() || wanted.end <= wanted.start)
            continue;
        std::vector<FilePiece> pieces;
        const QString container = containerOfSegment(entry.segmentFile(covering[0]));
        if (container == "mp4" && !describedByOneInit(entry, covering))
            continue;
        if (container == "mp4")
            pieces.push_back(wholeFile(entry.auxFile(entry.initAuxOf(covering[0]).value_or(-1))));
        for (const CacheSegment& segment : covering)
            pieces.push_back(wholeFile(entry.segmentFile(segment)));
        // Segments on clocks that start again are joined on the one clock of the title, as its
        // joined file is, so that a time in the clip is the time from its start.
        const PieceChange onOneClock = container == "ts" ? putOnOneClock(covering)
                                       : pieces.size() > 2
                                           ? mp4OnOneClock(entry, covering, pieces[0].path)
                                           : PieceChange();
        const QString name = QString("/clip-%1-%2-%3.")
                                 .arg(wanted.start.count())
                                 .arg(wanted.end.count())
                                 .arg(variant);
        // A lone piece is a single TS segment, since an MP4 clip has its initialisation segment
        // too. It is answered as the cached file itself, without a copy, so the path does not
        // always name a file made for the clip.
        const QString path = pieces.size() == 1 ? pieces[0].path : entry.dir + name + container;
        // A join replaces its target only when whole, so a file with bytes under this name can be
        // used again. The start answered is that of the first segment, which may lie before the
        // wanted one: for 12-18 s out of a segment of 10-20 s it is 10 s.
        if (QFileInfo(path).size() > 0 || joinPieces(pieces, path, stop, onOneClock))
            return CachedClip{path, covering[0].start};
    }
    return std::nullopt;
}

std::vector<CoverFrameCandidate> findCoverFrames(const MediaCacheEntry& entry,
                                                 std::optional<Duration> at)
{
    const Duration time = at.value_or(0s);
    std::vector<CacheSegment> pool;
    std::ranges::copy_if(entry.segments, std::back_inserter(pool), isDecodable);
    if (time > 0s) {
        const auto holds = [&](const CacheSegment& s) { return s.start <= time && time < s.end(); };
        // Keeps to the variant of the first segment that holds the time; when none does, all
        // variants stay in the pool.
        if (const auto found = std::ranges::find_if(pool, holds); found != pool.end())
            std::erase_if(pool, [v = found->variant](auto& s) { return s.variant != v; });
        // Sorts by distance from the time. The -1 puts a segment that holds it before one that
        // ends exactly there, whose distance is 0.
        std::ranges::stable_sort(pool, {}, [&](const CacheSegment& s) {
            return holds(s) ? -1us : std::max(s.start - time, time - s.end());
        });
    }
    std::vector<CoverFrameCandidate> candidates;
    for (const CacheSegment& segment : pool) {
        if (candidates.size() == kCoverCandidates || !QFileInfo::exists(entry.segmentFile(segment)))
            continue;
        Duration offset = time - segment.start;
        // For segments of 10 s: one that starts 15 s before the time gives 9.5 s, just inside its
        // end, and one that starts after it gives a negative offset, raised below to 0.5 s.
        // Segments of a second or less are raised only to 0.
        if (segment.duration > 0s && offset >= segment.duration)
            offset = segment.duration - kFrameMargin;
        offset = std::max(offset, segment.duration > 1s ? kFrameMargin : Duration());
        candidates.push_back({entry.segmentFile(segment), offset, segment.start + offset});
    }
    return candidates;
}

}  // namespace vl
