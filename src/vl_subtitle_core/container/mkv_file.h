#pragma once

#include "vl_subtitle_core/container/ebml.h"
#include "vl_subtitle_core/container/mkv_tracks.h"
#include "vl_subtitle_core/container/peek_reader.h"

namespace vl {

// One timed payload of a track, after content decoding.
struct EmbeddedSubtitleBlock {
    Duration timestamp{};
    QByteArray payload;
    std::optional<Duration> duration;  // a BlockGroup's, when it gives one above zero
};

// Just enough of a Matroska file to find its tracks and walk the blocks of one, front to back.
// Damage ends the walk at its level; laced, oversized and undecodable blocks are dropped.
class MkvFile {
public:
    using BlockHandler = std::function<void(const EmbeddedSubtitleBlock&)>;

    // Reads up to the clusters.
    explicit MkvFile(ContainerByteSource& source);

    bool isRecognised() const { return segmentEnd_ > 0; }
    const std::vector<MkvTrack>& tracks() const { return tracks_; }

    // False when `cancelled` ended the walk.
    bool readBlocks(const MkvTrack& track, const CancelCheck& cancelled,
                    const BlockHandler& onBlock);

    std::optional<Failure> readFailure(const QString& message) const
    {
        return reader_.failure(message);
    }

private:
    struct Walk {
        const MkvTrack& track;
        const CancelCheck& cancelled;
        const BlockHandler& onBlock;
        std::uint64_t clusterTicks = 0;  // a cluster without a timestamp inherits it
    };

    std::optional<ebml::Element> elementAt(std::int64_t position, std::int64_t parentEnd);
    std::optional<ebml::Element> clusterChildAt(std::int64_t position,
                                                const ebml::Element& cluster);
    QByteArrayView dataOf(const ebml::Element& element);
    std::int64_t endOfCluster(const ebml::Element& cluster);

    void scan(std::int64_t position);
    void readInfo(QByteArrayView info);
    std::optional<std::int64_t> readCluster(const ebml::Element& cluster, Walk& walk);
    void readClusterChild(const ebml::Element& child, Walk& walk);
    std::optional<Duration> durationOf(QByteArrayView group) const;
    void readBlock(QByteArrayView block, const Walk& walk,
                   std::optional<Duration> duration = {}) const;
    Duration timeOf(double ticks) const;

    PeekReader reader_;
    std::int64_t segmentEnd_ = 0;
    std::optional<std::int64_t> firstCluster_;
    std::uint64_t nanosecondsPerTick_ = 1'000'000;
    std::vector<MkvTrack> tracks_;
};

}  // namespace vl
