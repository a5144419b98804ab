#pragma once

#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

// A timed-text track of an MP4 file: a view of its "trak" box, whose bytes must outlive it.
class Mp4Track {
public:
    struct Sample {
        Duration start{};
        Duration duration{};
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
    };

    // Absent for a track of another kind, and for one whose tables do not agree. The movie's
    // timescale measures the pauses of the track's edit list.
    static std::optional<Mp4Track> parse(QByteArrayView trak, std::uint32_t movieTimescale);

    const EmbeddedSubtitleInfo& info() const { return info_; }
    bool isEnabled() const { return enabled_; }

    // The samples in the order of their times on the movie's clock, without those that are over
    // before it starts.
    std::vector<Sample> timeline() const;

private:
    // Samples that lie one after another in the file.
    struct Chunk {
        std::uint64_t offset;
        std::uint32_t samples;
    };

    bool readTables(QByteArrayView stbl);
    void readEdits(QByteArrayView elst, std::uint32_t movieTimescale);
    bool readChunks(QByteArrayView stbl);
    std::vector<Sample> placedSamples() const;

    EmbeddedSubtitleInfo info_;
    bool enabled_ = false;
    std::uint32_t timescale_ = 0;
    Duration shift_{};  // where the track's time 0 lies on the movie's clock
    std::uint32_t sampleCount_ = 0;
    std::uint32_t commonSize_ = 0;  // 0 when every sample has its own in `sizes_`
    QByteArrayView sizes_;
    QByteArrayView timeRuns_;
    std::vector<Chunk> chunks_;
};

}  // namespace vl
