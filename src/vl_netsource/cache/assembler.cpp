/*
 * Joins the pieces of a complete title into one file and later cuts segments out of it. assemble()
 * has a worker run join(), which picks the container and puts the segments on one clock, and only
 * then changes the entry, saves it and deletes the pieces. dropSegments() goes the other way: it
 * cuts the joined file, or discards it if that fails, and closes the gaps in the segments' times.
 * The entry may be removed during a wait, so assemble() checks it again afterwards.
 */
#include "vl_netsource/cache/assembler.h"

#include "vl_netsource/ads/ad_detector.h"
#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_netsource/cache/file_pieces.h"
#include "vl_netsource/cache/mp4_fragments.h"

namespace vl {
namespace {

constexpr std::int64_t kFragmentHeadBytes = kMiB;

struct Assembly {
    QString name;
    std::int64_t bytes = 0;
    std::int64_t initBytes = 0;
};

// The shift of each segment's clock that makes the joined title one timeline, counted from its
// first segment, where the playlist says that the clock may start again and it does (encodes put
// end to end) or leaps. As the segments are served before they are joined: an advertisement that
// the playlist still holds plays on the title's clock, and is moved back out of it when it is cut.
std::vector<Duration> clockShiftsOf(const std::vector<CacheSegment>& segments)
{
    std::vector<Duration> shifts(segments.size());
    OneClock clock;
    const CacheSegment* last = nullptr;
    for (std::size_t place = 0; place < segments.size(); ++place) {
        const CacheSegment& segment = segments[place];
        // A segment that starts at 10 s and lasts 6 s ends at 16 s; if the next one follows a
        // discontinuity and starts at 0, it and those after it move by 16 s.
        if (last && segment.firstPts && segment.afterDiscontinuity)
            clock.join(*last->firstPts + last->duration, *segment.firstPts);
        // A segment without a stamp cannot anchor a join, but still gets the shift in force.
        if (segment.firstPts)
            last = &segment;
        shifts[place] = clock.shift();
    }
    return shifts;
}

// Reads the file, so it belongs on a worker. The search ends with the segment if that is shorter
// than the limit, so a neighbour's stamp is not taken for its own.
std::optional<Duration> firstPtsAt(const QString& path, ByteSpan span)
{
    return firstVideoPtsUs(
        readPiece({path, {span.start, std::min(span.end, span.start + kPtsSearchBytes)}}));
}

// Where segments are cut out of a title on one clock, those after the cut would start late by the
// time that was cut: each cut is a join, across which the clock of the file as it stands goes on.
// A file whose content's clock already went on across the cut is left as it is.
std::vector<Duration>
clockShiftsAcrossCuts(const QString& path,
                      const std::vector<std::pair<CacheSegment, ByteSpan>>& layout,
                      const std::set<int>& cut)
{
    // One shift for each segment that stays, not for each in the layout, to match the list of kept
    // pieces.
    std::vector<Duration> shifts;
    OneClock clock;
    const std::pair<CacheSegment, ByteSpan>* before = nullptr;
    bool cutSince = false;
    for (const auto& held : layout) {
        if (cut.contains(held.first.index)) {
            cutSince = true;
            continue;
        }
        // Only the edges of a cut are read. If content ends at 60 s and 24 s are cut, the next
        // segment starts at 84 s and moves by -24 s. A cut before the first kept segment has
        // nothing to join to.
        if (before && cutSince) {
            const auto end = firstPtsAt(path, before->second);
            const auto start = firstPtsAt(path, held.second);
            if (end && start)
                clock.join(*end + before->first.duration, *start);
        }
        cutSince = false;
        before = &held;
        shifts.push_back(clock.shift());
    }
    return shifts;
}

// One shift for each piece, by its place. If none is needed the change is empty, and callers take
// that as nothing to do.
PieceChange shifting(std::vector<Duration> shifts)
{
    if (std::ranges::all_of(shifts, [](Duration shift) { return shift == 0s; }))
        return {};
    return [shifts = std::move(shifts)](std::size_t place, QByteArray& bytes) {
        shiftMp2tClock(bytes, shifts[place]);
        return true;
    };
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
        // A total that is not known differs from any sum, so parts are joined only if they add up
        // to a known total.
        if (held != entry.total)
            return std::nullopt;
    } else if (containerOfSegment(entry.segmentFile(segments[0])) == "ts") {
        assembly.name = "movie.ts";
    } else if (const auto init = entry.initAuxOf(segments[0])) {
        // The init piece stands at place 0 and the segments follow from 1, which the shifts of
        // mp4OnOneClock() count on. MPEG-TS has no such piece, so there the places are those of
        // the segments.
        pieces.push_back(wholeFile(entry.auxFile(*init)));
        assembly.initBytes = pieces[0].span.size();
    }
    for (const CacheSegment& segment : segments)
        pieces.push_back({entry.segmentFile(segment), {0, segment.bytes}});
    const PieceChange onOneClock = assembly.name == "movie.ts" ? shifting(clockShiftsOf(segments))
                                   : assembly.initBytes > 0
                                       ? mp4OnOneClock(entry, segments, pieces[0].path)
                                       : PieceChange();
    const QString target = entry.dir + '/' + assembly.name;
    // A join that fails or is stopped counts as zero bytes, which in the end means no assembly.
    assembly.bytes = joinPieces(pieces, target, stop, onOneClock).value_or(0);
    // Fragments whose times cannot be moved onto one clock are joined as they are.
    if (assembly.bytes == 0 && onOneClock && assembly.initBytes > 0 && !stop.stop_requested())
        assembly.bytes = joinPieces(pieces, target, stop).value_or(0);
    return assembly.bytes > 0 ? std::optional(assembly) : std::nullopt;
}

}  // namespace

PieceChange putOnOneClock(const std::vector<CacheSegment>& segments)
{
    return shifting(clockShiftsOf(segments));
}

// Fragmented MP4 keeps each fragment's decode time: where the clock starts again, the segments
// after the join are moved onto the clock of the first, as those of MPEG-TS are.
PieceChange mp4OnOneClock(const MediaCacheEntry& entry, const std::vector<CacheSegment>& segments,
                          const QString& init)
{
    const Mp4Tracks tracks = mp4TracksOf(readPiece(wholeFile(init)));
    // One more than the segments: place 0 is the init piece and keeps a shift of zero.
    std::vector<Duration> shifts(segments.size() + 1);
    OneClock clock;
    std::optional<std::pair<const CacheSegment*, Duration>> last;
    for (std::size_t place = 0; place < segments.size(); ++place) {
        const CacheSegment& segment = segments[place];
        const auto start = firstMp4DecodeTime(
            readPiece({entry.segmentFile(segment), {0, kFragmentHeadBytes}}), tracks);
        if (last && start && segment.afterDiscontinuity)
            clock.join(last->second + last->first->duration, *start);
        if (start)
            last = {&segment, *start};
        shifts[place + 1] = clock.shift();
    }
    if (std::ranges::all_of(shifts, [](Duration shift) { return shift == 0s; }))
        return {};
    // Takes copies, since it is called after this function has returned. It answers false if the
    // times of a fragment cannot be moved; a piece without a shift is not touched.
    return [shifts, tracks](std::size_t place, QByteArray& bytes) {
        return shifts[place] == 0s || shiftMp4Clock(bytes, shifts[place], tracks);
    };
}

void Assembler::assembleIfComplete(const CachedMediaTarget& target, const CacheEntryPtr& entry)
{
    if (!target.separateAudio && !entry->wasLive && !entry->assembled && entry->isComplete())
        target.download->rewriting.run(assemble(entry));
}

Task<> Assembler::assemble(CacheEntryPtr entry)
{
    // Asked again, since the entry may have changed between the check in assembleIfComplete() and
    // the start of this task.
    if (entry->removed || entry->assembled || !entry->isComplete())
        co_return;
    const auto variant = entry->completeVariant();
    // If no segments are listed, join() builds the file from the parts instead.
    const auto listed = entry->segmentsOf(variant.value_or(-1));
    const std::vector segments(listed.begin(), listed.end());
    // The joined file has one init piece at its head, so segments with different ones cannot share
    // it, and those with a keyAux are not joined either.
    if (std::ranges::any_of(segments, [&](const CacheSegment& segment) {
            return segment.keyAux || segment.initAux != segments[0].initAux;
        }))
        co_return;
    // The worker gets copies of the entry and the segments, so the entry may change meanwhile
    // without disturbing it.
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
    // The segment files are about to go and the joined file holds one variant, so the others no
    // longer count as downloaded. Without a variant this clears the flag of every segment.
    entry->segments.changeEach(
        [&](CacheSegment& segment) { segment.downloaded &= segment.variant == variant; });
    // Saved before the files are deleted: if the program ends in between, files are left over, but
    // the record does not count on files that are gone.
    store_.save(entry);
    store_.deleteFiles({entry->dir + "/parts", entry->dir + "/seg"});
}

Task<int> Assembler::dropSegments(CacheEntryPtr entry, int variant, std::set<int> indexes)
{
    // Numbers that the variant does not have are dropped first, so the answer counts only segments
    // that were there.
    std::erase_if(indexes, [&](int index) { return !entry->segments.find(variant, index); });
    if (indexes.empty() || entry->removed)
        co_return 0;
    // Must come before the list is copied below: discarding clears the downloaded flags, and an
    // older copy would bring them back.
    if (entry->assembledVariant() == variant && !co_await cutAssembled(entry, indexes))
        discardAssembled(entry);
    std::vector<CacheSegment> kept;
    const auto listed = entry->segmentsOf(variant);
    for (CacheSegment segment : std::vector(listed.begin(), listed.end())) {
        // Closes the gaps: with five segments of 6 s, dropping 1 and 2 makes 3 start at 6 s and 4
        // at 12 s. Their index is not changed here.
        segment.start = kept.empty() ? 0s : kept.back().end();
        if (indexes.contains(segment.index))
            store_.deleteFiles({entry->segmentFile(segment)});
        else
            kept.push_back(segment);
    }
    entry->replaceSegments(variant, kept);
    // If nothing is left, the old duration stays.
    if (!kept.empty() && kept.back().end() > 0s)
        entry->duration = kept.back().end();
    store_.save(entry);
    co_return static_cast<int>(indexes.size());
}

Task<bool> Assembler::cutAssembled(CacheEntryPtr entry, std::set<int> indexes)
{
    const auto layout = entry->assembledLayout();
    // A layout that does not end where the file ends would cut at the wrong bytes, so the caller
    // is told to discard the file.
    if (layout.empty() || layout.back().second.end != entry->assembledBytes)
        co_return false;
    const QString path = entry->assembledFile();
    std::vector<FilePiece> kept;
    // Bytes before the first segment, such as the init piece, are kept in front.
    if (const std::int64_t head = layout[0].second.start; head > 0)
        kept.push_back({path, {0, head}});
    for (const auto& [segment, span] : layout) {
        if (!indexes.contains(segment.index))
            kept.push_back({path, span});
    }
    const bool onOneClock = entry->asmName.endsWith(".ts");
    const auto length = co_await runOnWorker([=](std::stop_token stop) {
        // The target is also the file that the pieces come from, so the stamps at the cuts are
        // read before joinPieces() starts to write. Only a .ts file is retimed here, and its
        // shifts fit the pieces as long as no head stands before them.
        const PieceChange retime =
            onOneClock ? shifting(clockShiftsAcrossCuts(path, layout, indexes)) : PieceChange();
        return joinPieces(kept, path, stop, retime);
    });
    // Not saved here; dropSegments() saves after either outcome.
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
    // The joined file was the only copy of these segments, so they have to be fetched again.
    entry->segments.changeEach([](CacheSegment& segment) { segment.downloaded = false; });
    store_.save(entry);
}

}  // namespace vl
