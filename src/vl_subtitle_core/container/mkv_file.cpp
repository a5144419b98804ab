/*
 * Finds the time scale and the tracks of a file on construction, then walks its clusters for the
 * blocks of one track. segmentEnd_ stays zero for a file that is not recognised, and it bounds
 * both the first scan and the later walk. The scan notes where the first cluster starts;
 * readBlocks begins there, and each block goes down through readCluster, readClusterChild and
 * readBlock to the handler. Walk carries the cluster's time along to the blocks that follow it.
 */
#include "vl_subtitle_core/container/mkv_file.h"

#include <cmath>

namespace vl {
namespace {

using ebml::Element;
using ebml::Id;

constexpr std::int64_t kReadAhead = 256 * kKiB;
constexpr std::int64_t kMinFileBytes = 16;
constexpr std::int64_t kMaxElementBytes = 8 * kMiB;
constexpr std::int64_t kMaxBlockBytes = 1 * kMiB;
constexpr std::int64_t kTracksSearchBytes = 32 * kMiB;
constexpr int kMaxTrackNumberLength = 4;
constexpr std::uint8_t kLacingBits = 0x06;

// Reads the track number at the front of a block.
bool belongsTo(const MkvTrack& track, ByteReader& block)
{
    return ebml::readVariableInteger(block, kMaxTrackNumberLength) == track.info.number;
}

}  // namespace

MkvFile::MkvFile(ContainerByteSource& source) : reader_(source, kReadAhead)
{
    const std::int64_t length = reader_.length();
    const auto header = elementAt(0, length);
    if (length < kMinFileBytes || !header || header->id != Id::Header)
        return;
    const auto segment = elementAt(header->end, length);
    if (!segment || segment->id != Id::Segment)
        return;
    segmentEnd_ = segment->end;
    scan(segment->dataStart);
}

bool MkvFile::readBlocks(const MkvTrack& track, const CancelCheck& cancelled,
                         const BlockHandler& onBlock)
{
    Walk walk{track, cancelled, onBlock};
    // Without a cluster the walk starts at the segment's end, finds nothing there and counts as
    // complete.
    std::optional<std::int64_t> position = firstCluster_.value_or(segmentEnd_);
    while (position && !isCancelled(cancelled)) {
        const auto element = elementAt(*position, segmentEnd_);
        // Also reached on damage, so true means only that the walk was not cancelled.
        if (!element)
            return true;
        position = element->id == Id::Cluster ? readCluster(*element, walk) : element->end;
    }
    return false;
}

std::optional<Element> MkvFile::elementAt(std::int64_t position, std::int64_t parentEnd)
{
    // This is how a walk over siblings ends when nothing is damaged.
    if (position >= parentEnd)
        return std::nullopt;
    return ebml::decodeElement(reader_.read(position, ebml::kMaxHeaderLength), position,
                               reader_.length());
}

// A cluster of unknown size, as live recordings have them, ends where the segment's next part
// begins.
std::optional<Element> MkvFile::clusterChildAt(std::int64_t position, const Element& cluster)
{
    const auto child = elementAt(position, cluster.end);
    const bool isSibling =
        child && (child->id == Id::Cluster || child->id == Id::Tracks || child->id == Id::Info);
    // In a cluster of known size such an element is passed on like any child, and readClusterChild
    // ignores it.
    return isSibling && !cluster.hasSize ? std::nullopt : child;
}

QByteArrayView MkvFile::dataOf(const Element& element)
{
    // An element above the limit is read only in part, from its front.
    return reader_.read(element.dataStart, std::min(element.size(), kMaxElementBytes));
}

std::int64_t MkvFile::endOfCluster(const Element& cluster)
{
    if (cluster.hasSize)
        return cluster.end;
    // The end has to be found by stepping from child to child, which reads their headers but not
    // their data.
    std::int64_t position = cluster.dataStart;
    while (const auto child = clusterChildAt(position, cluster))
        position = child->end;
    return position;
}

void MkvFile::scan(std::int64_t position)
{
    while (const auto element = elementAt(position, segmentEnd_)) {
        position = element->end;
        if (element->id == Id::Info) {
            readInfo(dataOf(*element));
        } else if (element->id == Id::Tracks) {
            std::ranges::move(readMkvTracks(dataOf(*element)), std::back_inserter(tracks_));
        } else if (element->id == Id::Cluster) {
            firstCluster_ = firstCluster_.value_or(element->start);
            // Tracks may stand behind clusters, so the search goes on without them, but not for
            // ever: with the first cluster at 5 MiB, one at 38 MiB ends it.
            if (!tracks_.empty() || element->start - *firstCluster_ > kTracksSearchBytes)
                return;
            // The element's own end would not do here: for a cluster of unknown size it is the end
            // of the file, and tracks behind the cluster would be missed.
            position = endOfCluster(*element);
        }
    }
}

void MkvFile::readInfo(QByteArrayView info)
{
    std::optional<std::uint64_t> scale;
    ebml::forEachChild(info, Id::TimestampScale, [&](QByteArrayView data) {
        // The first value counts and later ones are ignored.
        scale = scale.value_or(ebml::unsignedValue(data));
    });
    // An empty optional compares less than any number, so a missing scale and one of zero both
    // keep the default of a million nanoseconds, which is 1 ms a tick.
    if (scale > 0U)
        nanosecondsPerTick_ = *scale;
}

// Answers where the cluster ends, or nothing when the walk was cancelled.
std::optional<std::int64_t> MkvFile::readCluster(const Element& cluster, Walk& walk)
{
    std::int64_t position = cluster.dataStart;
    while (const auto child = clusterChildAt(position, cluster)) {
        if (isCancelled(walk.cancelled))
            return std::nullopt;
        readClusterChild(*child, walk);
        position = child->end;
    }
    // Damage within a cluster of known size costs only the rest of that cluster, as the walk
    // resumes behind it. With an unknown size it resumes where the children stopped.
    return cluster.hasSize ? cluster.end : position;
}

void MkvFile::readClusterChild(const Element& child, Walk& walk)
{
    if (child.id == Id::Timestamp)
        walk.clusterTicks = ebml::unsignedValue(dataOf(child));
    if (!child.hasSize || child.size() > kMaxBlockBytes)
        return;
    if (child.id == Id::SimpleBlock) {
        // Nearly all of a file is other tracks' blocks, which need not be read.
        ByteReader front(reader_.read(child.dataStart, kMaxTrackNumberLength));
        // The test consumes the track number from its own reader; readBlock gets the block from
        // its start and reads the number again.
        if (belongsTo(walk.track, front))
            readBlock(dataOf(child), walk);
    } else if (child.id == Id::BlockGroup) {
        const QByteArrayView group = dataOf(child);
        // Looked up before any block is visited, because the duration may stand behind the block
        // in the group.
        const std::optional<Duration> duration = durationOf(group);
        ebml::forEachChild(group, Id::Block,
                           [&](QByteArrayView block) { readBlock(block, walk, duration); });
    }
}

// One of zero says no more than none.
std::optional<Duration> MkvFile::durationOf(QByteArrayView group) const
{
    std::optional<std::uint64_t> ticks;
    ebml::forEachChild(group, Id::BlockDuration, [&](QByteArrayView data) {
        ticks = ticks.value_or(ebml::unsignedValue(data));
    });
    return ticks > 0U ? std::optional(timeOf(static_cast<double>(*ticks))) : std::nullopt;
}

void MkvFile::readBlock(QByteArrayView block, const Walk& walk,
                        std::optional<Duration> duration) const
{
    ByteReader reader(block);
    if (!belongsTo(walk.track, reader))
        return;
    // The offset from the cluster's time is signed: 0xFFF6 is -10, so in a cluster at tick 1000
    // the block is at 990.
    const auto relativeTicks = static_cast<std::int16_t>(reader.u16be());
    const std::uint8_t flags = reader.u8();
    // One test after all the reads is enough to catch a block too short for its header.
    if (!reader.ok() || (flags & kLacingBits) != 0)
        return;
    auto payload = walk.track.decodePayload(reader.rest());
    if (!payload)
        return;
    // An offset of -10 in a cluster at tick 5 gives zero, not a negative time.
    const double ticks = std::max(static_cast<double>(walk.clusterTicks) + relativeTicks, 0.0);
    walk.onBlock({timeOf(ticks), std::move(*payload), duration});
}

// Floating point is exact for the times of any real film, and cannot overflow for the others.
Duration MkvFile::timeOf(double ticks) const
{
    // Nanoseconds become whole microseconds: 1500 ticks of 1,000,000 ns are 1,500,000 µs, or 1.5
    // s.
    return fromMicroseconds(std::trunc(ticks * static_cast<double>(nanosecondsPerTick_) / 1000));
}

}  // namespace vl
