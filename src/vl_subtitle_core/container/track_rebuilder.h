#pragma once

#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

// Gathers the timed texts of a container track and reads them as the subtitle file that they were.
// A text lasts until the next one starts, so an empty one clears the screen.
class TrackRebuilder {
public:
    static constexpr Duration kUsualLastDuration = 4s;

    void add(Duration start, QByteArrayView utf8);

    bool isEmpty() const { return texts_.empty(); }

    // More text than any honest track has; what is added from then on is dropped.
    bool isOverfull() const;

    Result<std::optional<ExtractedEmbeddedSubtitle>>
    finish(const EmbeddedSubtitleInfo& info, const QString& trackId,
           Duration lastDuration = kUsualLastDuration) &&;

private:
    std::vector<Cue> texts_;
    std::int64_t bytes_ = 0;
};

}  // namespace vl
