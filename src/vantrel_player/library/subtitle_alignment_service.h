#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_async/task.h"
#include "vl_subtitle_online/alignment/cue_alignment.h"

namespace vl {

class MediaLibrary;

// Works out the calibration under which a track fits its medium, and changes nothing.
class SubtitleAlignmentService {
public:
    explicit SubtitleAlignmentService(MediaLibrary& library) : library_(library) {}

    // By a stored track that came out of the medium itself, else by its speech. Too few cues, a
    // segmented stream and weak evidence are inconclusive AlignmentFailures.
    Task<Result<SubtitleAlignment>> align(OpenedMedia media, std::vector<Cue> cues,
                                          SubtitleTrack track);

private:
    Task<std::optional<SubtitleAlignment>> byReferenceTrack(std::vector<Cue> cues,
                                                            SubtitleTrack track);
    Task<Result<SubtitleAlignment>> bySpeech(OpenedMedia media, std::vector<Cue> cues);

    MediaLibrary& library_;
};

}  // namespace vl
