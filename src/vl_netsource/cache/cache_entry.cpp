/*
 * Answers questions about a cached title from its record alone: where its files lie, which variant
 * is whole, how much is held and what play time that covers. A plain file is measured by its byte
 * ranges against `total`, a segmented title by the downloaded flags of its records. No method here
 * reads the disk, so the answers are right only while the record is kept in step with the files.
 */
#include "vl_netsource/cache/cache_entry.h"

#include <algorithm>

namespace vl {
namespace {

// Those of a million records, too, while the seek bar is drawn.
std::vector<CacheSpan> spansOfSegments(const SegmentRecords& segments)
{
    std::vector<CacheSpan> held;
    for (const CacheSegment& segment : segments) {
        if (segment.downloaded && segment.duration > 0s)
            held.push_back({segment.start, segment.end()});
    }
    std::ranges::sort(held, {}, &CacheSpan::start);
    // In order of start, each span either opens a new stretch or lengthens the last. Spans may
    // overlap, and the maximum keeps a short one within a long one from cutting it: 0-10 s, 2-4 s
    // and 10-12 s become 0-12 s.
    std::vector<CacheSpan> spans;
    for (const CacheSpan& span : held) {
        if (spans.empty() || spans.back().end < span.start)
            spans.push_back(span);
        spans.back().end = std::max(spans.back().end, span.end);
    }
    return spans;
}

}  // namespace

QString MediaCacheEntry::partFile(std::int64_t start) const
{
    return dir + QString("/parts/%1.bin").arg(start);
}

QString MediaCacheEntry::segmentFile(const CacheSegment& segment) const
{
    return dir + QString("/seg/%1-%2.bin").arg(segment.variant).arg(segment.index);
}

QString MediaCacheEntry::auxFile(int number) const
{
    return dir + QString("/aux/%1.bin").arg(number);
}

std::optional<int> MediaCacheEntry::completeVariant() const
{
    std::optional<int> best;
    // One more than a variant can have, so that a whole variant is taken even when it holds every
    // record. On a tie the one found first stays.
    std::size_t fewest = segments.size() + 1;
    for (const int variant : variants()) {
        const auto records = segmentsOf(variant);
        if (records.size() < fewest && std::ranges::all_of(records, &CacheSegment::downloaded)) {
            best = variant;
            fewest = records.size();
        }
    }
    return best;
}

std::optional<int> MediaCacheEntry::assembledVariant() const
{
    if (!assembled)
        return std::nullopt;
    return asmVariant ? asmVariant : completeVariant();
}

std::vector<std::pair<CacheSegment, ByteSpan>> MediaCacheEntry::assembledLayout() const
{
    std::vector<std::pair<CacheSegment, ByteSpan>> layout;
    // In an MP4 the segments come after the initialisation segment. With `initBytes` of 800 and
    // segments of 1000 and 500 bytes, the spans are 800-1800 and 1800-2300.
    std::int64_t offset = asmName.endsWith(".mp4") ? initBytes : 0;
    for (const CacheSegment& segment : segmentsOf(assembledVariant().value_or(-1))) {
        // Each offset is the sum of the sizes before it, so one segment that is not ready leaves
        // no layout at all rather than a wrong one.
        if (!segment.isReady())
            return {};
        layout.emplace_back(segment, ByteSpan{offset, offset + segment.bytes});
        offset += segment.bytes;
    }
    return layout;
}

std::optional<int> MediaCacheEntry::initAuxOf(const CacheSegment& segment) const
{
    // A record without `auxUris` names one init section for the whole title.
    return auxUris.isEmpty() ? initAux : segment.initAux;
}

// A number is a place in the list and names a file through auxFile(), so a new URI goes to the end
// and the numbers given before keep their meaning.
int MediaCacheEntry::auxNumberOf(const QString& uri)
{
    if (!auxUris.contains(uri))
        auxUris.append(uri);
    return static_cast<int>(auxUris.indexOf(uri));
}

AuxNumbers::AuxNumbers(QStringList& uris) : uris_(uris)
{
    numbers_.reserve(uris.size());
    for (int number = 0; number < uris.size(); ++number) {
        // A URI that is listed twice keeps its first number, as indexOf() answers in
        // auxNumberOf().
        if (!numbers_.contains(uris[number]))
            numbers_.insert(uris[number], number);
    }
}

int AuxNumbers::numberOf(const QString& uri)
{
    if (const auto found = numbers_.constFind(uri); found != numbers_.cend())
        return *found;
    uris_.append(uri);
    return numbers_[uri] = static_cast<int>(uris_.size()) - 1;
}

void MediaCacheEntry::rememberAdRun(const CacheAdRun& run)
{
    // Only the variant and the two ends tell runs apart: one found again with another duration
    // leaves the known one as it was.
    if (std::ranges::none_of(ads, [&](const CacheAdRun& known) {
            return known.variant == run.variant && known.first == run.first
                   && known.last == run.last;
        }))
        ads.push_back(run);
}

ByteSpan MediaCacheEntry::blockAt(std::int64_t position) const
{
    // The last block ends with the file: of 20 MiB, the block that holds byte 17 MiB is 16-20 MiB.
    const std::int64_t start = position - position % kBlockBytes;
    return {start, total ? std::min(*total, start + kBlockBytes) : start + kBlockBytes};
}

bool MediaCacheEntry::isComplete() const
{
    return total ? ranges.covers({0, *total}) : completeVariant().has_value();
}

std::int64_t MediaCacheEntry::diskBytes() const
{
    // The assembled file stands for the parts and segments it was made of, so they are not added
    // to it.
    if (assembled && assembledBytes > 0)
        return assembledBytes;
    std::int64_t bytes = ranges.coveredBytes();
    for (const CacheSegment& segment : segments)
        bytes += segment.downloaded ? segment.bytes : 0;
    return bytes;
}

CachedMediaInfo MediaCacheEntry::info() const
{
    const bool isFile = total.value_or(0) > 0;
    const double held =
        isFile ? ranges.coveredBytes() : std::ranges::count_if(segments, &CacheSegment::downloaded);
    // At least 1, so that an entry without segments gives the fraction 0 and not a division by
    // zero.
    const double all = isFile ? *total : std::max<std::int64_t>(std::ssize(segments), 1);
    return {key, diskBytes(), assembled ? 1 : std::min(held / all, 1.0), assembled || isComplete()};
}

std::vector<CacheSpan> MediaCacheEntry::spans(std::optional<Duration> length) const
{
    if (!segments.empty())
        return spansOfSegments(segments);
    const Duration whole = length.value_or(duration.value_or(0s));
    if (total.value_or(0) < 1 || whole <= 0s)
        return {};
    // The product needs more than 64 bits: byte 10^10 of a two-hour title, counted in
    // microseconds, gives 7.2 * 10^19, where a signed 64-bit number ends near 9.2 * 10^18.
    const auto timeOf = [&](__int128 byte) {
        return Duration(static_cast<std::int64_t>(byte * whole.count() / *total));
    };
    std::vector<CacheSpan> times;
    for (const ByteSpan held : ranges.ranges())
        times.push_back({timeOf(held.start), timeOf(held.end)});
    return times;
}

}  // namespace vl
