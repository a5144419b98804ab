#pragma once

#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

// Gathers the timed texts of a container track and reads them as the subtitle file that they were.
// A text lasts as long as the container says, or else until the next one starts, so an empty one
// clears the screen.
class TrackRebuilder {
public:
    static constexpr Duration kUsualLastDuration = 4s;

    // The text ends at its first NUL byte: some muxers write C strings.
    void add(Duration start, QByteArrayView utf8, std::optional<Duration> duration = {});

    bool isEmpty() const { return texts_.empty(); }

    // More text than any honest track has; what is added from then on is dropped.
    bool isOverfull() const;

    // An ASS or SSA block holds its ReadOrder and then the fields that Matroska names, or those of
    // the Format line in `assHeader`, the script's header, but Start and End.
    Result<std::optional<ExtractedEmbeddedSubtitle>>
    finish(const EmbeddedSubtitleInfo& info, const QString& trackId,
           Duration lastDuration = kUsualLastDuration, const QString& assHeader = {}) &&;

private:
    struct Text {
        Cue cue;  // with its start and its raw text
        std::optional<Duration> duration;
    };

    // In the order of their starts, each with its end.
    static std::vector<Cue> timedCues(std::vector<Text> texts, Duration lastDuration);

    std::vector<Text> texts_;
    std::int64_t bytes_ = 0;
};

}  // namespace vl
